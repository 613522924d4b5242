#pragma once

#include "toolkit/menu.h"

// The one menu bar: File with the quit item, Edit with the usual items.
// The two platform builds differ only in the quit item and the modifier
// written in the Edit shortcuts; Linux follows Windows.
class MainMenuBar : public MenuBar
{
    Q_OBJECT
public:
    enum class Platform { MacOS, Windows };

    explicit MainMenuBar(Platform platform = buildPlatform());

    // The single instance, built on the first call. A build that fails
    // leaves no instance behind.
    static MainMenuBar *Instance();
    static Platform buildPlatform();

    void Constructor();
    void Untitled0();
    void Untitled1();

private:
    Platform m_platform;
};

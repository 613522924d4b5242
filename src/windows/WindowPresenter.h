#pragma once

#include "toolkit/window.h"

class ContainerView;

// The window the audience sees: one display panel filling the window. It
// shows what the producer's live mirror shows, at its own size.
class WindowPresenter : public Window
{
    Q_OBJECT
public:
    WindowPresenter();

    // The open Presenter window, or a new one.
    static WindowPresenter *Instance();

    ContainerView *ContainerView1() const;

    void Event_Maximize() override;
    void Event_Resizing() override;
    void Event_Resized() override;

    // Copies the live mirror's display state into this window's panel and
    // refreshes it. The areas, the flash phase and the preview frame stay
    // this panel's own.
    void Update();
};

#pragma once

#include "toolkit/window.h"

class ContainerProducer;

// The operator's window and the application's default window.
class WindowProducer : public Window
{
    Q_OBJECT
public:
    WindowProducer();

    // The open Producer window, or a new one.
    static WindowProducer *Instance();

    ContainerProducer *ContainerProducer1() const;

    // Fits the producer's two displays to the Presenter window's
    // proportions. (Not built yet.)
    void UpdateRatio();

protected:
    void closeEvent(QCloseEvent *event) override;
};

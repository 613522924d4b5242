/*
 * Builds the producer window as a fixed 800 by 520 frame that uses the shared main menu bar and
 * holds one ContainerProducer panel, and reaches it through a single implicit instance. Closing
 * the window quits the application once the base window accepts the close.
 */
#include "producer/WindowProducer.h"

#include "app/MainMenuBar.h"
#include "producer/ContainerProducer.h"
#include "toolkit/windowaccess.h"

#include <QCloseEvent>
#include <QCoreApplication>

WindowProducer::WindowProducer()
{
    setMenuBar(MainMenuBar::Instance());
    WindowDesign design;
    design.title = QStringLiteral("Producer Window");
    design.width = 800;
    design.height = 520;
    design.minWidth = 800;
    design.minHeight = 520;
    design.fullScreenButton = false;
    applyDesign(design);

    LayoutRecord panel;
    // ContainerProducer1 looks the panel up by this name, so the two strings must match.
    panel.name = QStringLiteral("ContainerProducer1");
    panel.width = 800;
    panel.height = 520;
    panel.locks = {true, true, true, true};
    controls().add(new ContainerProducer, panel);
}

ContainerProducer *WindowProducer::ContainerProducer1() const
{
    return controls().control<ContainerProducer>(
        QStringLiteral("ContainerProducer1"));
}

void WindowProducer::UpdateRatio()
{
}

WindowProducer *WindowProducer::Instance()
{
    return implicitInstance<WindowProducer>();
}

void WindowProducer::closeEvent(QCloseEvent *event)
{
    // The base handler runs first and may reject the close; the quit follows only an accepted one.
    Window::closeEvent(event);
    // Closing the operator's window ends the program, as the quit item does.
    if (event->isAccepted())
        QCoreApplication::quit();
}

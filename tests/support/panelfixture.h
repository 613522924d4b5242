#pragma once

#include "producer/ContainerProducer.h"
#include "toolkit/date.h"
#include "windows/WindowProducer.h"

#include <QApplication>
#include <QList>

#include <memory>

class ContainerView;

// Helpers shared by the tests of the producer panel and the windows.
namespace PanelFixture {

// A local date-time on the set clock's day.
DatePtr today(int hour, int minute, int second, int msec = 0);
DatePtr later(const DatePtr &date, qint64 msecs);

// A producer panel opened at the set clock, stamped as the Producer window
// stamps it when it opens.
std::unique_ptr<ContainerProducer> openedPanel();
// The first refresh ends the guard that holds from the panel's creation.
std::unique_ptr<ContainerProducer> refreshedPanel();

// Opens the program's windows as start-up does.
ContainerProducer *openPanel();
// The Producer window with its clock stopped, so that only the test ticks.
WindowProducer *stoppedProducer();
// The Presenter window at the given size once its display has been fitted
// to it; null when it did not take the size.
ContainerView *presenterAt(const QSize &size);
// Moves the set clock on and runs the Producer window's clock tick, which
// also ends the panel's opening guard.
void tick(qint64 msecs = 1000);
// Moves the set clock on and turns the event loop until the Producer window's
// own clock has ticked, as it does behind a message box; false when no
// Producer window is open or its clock did not tick.
bool awaitTick(qint64 msecs = 1000);
// The paints a change asked for happen at the next turn of the event loop.
void paintNow();
// A tick with the paints it asks for, as on stage.
void tickAndPaint(qint64 msecs = 1000);

// Closes every window and lets it go, as each test ends.
void closeWindows();

// Windows of this type open now, found without their accessor, which would
// open one.
template <typename W>
QList<W *> openWindows()
{
    QList<W *> open;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<W *>(top); window && !window->isClosed())
            open << window;
    }
    return open;
}

// The live mirror, or the preview, in the place the two displays share, the
// other parked out of sight.
bool mirrorInPlace(const ContainerProducer &panel);
bool previewInPlace(const ContainerProducer &panel);

} // namespace PanelFixture

/*
 * Fixtures for panel and window tests. They give dates on the set clock's day, panels opened or
 * refreshed as the Producer window leaves them, and the program's singleton windows. tick runs the
 * Producer clock's handler by hand, while awaitTick waits for the window's own timer. paintNow and
 * closeWindows turn the event loop so that paints and deletions happen before a test checks or
 * ends.
 */
#include "support/panelfixture.h"

#include "display/ContainerView.h"
#include "support/testsupport.h"
#include "toolkit/clock.h"
#include "windows/WindowPresenter.h"

#include <QTest>

namespace PanelFixture {

DatePtr today(int hour, int minute, int second, int msec)
{
    // The day comes from Clock::now, so it follows the set clock rather than the wall clock.
    return Date::fromDateTime(QDateTime(Clock::now().date(), QTime(hour, minute, second, msec)));
}

DatePtr later(const DatePtr &date, qint64 msecs)
{
    return Date::fromDateTime(date->dateTime().addMSecs(msecs));
}

std::unique_ptr<ContainerProducer> openedPanel()
{
    auto panel = std::make_unique<ContainerProducer>();
    panel->raiseOpen();
    panel->TimeCurrent = Date::Now();
    return panel;
}

std::unique_ptr<ContainerProducer> refreshedPanel()
{
    auto panel = openedPanel();
    panel->TimeRefresh();
    return panel;
}

ContainerProducer *openPanel()
{
    return WindowProducer::Instance()->ContainerProducer1();
}

WindowProducer *stoppedProducer()
{
    WindowProducer *window = WindowProducer::Instance();
    // With the timer off, only tick or awaitTick move the Producer window on.
    window->TimerClock()->setMode(Timer::ModeOff);
    return window;
}

ContainerView *presenterAt(const QSize &size)
{
    WindowPresenter *presenter = WindowPresenter::Instance();
    presenter->setWidth(size.width());
    presenter->setHeight(size.height());
    ContainerView *view = presenter->ContainerView1();
    // The window fits its display once a resize has settled.
    const bool fitted =
        QTest::qWaitFor([&] { return view->CanvasTime()->size() == size && view->TimeWidth == double(size.width()); });
    // qWaitFor returns false when its timeout passes first.
    return fitted ? view : nullptr;
}

void tick(qint64 msecs)
{
    TestSupport::advance(msecs);
    WindowProducer *window = WindowProducer::Instance();
    // The handler is called directly, so the tick does not wait on the timer.
    window->TimerClock_Action(window->TimerClock());
}

bool awaitTick(qint64 msecs)
{
    // openWindows does not go through the accessor, so this never opens a window of its own.
    const QList<WindowProducer *> open = openWindows<WindowProducer>();
    if (open.isEmpty())
        return false;
    WindowProducer *window = open.first();
    TestSupport::advance(msecs);
    // Each tick stamps the window with a new date.
    const DatePtr before = window->TimeCurrent;
    return QTest::qWaitFor([&] { return window->TimeCurrent != before; });
}

void paintNow()
{
    // Posted events are delivered first, and then the pending paints are processed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void tickAndPaint(qint64 msecs)
{
    tick(msecs);
    paintNow();
}

void closeWindows()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
    // Closed windows that were queued for deletion are deleted here, before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool mirrorInPlace(const ContainerProducer &panel)
{
    // The live mirror is at (308, 20), and the preview is parked at (-10000, -10000).
    return panel.ContainerView1()->pos() == QPoint(308, 20) &&
           panel.ContainerPreview()->pos() == QPoint(-10000, -10000);
}

bool previewInPlace(const ContainerProducer &panel)
{
    return panel.ContainerPreview()->pos() == QPoint(308, 20) &&
           panel.ContainerView1()->pos() == QPoint(-10000, -10000);
}

} // namespace PanelFixture

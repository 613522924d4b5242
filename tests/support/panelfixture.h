#pragma once

#include "display/ContainerView.h"
#include "producer/ContainerProducer.h"
#include "support/testsupport.h"
#include "toolkit/clock.h"
#include "toolkit/date.h"
#include "windows/WindowProducer.h"

#include <QApplication>

#include <memory>

// Helpers shared by the tests of the producer panel and the windows.
namespace PanelFixture {

// A local date-time on the set clock's day.
inline DatePtr today(int hour, int minute, int second, int msec = 0)
{
    return Date::fromDateTime(QDateTime(Clock::now().date(), QTime(hour, minute, second, msec)));
}

inline DatePtr later(const DatePtr &date, qint64 msecs)
{
    return Date::fromDateTime(date->dateTime().addMSecs(msecs));
}

// A producer panel opened at the set clock, stamped as the Producer window
// stamps it when it opens.
inline std::unique_ptr<ContainerProducer> openedPanel()
{
    auto panel = std::make_unique<ContainerProducer>();
    panel->raiseOpen();
    panel->TimeCurrent = Date::Now();
    return panel;
}

// The first refresh ends the guard that holds from the panel's creation.
inline std::unique_ptr<ContainerProducer> refreshedPanel()
{
    auto panel = openedPanel();
    panel->TimeRefresh();
    return panel;
}

// Closes every window and lets it go, as each test ends.
inline void closeWindows()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens the program's windows as start-up does.
inline ContainerProducer *openPanel()
{
    return WindowProducer::Instance()->ContainerProducer1();
}

// The Producer window with its clock stopped, so that only the test ticks.
inline WindowProducer *stoppedProducer()
{
    WindowProducer *window = WindowProducer::Instance();
    window->TimerClock()->setMode(Timer::ModeOff);
    return window;
}

inline bool mirrorInPlace(const ContainerProducer &panel)
{
    return panel.ContainerView1()->pos() == QPoint(308, 20) &&
           panel.ContainerPreview()->pos() == QPoint(-10000, -10000);
}

inline bool previewInPlace(const ContainerProducer &panel)
{
    return panel.ContainerPreview()->pos() == QPoint(308, 20) &&
           panel.ContainerView1()->pos() == QPoint(-10000, -10000);
}

} // namespace PanelFixture

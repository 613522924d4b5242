#include "windows/WindowProducer.h"

#include "countdown/CountdownEngine.h"
#include "display/ContainerView.h"
#include "display/DisplayAreas.h"
#include "producer/ContainerProducer.h"
#include "toolkit/application.h"
#include "toolkit/exceptions.h"
#include "toolkit/guard.h"
#include "toolkit/menu.h"
#include "toolkit/windowaccess.h"
#include "windows/WindowPresenter.h"

#include <QCloseEvent>
#include <QCoreApplication>

WindowProducer::WindowProducer()
{
    Layout();
    CreateControls();
}

void WindowProducer::Layout()
{
    // The application's one menu bar, which start-up hands the application
    // object before it makes this window.
    const Application *application = Application::current();
    setMenuBar(application ? application->menuBar() : nullptr);
    WindowDesign design;
    design.title = QStringLiteral("Producer Window");
    design.width = 800;
    design.height = 520;
    design.minWidth = 800;
    design.minHeight = 520;
    design.fullScreenButton = false;
    applyDesign(design);
}

void WindowProducer::CreateControls()
{
    LayoutRecord timer;
    timer.name = QStringLiteral("TimerClock");
    controls().add(new Timer, timer);
    TimerClock()->setPeriod(1000);
    TimerClock()->setMode(Timer::ModeMultiple);
    bindEvent(TimerClock(), &Timer::Action, this, &WindowProducer::TimerClock_Action);

    controls().add(new ContainerProducer,
                   LayoutRecord{QStringLiteral("ContainerProducer1"), 0, 0, 800, 520, {true, true, true, true}, 0});
    ContainerProducer *panel = ContainerProducer1();
    panel->HasUnchecked = false;
    panel->tempformat = CountdownEngine::FormatHoursMinutes;
    panel->format = CountdownEngine::FormatHoursMinutes;
    panel->Flashing = false;
    panel->setting = true;
    panel->ColorMessage = QStringLiteral("&cffffff");
    panel->CountdownText1 = QString();
    panel->CountdownText = QString();
    panel->DisplayingTime = true;
    panel->DisplayingMessage = true;
    panel->DisplayingCountdown = true;
    panel->Countdown = 0;
    panel->ColorTime = QStringLiteral("&cffffff");
    panel->ColorBackground = QStringLiteral("&h00000000");
    panel->Message = QStringLiteral("Your Message Goes Here");
    panel->EraseBackground = true;
    panel->DoubleBuffer = false;
    panel->setBackColor(false);
    panel->setFocusPolicy(Qt::NoFocus);
    panel->updatePresenter = [] {
        WindowPresenter *presenter = WindowPresenter::Instance();
        presenter->Update();
        return presenter->ContainerView1();
    };
}

WindowProducer *WindowProducer::Instance()
{
    return implicitInstance<WindowProducer>();
}

Timer *WindowProducer::TimerClock() const
{
    return controls().control<Timer>(QStringLiteral("TimerClock"));
}

ContainerProducer *WindowProducer::ContainerProducer1() const
{
    return controls().control<ContainerProducer>(QStringLiteral("ContainerProducer1"));
}

void WindowProducer::TimerClock_Action(Timer *)
{
    // One date per tick, shared by the window, the panel and its displays.
    TimeCurrent = Date::Now();
    ContainerProducer1()->TimeCurrent = TimeCurrent;
    ContainerProducer1()->TimeRefresh();
    // Looked up anew each tick: a Presenter window the user closed comes
    // back within a second, so one stray click can't take the audience's
    // display away for good.
    WindowPresenter::Instance()->Update();
}

MenuItem *WindowProducer::menuItem(const QString &name) const
{
    if (!menuBarItems())
        throw NilObjectException(QStringLiteral("The window has no menu bar"));
    return findMenuItem(name);
}

MenuItem *WindowProducer::EditMenu() const
{
    return menuItem(QStringLiteral("EditMenu"));
}

MenuItem *WindowProducer::EditSelectAll() const
{
    return menuItem(QStringLiteral("EditSelectAll"));
}

MenuItem *WindowProducer::EditSeparator2() const
{
    return menuItem(QStringLiteral("EditSeparator2"));
}

MenuItem *WindowProducer::EditClear() const
{
    return menuItem(QStringLiteral("EditClear"));
}

MenuItem *WindowProducer::EditPaste() const
{
    return menuItem(QStringLiteral("EditPaste"));
}

MenuItem *WindowProducer::EditCopy() const
{
    return menuItem(QStringLiteral("EditCopy"));
}

MenuItem *WindowProducer::EditCut() const
{
    return menuItem(QStringLiteral("EditCut"));
}

MenuItem *WindowProducer::EditSeparator1() const
{
    return menuItem(QStringLiteral("EditSeparator1"));
}

MenuItem *WindowProducer::EditUndo() const
{
    return menuItem(QStringLiteral("EditUndo"));
}

MenuItem *WindowProducer::FileMenu() const
{
    return menuItem(QStringLiteral("FileMenu"));
}

QuitMenuItem *WindowProducer::FileQuit() const
{
    return qobject_cast<QuitMenuItem *>(menuItem(QStringLiteral("FileQuit")));
}

void WindowProducer::Event_Open()
{
    // Two readings of the clock: the panel's date is its own until the
    // first tick.
    TimeCurrent = Date::Now();
    ContainerProducer1()->TimeCurrent = Date::Now();
    WindowPresenter::Instance()->Show();
}

void WindowProducer::Event_Resizing()
{
    UpdateRatio();
}

void WindowProducer::Event_Resized()
{
    UpdateRatio();
}

void WindowProducer::UpdateRatio()
{
    // The mirror starts from filling itself before the Presenter window is
    // looked up (and made, when none is open); then it takes the fitting,
    // and the preview with it.
    ContainerView *mirror = ContainerProducer1()->ContainerView1();
    mirror->placeAreas(DisplayAreas::filling(mirror->Width(), mirror->Height()));
    const WindowPresenter *presenter = WindowPresenter::Instance();
    const DisplayAreas fitted = DisplayAreas::fittedToPresenter(QSize(mirror->Width(), mirror->Height()),
                                                                QSize(presenter->Width(), presenter->Height()));
    mirror->placeAreas(fitted);
    ContainerProducer1()->ContainerPreview()->placeAreas(fitted);
}

void WindowProducer::closeEvent(QCloseEvent *event)
{
    Window::closeEvent(event);
    // Closing the operator's window ends the program, as the quit item does.
    if (event->isAccepted())
        QCoreApplication::quit();
}

#include "windows/WindowPresenter.h"

#include "display/ContainerView.h"
#include "display/DisplayAreas.h"
#include "producer/ContainerProducer.h"
#include "toolkit/screen.h"
#include "toolkit/windowaccess.h"
#include "windows/WindowProducer.h"

namespace {
const QString panelName = QStringLiteral("ContainerView1");
}

WindowPresenter::WindowPresenter()
{
    WindowDesign design;
    design.title = QStringLiteral("Presenter Window");
    design.width = 472;
    design.height = 344;
    design.minWidth = 1;
    design.minHeight = 1;
    design.resizeable = true;
    design.fullScreenButton = true;
    applyDesign(design);

    LayoutRecord record;
    record.name = panelName;
    record.width = 472;
    record.height = 344;
    record.locks = {true, true, true, true};
    controls().add(new ContainerView, record);

    // The colour texts name no colour, so the fallbacks show until the
    // panel's Open and the first Update write names.
    ContainerView1()->applyHostDesign(QStringLiteral("&c000000"));
}

WindowPresenter *WindowPresenter::Instance()
{
    return implicitInstance<WindowPresenter>();
}

ContainerView *WindowPresenter::ContainerView1() const
{
    return controls().control<ContainerView>(panelName);
}

void WindowPresenter::Event_Maximize()
{
    // The whole screen, not its available part; the screen is read afresh
    // for every size.
    setWidth(Screen::Width(0));
    setHeight(Screen::Height(0));

    ContainerView *view = ContainerView1();
    view->setWidth(Screen::Width(0));
    view->setHeight(Screen::Height(0));
    Canvas *canvas = view->CanvasTime();
    canvas->setWidth(Screen::Width(0));
    canvas->setHeight(Screen::Height(0));

    const DisplayAreas areas = DisplayAreas::filling(view->Width(), view->Height());
    view->TimeHeight = areas.timeHeight;
    view->MessageHeight = areas.messageHeight;
    view->TimeWidth = areas.timeWidth;
    canvas->Refresh(true);

    WindowProducer::Instance()->UpdateRatio();
}

void WindowPresenter::Event_Resizing()
{
    // The panel follows by its locks and sets its own areas meanwhile.
    WindowProducer::Instance()->UpdateRatio();
}

void WindowPresenter::Event_Resized()
{
    // From the window's size: the panel follows it by its locks.
    ContainerView1()->placeAreas(DisplayAreas::filling(Width(), Height()));
    WindowProducer::Instance()->UpdateRatio();
}

void WindowPresenter::Update()
{
    // The two windows reach each other through their accessors on every
    // call and keep no pointer to each other: a window the user closed is
    // gone, and the accessor makes a new one rather than hand out the old.
    const ContainerView *mirror = WindowProducer::Instance()->ContainerProducer1()->ContainerView1();
    ContainerView *view = ContainerView1();
    view->ColorBackground = mirror->ColorBackground;
    view->ColorTime = mirror->ColorTime;
    view->ColorMessage = mirror->ColorMessage;
    view->Countdown = mirror->Countdown;
    view->DisplayingCountdown = mirror->DisplayingCountdown;
    view->DisplayingMessage = mirror->DisplayingMessage;
    view->DisplayingTime = mirror->DisplayingTime;
    view->Message = mirror->Message;
    // The same date objects, not copies.
    view->TimeCurrent = mirror->TimeCurrent;
    view->TimeStart = mirror->TimeStart;
    view->TimeStop = mirror->TimeStop;
    view->CountdownText = mirror->CountdownText;
    view->Flashing = mirror->Flashing;
    view->warning = mirror->warning;
    view->warningcolor = mirror->warningcolor;
    view->warningcolortime = mirror->warningcolortime;
    view->warningflashingtime = mirror->warningflashingtime;
    view->format = mirror->format;
    view->TimeRefresh();
}

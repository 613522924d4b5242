#include "display/ContainerView.h"

#include "display/ColorNames.h"
#include "display/DisplayLayout.h"
#include "toolkit/exceptions.h"
#include "toolkit/graphics.h"
#include "toolkit/guard.h"

namespace {

const QString canvasName = QStringLiteral("CanvasTime");
const QString timerName = QStringLiteral("TimerFlashing");

int lineHeight(const Graphics &g)
{
    return g.StringHeight(DisplayLayout::lineHeightText, DisplayLayout::lineHeightWrapWidth);
}

void startText(Graphics &g)
{
    g.Bold = false;
    g.Italic = false;
    g.TextFont = DisplayLayout::fontName;
    g.TextSize = DisplayLayout::startSize;
}

} // namespace

ContainerView::ContainerView(QWidget *parent) : ContainerControl(parent)
{
    setDesignSize(472, 344);

    LayoutRecord canvasRecord;
    canvasRecord.name = canvasName;
    canvasRecord.width = 472;
    canvasRecord.height = 344;
    canvasRecord.locks = {true, true, true, true};
    Canvas *canvas = controls().add(new Canvas, canvasRecord);
    bindEvent(canvas, &Canvas::Paint, this, &ContainerView::CanvasTime_Paint);
    bindEvent(canvas, &Canvas::Open, this, &ContainerView::CanvasTime_Open);

    LayoutRecord timerRecord;
    timerRecord.name = timerName;
    CustomTimer *timer = controls().add(new CustomTimer, timerRecord);
    timer->setPeriod(500);
    timer->setMode(Timer::ModeOff);
    bindEvent(timer, &CustomTimer::Action, this, &ContainerView::TimerFlashing_Action);
}

Canvas *ContainerView::CanvasTime() const
{
    return controls().control<Canvas>(canvasName);
}

CustomTimer *ContainerView::TimerFlashing() const
{
    return controls().control<CustomTimer>(timerName);
}

void ContainerView::CanvasTime_Paint(Canvas *, Graphics *g)
{
    using namespace DisplayLayout;
    if (!g)
        throw NilObjectException(QStringLiteral("The canvas has no graphics to paint on"));

    g->ForeColor = ColorNames::colorOf(ColorBackground, ColorNames::fallbackBackground);
    const QRect background = backgroundRect(TimeWidth, TimeHeight);
    g->FillRect(background.x(), background.y(), background.width(), background.height());

    const bool overtime = isOvertime(TimeStop, TimeCurrent);
    const QString timeColor =
        warningColorApplies(warning, warningcolortime, Countdown, overtime) ? warningcolor : ColorTime;

    if (timeVisible) {
        g->ForeColor = ColorNames::colorOf(timeColor, ColorNames::fallbackTime);
        QString text;
        if (DisplayingCountdown)
            text = CountdownText;
        if (!TimeCurrent)
            TimeCurrent = Date::Now();
        if (DisplayingTime)
            text = clockText(*TimeCurrent, format, overtime);

        startText(*g);
        const QString measure = timeMeasureText(text);
        g->TextSize = timeHeightFittedSize(g->TextSize, TimeHeight, lineHeight(*g));
        g->TextSize = widthLimitedSize(g->TextSize, TimeWidth, g->StringWidth(measure));
        const int x = centredLeft(TimeWidth, g->StringWidth(measure));
        const int y = timeBaseline(lineHeight(*g), TimeHeight);
        g->DrawString(text, x, y);
    }

    if (DisplayingMessage) {
        g->ForeColor = ColorNames::colorOf(ColorMessage, ColorNames::fallbackMessage);
        startText(*g);
        const WrappedMessage wrapped = wrapMessage(Message, lineHeight(*g));
        g->TextSize = messageHeightFittedSize(g->TextSize, MessageHeight, wrapped.blockHeight);
        const double width = measuredAsShortMessage(wrapped.joined) ? g->StringWidth(shortMessageStandIn)
                                                                    : g->StringWidth(wrapped.joined);
        g->TextSize = widthLimitedSize(g->TextSize, TimeWidth, width);

        const qint64 lineCount = messageLineCount(Message);
        // The size is settled: one line height serves every line, and a line
        // that can't reach the canvas isn't measured. A long message has
        // thousands of lines, most of them off the canvas.
        const int height = lineHeight(*g);
        for (qsizetype i = 0; i < wrapped.lines.size(); ++i) {
            const QString &line = wrapped.lines.at(i);
            const int y = messageBaseline(i, height, lineCount, MessageHeight, TimeHeight);
            if (!g->ReachesSurface(line, y))
                continue;
            const int x = centredLeft(TimeWidth, g->StringWidth(line));
            g->DrawString(line, x, y);
        }
    }

    if (preview) {
        g->ForeColor = ColorNames::previewFrame;
        for (const QRect &bar : previewBars(TimeWidth, TimeHeight))
            g->FillRect(bar.x(), bar.y(), bar.width(), bar.height());
    }
}

void ContainerView::CanvasTime_Open(Canvas *)
{
    // The paint covers its whole area itself.
    DoubleBuffer = true;
    EraseBackground = false;
}

void ContainerView::TimerFlashing_Action(CustomTimer *)
{
    timeVisible = !timeVisible;
    CanvasTime()->Refresh(true);
}

void ContainerView::Event_Open()
{
    DatePtr stop = *Date::Now() + DateInterval{0, 0, 0, 1, 0, 0, 0};
    TimeStop = *stop - DateInterval{0, 0, 0, 0, 0, stop->Second(), stop->Nanosecond()};
    TimeCurrent = Date::Now();
    TimeStart = Date::Now();
    ColorTime = QStringLiteral("Blue");
    ColorMessage = QStringLiteral("White");
    fitAreasToSize();
}

void ContainerView::Event_Resizing()
{
    fitAreasToSize();
}

void ContainerView::Event_Resized()
{
}

void ContainerView::TimeRefresh()
{
    CanvasTime()->Refresh(true);
    if (DisplayLayout::flashRuleHolds(Flashing, warningflashingtime, Countdown)) {
        TimerFlashing()->setMode(Timer::ModeMultiple);
    } else {
        TimerFlashing()->setMode(Timer::ModeOff);
        timeVisible = true;
    }
}

void ContainerView::applyHostDesign(const QString &colorBackground)
{
    preview = false;
    timeVisible = true;
    TimeWidth = 0;
    MessageWidth = 0;
    TimeHeight = 0;
    MessageHeight = 0;
    format = 0;
    warningflashingtime = 0;
    warningcolortime = 0;
    Countdown = 0;
    warningcolor.clear();
    CountdownText.clear();
    warning = false;
    Flashing = false;
    DisplayingMessage = true;
    DisplayingTime = true;
    DisplayingCountdown = true;
    ColorMessage = QStringLiteral("&cffffff");
    ColorTime = QStringLiteral("&c000000");
    ColorBackground = colorBackground;
    Message = QStringLiteral("Your Message Goes Here");
}

void ContainerView::fitAreasToSize()
{
    TimeHeight = Height() / 2.0;
    MessageHeight = Height() / 2.0;
    TimeWidth = Width();
    Canvas *canvas = CanvasTime();
    canvas->setTop(0);
    canvas->setLeft(0);
    canvas->Refresh(true);
}

/*
 * Builds the display panel from one canvas filling the design size and one flash timer, both found
 * again by name when needed. A paint fills both areas with the background colour, draws the time
 * text fitted to the time area and centred, draws the wrapped message below it from a cached fit,
 * and finally draws the preview frame. Writers set the public fields and call TimeRefresh, which
 * repaints and starts or stops the flash timer. Each timer action flips timeVisible and repaints.
 * Opening and resizing recompute the areas from the panel's size and put the canvas back at 0, 0.
 */
#include "display/ContainerView.h"

#include "display/ColorNames.h"
#include "display/DisplayAreas.h"
#include "display/DisplayLayout.h"
#include "toolkit/exceptions.h"
#include "toolkit/graphics.h"
#include "toolkit/guard.h"
#include "toolkit/paragraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Each control is added under one of these names and looked up again by it, so these strings are
// the only link between the constructor and the accessors.
const QString canvasName = QStringLiteral("CanvasTime");
const QString timerName = QStringLiteral("TimerFlashing");

// The height of the one-letter sample at g's current font and size. Every fit and baseline calls
// it after setting the size it needs, so it returns different values within one paint.
int lineHeight(const Graphics &g)
{
    return g.StringHeight(DisplayLayout::lineHeightText, DisplayLayout::lineHeightWrapWidth);
}

// Resets the text state before each text is fitted, so neither the time nor the message inherits
// the size or style left by the other or by an earlier paint.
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
    // The timer starts off. TimeRefresh switches it to repeating while the flash rule holds, and
    // each action flips timeVisible, so the time blinks one phase per period of 500.
    CustomTimer *timer = controls().add(new CustomTimer, timerRecord);
    timer->setPeriod(500);
    timer->setMode(Timer::ModeOff);
    bindEvent(timer, &CustomTimer::Action, this, &ContainerView::TimerFlashing_Action);
}

// Looked up by name on every call; no pointer is kept.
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
    // Nothing below checks g again, so a paint without graphics stops here with an exception.
    if (!g)
        throw NilObjectException(QStringLiteral("The canvas has no graphics to paint on"));

    // The background goes down first, over both areas, because the texts draw over it. A colour
    // name that colorOf doesn't know gives the fallback.
    g->ForeColor = ColorNames::colorOf(ColorBackground, ColorNames::fallbackBackground);
    const QRect background = backgroundRect(TimeWidth, TimeHeight);
    g->FillRect(background.x(), background.y(), background.width(), background.height());

    // Example: with warning on and warningcolortime 5, Countdown 299 gives 299 / 60 ≈ 4.98 ≤ 5, so
    // the time is drawn in warningcolor. Countdown 301 gives ≈ 5.02, so the time uses ColorTime
    // unless it is overtime.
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

        // The fit runs from the start size, to the height, to the width. Example: TimeHeight 172
        // and a start line height of 22 give 18 × 0.75 × 172 / 22 ≈ 105.5. If the measure text is
        // then 500 wide in a TimeWidth of 472, the width fit scales by 0.95 × 472 / 500 ≈ 0.897,
        // to about 94.6.
        startText(*g);
        const QString measure = timeMeasureText(text);
        g->TextSize = timeHeightFittedSize(g->TextSize, TimeHeight, lineHeight(*g));
        g->TextSize = widthLimitedSize(g->TextSize, TimeWidth, g->StringWidth(measure));
        // The left edge centres the measure text, not the drawn one, so the time doesn't shift
        // sideways as its digits change. The baseline uses the line height at the final size.
        const int x = centredLeft(TimeWidth, g->StringWidth(measure));
        const int y = timeBaseline(lineHeight(*g), TimeHeight);
        g->DrawString(text, x, y);
    }

    if (DisplayingMessage) {
        g->ForeColor = ColorNames::colorOf(ColorMessage, ColorNames::fallbackMessage);
        // The text state is reset again so the message's fit starts from the start size, not from
        // the time's fitted size.
        startText(*g);
        drawMessage(*g);
    }

    // The frame is drawn last so it lies over both texts.
    if (preview) {
        g->ForeColor = ColorNames::previewFrame;
        for (const QRect &bar : previewBars(TimeWidth, TimeHeight))
            g->FillRect(bar.x(), bar.y(), bar.width(), bar.height());
    }
}

// Returns a reference into m_fittedMessage, reused while the message, the three area measures and
// the two start-size measures all compare equal; any difference rebuilds it. The start-size
// measures are taken before g's size changes, so g must hold the start size on entry.
DisplayLayout::FittedMessage &ContainerView::fittedMessage(Graphics &g)
{
    using namespace DisplayLayout;
    const int startHeight = lineHeight(g);
    const double startWidth = g.StringWidth(shortMessageStandIn);
    if (m_fittedMessage &&
        m_fittedMessage->measuredFrom(Message, TimeWidth, TimeHeight, MessageHeight, startHeight, startWidth))
        return *m_fittedMessage;

    FittedMessage fitted;
    fitted.message = Message;
    fitted.timeWidth = TimeWidth;
    fitted.timeHeight = TimeHeight;
    fitted.messageHeight = MessageHeight;
    fitted.startLineHeight = startHeight;
    fitted.startStandInWidth = startWidth;

    // The wrapping and the block height use the line height at the start size.
    const WrappedMessage wrapped = wrapMessage(Message, startHeight);
    fitted.lines.reserve(wrapped.lines.size());
    for (const QString &line : wrapped.lines)
        fitted.lines.append(breaksAsBlanks(line));
    // Example: blockHeight 80 and MessageHeight 172 scale the start size 18 by 0.8 × 172 / 80 =
    // 1.72, to 30.96.
    g.TextSize = messageHeightFittedSize(g.TextSize, MessageHeight, wrapped.blockHeight);
    // Where the lines have no height the font draws nothing, and no width
    // fit, which only ever shrinks the size, changes that: a long message
    // then skips measuring its thousands of lines.
    if (lineHeight(g) > 0) {
        double widest = 0;
        for (const QString &line : fitted.lines)
            widest = std::max(widest, g.StringWidth(line));
        const double width = messageFitWidth(wrapped.joined, widest, g.StringWidth(shortMessageStandIn));
        g.TextSize = widthLimitedSize(g.TextSize, TimeWidth, width);
    }
    fitted.size = g.TextSize;
    fitted.lineHeight = lineHeight(g);
    // lineCount comes from the message's characters, not from lines.size(). It only positions the
    // block; messageShift then moves the block back inside the area.
    fitted.lineCount = messageLineCount(Message);
    fitted.shift = messageShift(fitted.lines.size(), fitted.lineHeight, fitted.lineCount, MessageHeight, TimeHeight,
                                g.TextAscent(), g.TextDescent());
    // NaN marks a width not yet measured; drawMessage fills each entry the first time its line is
    // drawn.
    fitted.widths.assign(size_t(fitted.lines.size()), std::numeric_limits<double>::quiet_NaN());
    if (fitted.lineHeight > 0)
        fitted.paragraph = g.LayOutParagraph(fitted.lines);
    m_fittedMessage = std::move(fitted);
    return *m_fittedMessage;
}

void ContainerView::drawMessage(Graphics &g)
{
    using namespace DisplayLayout;
    FittedMessage &fitted = fittedMessage(g);
    // A cached fit leaves g's size untouched, so the size is set here for both the cached and the
    // rebuilt fit.
    g.TextSize = fitted.size;
    // A size at which a line has no height draws no ink.
    if (fitted.lineHeight == 0)
        return;
    // Gives each line's baseline on the canvas with the shift included. The same function decides
    // which lines are drawn and where they go.
    const auto baseline = [&](qsizetype i) {
        return truncate(double(messageBaseline(i, fitted.lineHeight, fitted.lineCount, MessageHeight, TimeHeight)) +
                        fitted.shift);
    };
    // A long message has thousands of lines, most of them below the canvas,
    // and a paint visits only those that can reach it. None lies above it:
    // messageShift keeps the block's top at or below the time area. Baselines
    // go down from line to line and each line is one line high (its breaks
    // are blanks), so the lines that reach it are the first ones, up to the
    // first below it, found by bisection.
    const QStringList &lines = fitted.lines;
    const auto notBelow = [&](const QString &line) {
        // partition_point passes elements, not positions, so the line's index is recovered from
        // its address in the list's contiguous storage.
        return g.PlaceOfLine(baseline(&line - lines.constData())) != Graphics::LinePlace::Below;
    };
    const qsizetype end = std::partition_point(lines.cbegin(), lines.cend(), notBelow) - lines.cbegin();
    for (qsizetype i = 0; i < end; ++i) {
        const QString &line = lines.at(i);
        const int y = baseline(i);
        // Widths are written back into the cached fit, so a later paint measures only the lines it
        // hasn't drawn before.
        double &width = fitted.widths[size_t(i)];
        if (std::isnan(width))
            width = g.StringWidth(line);
        g.DrawLine(*fitted.paragraph, i, centredLeft(TimeWidth, width), y);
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
    // Flips the flash phase on each action. Stopping the flashing and restoring the phase is left
    // to TimeRefresh.
    timeVisible = !timeVisible;
    CanvasTime()->Refresh(true);
}

void ContainerView::Event_Open()
{
    // Puts the end time ahead of now, with its seconds and nanoseconds subtracted so it falls on a
    // whole minute; for example, a stop at :42.3 seconds becomes :00.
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
{}

void ContainerView::TimeRefresh()
{
    CanvasTime()->Refresh(true);
    // When the rule stops holding, the timer is switched off and timeVisible goes back to true, so
    // the time isn't left hidden in the off phase.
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
    // The areas stay zero until placeAreas gives real ones. The cached message fit no longer
    // matches these values, so the next paint rebuilds it.
    TimeWidth = 0;
    MessageWidth = 0;
    TimeHeight = 0;
    MessageHeight = 0;
    format = CountdownEngine::FormatHoursMinutes;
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

void ContainerView::placeAreas(const DisplayAreas &areas)
{
    // Only stores the values. The next paint refits the message because measuredFrom compares
    // them, but nothing here asks for that paint.
    TimeHeight = areas.timeHeight;
    MessageHeight = areas.messageHeight;
    TimeWidth = areas.timeWidth;
    Canvas *canvas = CanvasTime();
    canvas->setTop(areas.canvasTop);
    canvas->setLeft(areas.canvasLeft);
}

void ContainerView::fitAreasToSize()
{
    // Example: a 472 × 344 panel gives TimeWidth 472, both heights 172 and the canvas at 0, 0. The
    // refresh is needed because placeAreas doesn't repaint.
    placeAreas(DisplayAreas::filling(Width(), Height()));
    CanvasTime()->Refresh(true);
}

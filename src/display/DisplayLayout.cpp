/*
 * Holds the pure arithmetic that the display's paint relies on. Sizes are scaled in double and
 * stored as float, and positions are truncated to int. Message text is wrapped by character count,
 * its breaks are turned into blanks, and its lines are placed and shifted into the message area.
 * The warning colour and flash decisions are threshold comparisons in minutes.
 */
#include "display/DisplayLayout.h"

#include "countdown/CountdownEngine.h"
#include "toolkit/text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace DisplayLayout {

int truncate(double value)
{
    // Beyond int the drawing can't place anything anyway; keep the
    // conversion defined.
    if (std::isnan(value))
        return 0;
    return int(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

float scaledSize(float size, double factor)
{
    return float(double(size) * factor);
}

float widthLimitedSize(float size, double areaWidth, double textWidth)
{
    // Width 0 gives an infinite or undefined ratio; neither compares below 1.
    const double r = 0.95 * areaWidth / textWidth;
    return r < 1.0 ? scaledSize(size, r) : size;
}

QString timeMeasureText(const QString &timeText)
{
    QString measure = timeText;
    // Example: "12:11" is measured as "02:00".
    measure.replace(QLatin1Char('1'), QLatin1Char('0'));
    return measure;
}

float timeHeightFittedSize(float size, double timeHeight, int lineHeight)
{
    return scaledSize(size, 0.75 * timeHeight / double(lineHeight));
}

int centredLeft(double areaWidth, double textWidth)
{
    // Example: an area 472 wide and a text 300 wide give a left edge of 86.
    return truncate((areaWidth - textWidth) / 2.0);
}

int timeBaseline(int lineHeight, double timeHeight)
{
    // Example: line height 100 and time height 172 give a baseline of 136.
    return truncate((double(lineHeight) + timeHeight) / 2.0);
}

qint64 charLength(const QString &text)
{
    // Counts code points, so a character outside the Basic Multilingual Plane counts once where
    // QString::size counts two.
    return qint64(text.toStdU32String().size());
}

WrappedMessage wrapMessage(const QString &message, int lineHeight)
{
    QString m = message;
    const qsizetype firstBreak = m.indexOf(QLatin1Char('\n'));
    if (firstBreak >= 0)
        m.replace(firstBreak, 1, QLatin1Char(' '));

    WrappedMessage result;
    result.blockHeight = lineHeight;
    // Positions count characters, so work on code points. The rest of the
    // message starts at an offset: cutting it off the front every line would
    // make a long message cost the square of its length.
    const std::u32string text = m.toStdU32String();
    size_t start = 0;
    // Loops while more than wrapColumn characters remain and searches for a blank from the 30th
    // remaining character. Example: 40 characters with blanks at 10 and 33 give a first line of
    // characters 0–32, drop the blank, and leave characters 34–39 as the last line. Without a
    // blank from there on, the rest stays one line however long it is.
    while (qint64(text.size() - start) > wrapColumn) {
        const size_t blank = text.find(U' ', start + size_t(wrapColumn - 1));
        if (blank == std::u32string::npos)
            break;
        const QString line = QString::fromStdU32String(text.substr(start, blank - start));
        result.joined += line + QLatin1Char('\n');
        result.lines.append(line);
        start = blank + 1;
        // Each wrapped line adds one and a half line heights: with a line height of 20, one, two
        // and three lines give 20, 50 and 80.
        result.blockHeight = truncToInt64(double(lineHeight) * 1.5 + double(result.blockHeight));
    }
    const QString last = QString::fromStdU32String(text.substr(start));
    result.joined += last;
    result.lines.append(last);
    return result;
}

QString breaksAsBlanks(const QString &line)
{
    const auto isBreak = [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\v') || c == QLatin1Char('\f') ||
               c == QChar(0x85) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    };
    if (std::none_of(line.begin(), line.end(), isBreak))
        return line;
    QString result;
    result.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\r') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('\n'))
            ++i;
        // Skipping the '\n' after a '\r' turns "\r\n" into a single blank, so "a\r\nb" becomes "a
        // b".
        result += isBreak(c) ? QChar(QLatin1Char(' ')) : c;
    }
    return result;
}

bool FittedMessage::measuredFrom(const QString &text, double areaWidth, double timeAreaHeight, double messageAreaHeight,
                                 int lineHeightAtStart, double standInWidthAtStart) const
{
    // All comparisons are exact, the doubles included, so any change in area or font measure
    // rebuilds the fit.
    return timeWidth == areaWidth && timeHeight == timeAreaHeight && messageHeight == messageAreaHeight &&
           startLineHeight == lineHeightAtStart && startStandInWidth == standInWidthAtStart && message == text;
}

float messageHeightFittedSize(float size, double messageHeight, qint64 blockHeight)
{
    return scaledSize(size, 0.8 * messageHeight / double(blockHeight));
}

bool measuredAsShortMessage(const QString &joined)
{
    return charLength(joined) < shortMessageLength;
}

double messageFitWidth(const QString &joined, double widestLine, double standInWidth)
{
    return measuredAsShortMessage(joined) ? std::max(widestLine, standInWidth) : widestLine;
}

qint64 messageLineCount(const QString &message)
{
    // Example: 65 characters give 2 and fewer than 30 give 0, so a short message is centred as a
    // block with no height.
    return charLength(message) / wrapColumn;
}

int messageBaseline(qint64 index, int lineHeight, qint64 lineCount, double messageHeight, double timeHeight)
{
    // Example: index 1 with line height 20, line count 2 and both areas 172 gives 30 + (172 − 40)
    // / 2 + 172 = 268; index 0 gives 238.
    const double offset = double(index * lineHeight) * 1.5;
    const double block = double(qint64(lineHeight) * lineCount);
    return truncate(offset + (messageHeight - block) / 2.0 + timeHeight);
}

int messageShift(qint64 lines, int lineHeight, qint64 lineCount, double messageHeight, double timeHeight, double ascent,
                 double descent)
{
    if (lines <= 0)
        return 0;
    // Example: 20 lines with line height 20, line count 5, both areas 172, ascent 16 and descent 4
    // give a top of 192 and a bottom of 782. The bottom is past 344, so the shift becomes −438.
    const double top = messageBaseline(0, lineHeight, lineCount, messageHeight, timeHeight) - ascent;
    const double bottom = messageBaseline(lines - 1, lineHeight, lineCount, messageHeight, timeHeight) + descent;
    const double bottomEdge = timeHeight + messageHeight;
    double shift = 0;
    if (bottom > bottomEdge)
        shift = -std::ceil(bottom - bottomEdge);
    // This test runs after the bottom one and overrides it, so the top edge wins. In the example,
    // 192 − 438 lies above 172, so the shift becomes ceil(172 − 192) = −20.
    if (top + shift < timeHeight)
        shift = std::ceil(timeHeight - top);
    return truncate(shift);
}

bool isOvertime(const DatePtr &stop, const DatePtr &current)
{
    return stop && current && CountdownEngine::endHasPassed(*current, *stop);
}

bool thresholdHolds(qint64 minutes, qint64 countdown)
{
    // Example: 5 minutes against a Countdown of 299 compares 5 ≥ 4.98 and holds; against 301 it
    // compares 5 ≥ 5.02 and fails.
    return double(minutes) >= double(countdown) / 60.0;
}

bool warningColorApplies(bool warning, qint64 minutes, qint64 countdown, bool overtime)
{
    // In overtime the colour applies whatever the threshold, as long as warning is on.
    return warning && (thresholdHolds(minutes, countdown) || overtime);
}

bool flashRuleHolds(bool flashing, qint64 minutes, qint64 countdown)
{
    return flashing && thresholdHolds(minutes, countdown);
}

QString clockText(const Date &time, qint64 format, bool overtime)
{
    const QString text = CountdownEngine::clockText(time, format);
    return overtime ? CountdownEngine::overtimeSign + text : text;
}

QRect backgroundRect(double timeWidth, double timeHeight)
{
    // The height is two time heights, covering the time area and the message area of equal height
    // below it.
    return QRect(0, 0, truncate(timeWidth), truncate(2.0 * timeHeight));
}

std::array<QRect, 4> previewBars(double timeWidth, double timeHeight)
{
    const int t = previewBarThickness;
    const int width = truncate(timeWidth);
    const int height = truncate(2.0 * timeHeight);
    // Example: with width 472 and height 344, the bottom bar starts at y 340 and the right bar at
    // x 468.
    return {QRect(0, 0, t, height), QRect(0, 0, width, t), QRect(0, truncate(2.0 * timeHeight - t), width, t),
            QRect(truncate(timeWidth - t), 0, t, height)};
}

} // namespace DisplayLayout

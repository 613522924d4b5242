/*
 * Turns whole seconds and instants into countdown and clock texts. countdownText is the core: the
 * minute formats round up through minutesCountedUp, while any other code prints exact h:mm:ss.
 * endTimeReadOut and signedCountdownText choose a format or add a sign around it, and
 * currentTimeText and clockText share timeOfDay.
 */
#include "countdown/CountdownEngine.h"

#include "toolkit/text.h"

#include <cmath>

namespace CountdownEngine {

QString twoDigits(qint64 n)
{
    // Pads with two zeros and keeps the last two characters, so 7 gives 07 and 123 gives 23.
    return (QStringLiteral("00") + Str(n)).right(2);
}

HoursMinutes minutesCountedUp(qint64 seconds)
{
    const qint64 wholeMinutes = seconds / 60;
    // Leftover seconds push the minute up: 125 gives 0:03, and 3599 gives 59 plus 1, which the
    // check below turns into 1 hour 0 minutes.
    HoursMinutes up{wholeMinutes / 60, wholeMinutes % 60 + (seconds % 60 > 0 ? 1 : 0)};
    if (up.minutes == 60) {
        ++up.hours;
        up.minutes = 0;
    }
    return up;
}

QString countdownText(qint64 seconds, qint64 format, Words words)
{
    const bool readOut = words == Words::ReadOut;
    const HoursMinutes up = minutesCountedUp(seconds);
    switch (format) {
    case FormatHoursMinutes:
        return Str(up.hours) + QLatin1String(":") + twoDigits(up.minutes);
    case FormatShortWords: {
        QString text;
        if (up.hours >= 1)
            text = Str(up.hours) + QLatin1String(" Hr ");
        // For example, 3700 seconds gives 61 whole minutes plus 1, which reads 1 Hr 2 Min.
        return text + Str(up.minutes) + (readOut ? QLatin1String(" Min ") : QLatin1String(" Min"));
    }
    case FormatLongWords: {
        QString text;
        if (up.hours >= 1)
            text = Str(up.hours) + (up.hours >= 2 ? QLatin1String(" Hours ") : QLatin1String(" Hour "));
        text += Str(up.minutes);
        // The plural starts at 2, so 0 and 1 both read Minute.
        if (up.minutes >= 2)
            return text + (readOut ? QLatin1String(" Minutes ") : QLatin1String(" Minutes"));
        return text + (readOut ? QLatin1String(" Minute ") : QLatin1String(" Minute"));
    }
    default: {
        // Exact figures with no rounding, e.g. 3725 gives 1:02:05; the hours are neither padded
        // nor capped.
        const qint64 wholeMinutes = seconds / 60;
        return Str(wholeMinutes / 60) + QLatin1String(":") + twoDigits(wholeMinutes % 60) + QLatin1String(":") +
               twoDigits(seconds % 60);
    }
    }
}

QString endTimeReadOut(qint64 seconds, qint64 format)
{
    switch (format) {
    case FormatHoursMinutes:
        return countdownText(seconds, FormatHoursMinutes, Words::ReadOut);
    case FormatShortWords:
        return countdownText(seconds, FormatLongWords, Words::ReadOut);
    default:
        return countdownText(seconds, FormatHoursMinutesSeconds, Words::ReadOut);
    }
}

qint64 wholeSecondsBetween(const Date &a, const Date &b)
{
    return truncToInt64(std::fabs(a.SecondsFrom1970() - b.SecondsFrom1970()));
}

qint64 secondsAhead(const Date &now, const Date &end)
{
    // Adding 1 before truncating means 0.4 seconds ahead gives 1 and 59.6 gives 60.
    return truncToInt64(end.SecondsFrom1970() - now.SecondsFrom1970() + 1.0);
}

bool endHasPassed(const Date &now, const Date &end)
{
    return now.SecondsFrom1970() > end.SecondsFrom1970();
}

QString signedCountdownText(const Date &now, const Date &end, qint64 format, Words words)
{
    // The same absolute difference counts down before end and up after it, e.g. 90 seconds past
    // end in h:mm:ss gives -0:01:30; at end itself there is no sign.
    const QString text = countdownText(wholeSecondsBetween(end, now), format, words);
    return endHasPassed(now, end) ? overtimeSign + text : text;
}

namespace {

// The one switch over the codes for the time of day; the read-out and the
// clock differ only in trimming the cut short time.
QString timeOfDay(const Date &time, qint64 format, bool trimCut)
{
    switch (format) {
    case FormatHoursMinutes: {
        // The first five characters are the hours and minutes in most
        // locales; where a day period comes first, or the figures run
        // longer, the cut would go through them.
        const QString cut = time.ShortTimeText().left(5);
        const QString hoursMinutes = time.HoursMinutesText();
        // The locale's hours and minutes replace the cut only when they are non-empty and differ
        // from the trimmed cut.
        if (!hoursMinutes.isEmpty() && cut.trimmed() != hoursMinutes)
            return hoursMinutes;
        return trimCut ? cut.trimmed() : cut;
    }
    case FormatShortWords:
    case FormatLongWords:
        return time.ShortTimeText();
    default:
        return time.MediumTimeText();
    }
}

} // namespace

QString currentTimeText(const Date &now, qint64 format)
{
    return timeOfDay(now, format, false);
}

QString clockText(const Date &time, qint64 format)
{
    return timeOfDay(time, format, true);
}

} // namespace CountdownEngine

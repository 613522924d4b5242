#pragma once

#include "toolkit/date.h"

#include <QString>
#include <QtGlobal>

// The countdown's renderings, apart from any panel: the texts of whole
// seconds and of the clock in each display format, and the whole seconds
// between two instants. The producer panel, its choosers and the display
// all render through these.
namespace CountdownEngine {

// The display-format codes, the row indexes of the format chooser. Fields
// that hold a code stay plain 64-bit integers; any other value (-1 while
// the chooser has no row) renders like FormatHoursMinutesSeconds.
enum DisplayFormat : qint64 {
    FormatHoursMinutes = 0,       // "12:00"
    FormatShortWords = 1,         // "12 Min/12:00 PM"
    FormatLongWords = 2,          // "12 Minutes/12:00 PM"
    FormatHoursMinutesSeconds = 3 // "12:00:00"
};

// The countdown words come in two forms: the live text's, and the pending
// read-out's, whose words end in a blank.
enum class Words { Live, ReadOut };

// Put in front of a countdown or a clock once the end time has passed.
inline const QString overtimeSign = QStringLiteral("-");

// The last two digits, with a leading zero below ten.
QString twoDigits(qint64 n);

struct HoursMinutes
{
    qint64 hours = 0;
    qint64 minutes = 0;
};

// Whole seconds as hours and minutes with the minute counted up while
// seconds remain; a minute counted up to 60 becomes the next hour.
HoursMinutes minutesCountedUp(qint64 seconds);

// Whole seconds in a display format: the hours-and-minutes and the two
// word formats count the minute up; every other code shows hours, minutes
// and seconds as they are.
QString countdownText(qint64 seconds, qint64 format, Words words);

// The end-time choosers' own read-out: the long words for the short-words
// code, and hours, minutes and seconds for the long-words code.
QString endTimeReadOut(qint64 seconds, qint64 format);

// Whole seconds between two instants, either way round, the fraction
// dropped.
qint64 wholeSecondsBetween(const Date &a, const Date &b);

// The time left to a pending end time as the choosers count it: one second
// more than the difference, so never below 1 while the end is ahead.
qint64 secondsAhead(const Date &now, const Date &end);

// True once now is strictly later than end; the very instant is not past.
bool endHasPassed(const Date &now, const Date &end);

// The countdown to end as the refresh shows it: the whole seconds either
// side of end, with the overtime sign once end has passed.
QString signedCountdownText(const Date &now, const Date &end, qint64 format, Words words);

// The producer's current-time read-out: the short time for the
// hours-and-minutes and word codes (cut to its first five characters for
// the hours-and-minutes code, blanks and all), the medium time otherwise.
// Where the cut, trimmed, is not the short time's hours and minutes, the
// hours-and-minutes code shows those in its place.
QString currentTimeText(const Date &now, qint64 format);

// The display's clock: the same styles, with the cut short time trimmed of
// blanks at both ends.
QString clockText(const Date &time, qint64 format);

} // namespace CountdownEngine

#pragma once

#include <QDateTime>
#include <QString>
#include <memory>

class Date;
// Dates are never changed once made, so they are shared: "the same date" is
// the same pointer. None is nullptr.
using DatePtr = std::shared_ptr<const Date>;

// An interval of seven whole-number parts.
struct DateInterval
{
    qint64 Years = 0;
    qint64 Months = 0;
    qint64 Days = 0;
    qint64 Hours = 0;
    qint64 Minutes = 0;
    qint64 Seconds = 0;
    qint64 Nanoseconds = 0;
};

// An immutable local date-time. Arithmetic yields new objects.
class Date
{
public:
    explicit Date(const QDateTime &local);

    // The current time, from the toolkit's clock.
    static DatePtr Now();
    static DatePtr fromDateTime(const QDateTime &local);

    const QDateTime &dateTime() const { return m_dt; }

    double SecondsFrom1970() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    qint64 Nanosecond() const;

    DatePtr operator+(const DateInterval &interval) const;
    DatePtr operator-(const DateInterval &interval) const;

    // The current locale's time, without the date: short (hours and
    // minutes) and medium (with seconds, without a time zone and without
    // the brackets, comma or blanks that held it). A day-period letter that
    // Qt doesn't know is written as Qt's day period.
    QString ShortTimeText() const;
    QString MediumTimeText() const;
    // The short time from its hour to its minutes, without its day period,
    // counted in 12 or 24 hours as the short time counts them; empty where
    // the short time has no hour or no minutes.
    QString HoursMinutesText() const;

    // The text without a locale, "yyyy-MM-dd HH:mm:ss": the date comes
    // before the first blank.
    QString ToText() const;
    // Reads that text back; the hour may have one or two digits. Throws
    // UnsupportedFormatException for any other text. A reading the clock
    // skips (when daylight saving starts) is read as the same reading after
    // the jump; one it shows twice (when it ends), as the first.
    static DatePtr FromText(const QString &text);

    // When the clock goes back, an hour's readings come twice: the second
    // instant showing this one's reading, or none.
    DatePtr LaterSameReading() const;

private:
    DatePtr shifted(const DateInterval &interval, int sign) const;

    QDateTime m_dt;
};

#include "toolkit/date.h"

#include "toolkit/clock.h"
#include "toolkit/exceptions.h"

#include <QLocale>
#include <QRegularExpression>

Date::Date(const QDateTime &local) : m_dt(local.toLocalTime())
{}

DatePtr Date::Now()
{
    return std::make_shared<const Date>(Clock::now());
}

DatePtr Date::fromDateTime(const QDateTime &local)
{
    return std::make_shared<const Date>(local);
}

double Date::SecondsFrom1970() const
{
    return double(m_dt.toMSecsSinceEpoch()) / 1000.0;
}

int Date::Hour() const
{
    return m_dt.time().hour();
}

int Date::Minute() const
{
    return m_dt.time().minute();
}

int Date::Second() const
{
    return m_dt.time().second();
}

qint64 Date::Nanosecond() const
{
    return qint64(m_dt.time().msec()) * 1000000;
}

DatePtr Date::shifted(const DateInterval &iv, int sign) const
{
    QDateTime dt = m_dt.addYears(int(sign * iv.Years)).addMonths(int(sign * iv.Months)).addDays(sign * iv.Days);
    const qint64 msecs = (iv.Hours * 3600 + iv.Minutes * 60 + iv.Seconds) * 1000 + iv.Nanoseconds / 1000000;
    return std::make_shared<const Date>(dt.addMSecs(sign * msecs));
}

DatePtr Date::operator+(const DateInterval &interval) const
{
    return shifted(interval, 1);
}

DatePtr Date::operator-(const DateInterval &interval) const
{
    return shifted(interval, -1);
}

QString Date::ShortTimeText() const
{
    return QLocale().toString(m_dt.time(), QLocale::ShortFormat);
}

QString Date::MediumTimeText() const
{
    // The locale's long time format names the time zone; the medium style
    // is that format without it.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    format.replace(zone, QStringLiteral(" "));
    return QLocale().toString(m_dt.time(), format.trimmed());
}

QString Date::ToText() const
{
    return m_dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

constexpr qint64 dayMsecs = 24 * 3600 * 1000;

// A reading that the local clock skips (the hour left out when daylight
// saving starts) is read as the clock shows that instant: the same reading
// after the jump, so 2:34 becomes 3:34 when the clock goes from 2:00 to 3:00.
QDateTime skippedReading(const QDate &date, const QTime &time)
{
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    const qint64 asUtc = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    // The offset in force before the jump.
    const qint64 offsetBefore = QDateTime::fromMSecsSinceEpoch(asUtc - dayMsecs, Qt::LocalTime).offsetFromUtc();
    const QDateTime after = QDateTime::fromMSecsSinceEpoch(asUtc - offsetBefore * 1000, Qt::LocalTime);
    // Only a jump forward skips readings.
    if (!after.isValid() || after.date() != date || after.time() <= time)
        return QDateTime();
    return after;
}

} // namespace

DatePtr Date::LaterSameReading() const
{
    const qint64 instant = m_dt.toMSecsSinceEpoch();
    const qint64 back = qint64(m_dt.offsetFromUtc()) -
                        QDateTime::fromMSecsSinceEpoch(instant + dayMsecs, Qt::LocalTime).offsetFromUtc();
    if (back <= 0)
        return nullptr;
    const QDateTime later = QDateTime::fromMSecsSinceEpoch(instant + back * 1000, Qt::LocalTime);
    if (later.date() != m_dt.date() || later.time() != m_dt.time())
        return nullptr;
    return std::make_shared<const Date>(later);
}

DatePtr Date::FromText(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{1,2}:\\d{2}:\\d{2}$"));
    QDateTime dt;
    if (form.match(text).hasMatch()) {
        dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd H:mm:ss"));
        if (!dt.isValid()) {
            const int blank = text.indexOf(QLatin1Char(' '));
            dt = skippedReading(QDate::fromString(text.left(blank), QStringLiteral("yyyy-MM-dd")),
                                QTime::fromString(text.mid(blank + 1), QStringLiteral("H:mm:ss")));
        }
    }
    if (!dt.isValid())
        throw UnsupportedFormatException(QStringLiteral("\"%1\" is not a date").arg(text));
    return std::make_shared<const Date>(dt);
}

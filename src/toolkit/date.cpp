#include "toolkit/date.h"

#include "toolkit/clock.h"
#include "toolkit/exceptions.h"

#include <QLocale>
#include <QRegularExpression>

Date::Date(const QDateTime &local) : m_dt(local.toLocalTime())
{
}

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

int Date::Year() const { return m_dt.date().year(); }
int Date::Month() const { return m_dt.date().month(); }
int Date::Day() const { return m_dt.date().day(); }
int Date::Hour() const { return m_dt.time().hour(); }
int Date::Minute() const { return m_dt.time().minute(); }
int Date::Second() const { return m_dt.time().second(); }
qint64 Date::Nanosecond() const { return qint64(m_dt.time().msec()) * 1000000; }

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

DatePtr Date::FromText(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{1,2}:\\d{2}:\\d{2}$"));
    QDateTime dt;
    if (form.match(text).hasMatch())
        dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd H:mm:ss"));
    if (!dt.isValid())
        throw UnsupportedFormatException(QStringLiteral("\"%1\" is not a date").arg(text));
    return std::make_shared<const Date>(dt);
}

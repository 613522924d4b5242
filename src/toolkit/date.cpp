#include "toolkit/date.h"

#include "toolkit/clock.h"
#include "toolkit/exceptions.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <optional>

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

namespace {

// A piece of one of Qt's time-format patterns: a field Qt fills in (its
// letters as written), or text it writes as it stands.
struct PatternPiece
{
    enum Kind { Field, Text, UnknownLetter } kind;
    QString text;

    QChar letter() const { return kind == Field ? text.at(0) : QChar(); }
    bool isDayPeriod() const { return letter() == QLatin1Char('a') || letter() == QLatin1Char('A'); }
};

using Pattern = QList<PatternPiece>;

// Reads a pattern as Qt does: runs of h, H, m, s, z or t, and a or A with
// an optional p or P, are fields; '...' is text, with '' for a quote inside
// or outside it; any other letter is written as it stands.
Pattern readPattern(const QString &pattern)
{
    Pattern pieces;
    const auto addText = [&pieces](const QString &text) {
        if (!pieces.isEmpty() && pieces.last().kind == PatternPiece::Text)
            pieces.last().text += text;
        else
            pieces.append({PatternPiece::Text, text});
    };
    const qsizetype size = pattern.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = pattern.at(i);
        qsizetype end = i + 1;
        if (c == QLatin1Char('\'')) {
            QString quoted;
            if (end < size && pattern.at(end) == QLatin1Char('\'')) {
                quoted = QStringLiteral("'");
                ++end;
            } else {
                while (end < size) {
                    if (pattern.at(end) != QLatin1Char('\'')) {
                        quoted += pattern.at(end++);
                    } else if (end + 1 < size && pattern.at(end + 1) == QLatin1Char('\'')) {
                        quoted += QLatin1Char('\'');
                        end += 2;
                    } else {
                        ++end;
                        break;
                    }
                }
            }
            addText(quoted);
        } else if (QStringLiteral("hHmszt").contains(c)) {
            while (end < size && pattern.at(end) == c)
                ++end;
            pieces.append({PatternPiece::Field, pattern.mid(i, end - i)});
        } else if (c == QLatin1Char('a') || c == QLatin1Char('A')) {
            if (end < size && pattern.at(end).toLower() == QLatin1Char('p'))
                ++end;
            pieces.append({PatternPiece::Field, pattern.mid(i, end - i)});
        } else if (c.unicode() < 128 && c.isLetter()) {
            while (end < size && pattern.at(end) == c)
                ++end;
            pieces.append({PatternPiece::UnknownLetter, pattern.mid(i, end - i)});
        } else {
            addText(c);
        }
        i = end;
    }
    return pieces;
}

// The pattern back, its texts quoted so that none of their letters is read
// as a field.
QString writePattern(const Pattern &pieces)
{
    QString pattern;
    for (const PatternPiece &piece : pieces) {
        if (piece.kind == PatternPiece::Field) {
            pattern += piece.text;
            continue;
        }
        const QStringList parts = piece.text.split(QLatin1Char('\''));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                pattern += QStringLiteral("''");
            if (!parts.at(i).isEmpty())
                pattern += QLatin1Char('\'') + parts.at(i) + QLatin1Char('\'');
        }
    }
    return pattern;
}

// One of the locale's time patterns, where CLDR's day-period letter B,
// which Qt would write as a letter, is Qt's own day period.
Pattern timePattern(const QLocale &locale, QLocale::FormatType type)
{
    Pattern pieces = readPattern(locale.timeFormat(type));
    for (PatternPiece &piece : pieces) {
        if (piece.kind == PatternPiece::UnknownLetter && piece.text.at(0) == QLatin1Char('B'))
            piece = {PatternPiece::Field, QStringLiteral("AP")};
    }
    return pieces;
}

bool isZoneHolder(QChar c)
{
    return c.isSpace() || c == QLatin1Char(',');
}

// Takes the time zone out of a pattern, with what held it: the brackets
// around it, and the blanks and comma that joined it to either end; blanks
// that then meet become one.
void removeZone(Pattern &pieces)
{
    static const QString opening = QStringLiteral("([\uFF08\uFF3B");
    static const QString closing = QStringLiteral(")]\uFF09\uFF3D");
    const auto isField = [](const PatternPiece &piece) { return piece.kind == PatternPiece::Field; };
    for (qsizetype k = 0; k < pieces.size(); ++k) {
        if (pieces.at(k).letter() != QLatin1Char('t'))
            continue;
        const bool first = std::none_of(pieces.cbegin(), pieces.cbegin() + k, isField);
        const bool last = std::none_of(pieces.cbegin() + k + 1, pieces.cend(), isField);
        qsizetype from = k, to = k + 1;
        QString before, after;
        if (from > 0 && pieces.at(from - 1).kind == PatternPiece::Text)
            before = pieces.at(--from).text;
        if (to < pieces.size() && pieces.at(to).kind == PatternPiece::Text)
            after = pieces.at(to++).text;
        const QString left = before.trimmed();
        const qsizetype bracket = left.isEmpty() ? -1 : opening.indexOf(left.back());
        if (bracket >= 0 && after.trimmed().startsWith(closing.at(bracket))) {
            before.truncate(before.lastIndexOf(opening.at(bracket)));
            after.remove(0, after.indexOf(closing.at(bracket)) + 1);
        }
        while (first && !after.isEmpty() && isZoneHolder(after.front()))
            after.remove(0, 1);
        while (last && !before.isEmpty() && isZoneHolder(before.back()))
            before.chop(1);
        if (!before.isEmpty() && before.back().isSpace()) {
            while (!after.isEmpty() && after.front().isSpace())
                after.remove(0, 1);
        }
        pieces.remove(from, to - from);
        if (!(before + after).isEmpty())
            pieces.insert(from, {PatternPiece::Text, before + after});
        k = from - 1;
    }
}

// What the texts are written by, worked out once for each locale, since
// the clock asks for them at every paint.
struct TimePatterns
{
    QLocale locale;
    QString shortTime;
    QString mediumTime;
    // The short time from its hour to its minutes, empty where it has no
    // hour or no minutes; Qt counts h in 24 hours unless the pattern has a
    // day period, so where the short time has one, so has this at its end,
    // to be cut off.
    QString hoursMinutes;
    bool hoursMinutesDayPeriod = false;
};

TimePatterns readTimePatterns(const QLocale &locale)
{
    TimePatterns patterns{locale, {}, {}, {}, false};
    const Pattern shortTime = timePattern(locale, QLocale::ShortFormat);
    patterns.shortTime = writePattern(shortTime);
    Pattern mediumTime = timePattern(locale, QLocale::LongFormat);
    removeZone(mediumTime);
    patterns.mediumTime = writePattern(mediumTime);

    qsizetype hour = -1, minute = -1;
    for (qsizetype i = 0; i < shortTime.size(); ++i) {
        const QChar letter = shortTime.at(i).letter();
        if (hour < 0 && letter.toLower() == QLatin1Char('h'))
            hour = i;
        if (minute < 0 && letter == QLatin1Char('m'))
            minute = i;
        patterns.hoursMinutesDayPeriod = patterns.hoursMinutesDayPeriod || shortTime.at(i).isDayPeriod();
    }
    if (hour < 0 || minute < 0)
        return patterns;
    Pattern span;
    for (qsizetype i = qMin(hour, minute); i <= qMax(hour, minute); ++i) {
        if (!shortTime.at(i).isDayPeriod())
            span.append(shortTime.at(i));
    }
    if (patterns.hoursMinutesDayPeriod)
        span.append({PatternPiece::Field, QStringLiteral("AP")});
    patterns.hoursMinutes = writePattern(span);
    return patterns;
}

const TimePatterns &timePatterns()
{
    thread_local std::optional<TimePatterns> patterns;
    const QLocale locale;
    if (!patterns || patterns->locale != locale)
        patterns = readTimePatterns(locale);
    return *patterns;
}

} // namespace

QString Date::ShortTimeText() const
{
    return QLocale().toString(m_dt.time(), timePatterns().shortTime);
}

QString Date::MediumTimeText() const
{
    return QLocale().toString(m_dt.time(), timePatterns().mediumTime);
}

QString Date::HoursMinutesText() const
{
    const TimePatterns &patterns = timePatterns();
    if (patterns.hoursMinutes.isEmpty())
        return QString();
    const QString text = QLocale().toString(m_dt.time(), patterns.hoursMinutes);
    if (!patterns.hoursMinutesDayPeriod)
        return text;
    return text.chopped(QLocale().toString(m_dt.time(), QStringLiteral("AP")).size());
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

/*
 * Text helpers that ignore the locale: ASCII case-insensitive comparison, decimal formatting and
 * scanning, and truncation of doubles to 64-bit integers.
 */
#include "toolkit/text.h"

#include "toolkit/exceptions.h"

#include <cmath>
#include <limits>

bool textEquals(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        QChar x = a.at(i);
        QChar y = b.at(i);
        if (x == y)
            continue;
        // Only ASCII A to Z fold, so "é" and "É" differ.
        auto lower = [](QChar c) {
            ushort u = c.unicode();
            return (u >= 'A' && u <= 'Z') ? ushort(u + ('a' - 'A')) : u;
        };
        if (lower(x) != lower(y))
            return false;
    }
    return true;
}

QString Str(qint64 n)
{
    return QString::number(n);
}

double Val(const QString &text)
{
    // toLatin1 turns characters outside Latin-1 into '?', which ends the scan.
    const QByteArray latin = text.trimmed().toLatin1();
    qsizetype end = 0;
    qsizetype i = 0;
    if (i < latin.size() && (latin[i] == '+' || latin[i] == '-'))
        ++i;
    bool digits = false;
    while (i < latin.size() && latin[i] >= '0' && latin[i] <= '9') {
        ++i;
        digits = true;
    }
    if (i < latin.size() && latin[i] == '.') {
        // Digits after the point alone suffice: ".5" reads as 0.5.
        ++i;
        while (i < latin.size() && latin[i] >= '0' && latin[i] <= '9') {
            ++i;
            digits = true;
        }
    }
    // A sign or point with no digit, such as "-." or "+", reads as 0.
    if (!digits)
        return 0.0;
    end = i;
    // The exponent counts only with a digit: "2e" and "2e+" read as 2, "2e3x" as 2000.
    if (i < latin.size() && (latin[i] == 'e' || latin[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < latin.size() && (latin[j] == '+' || latin[j] == '-'))
            ++j;
        qsizetype expStart = j;
        while (j < latin.size() && latin[j] >= '0' && latin[j] <= '9')
            ++j;
        if (j > expStart)
            end = j;
    }
    bool ok = false;
    double v = QString::fromLatin1(latin.left(end)).toDouble(&ok);
    return ok ? v : 0.0;
}

qint64 IntegerFromText(const QString &text)
{
    bool ok = false;
    qint64 v = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        throw UnsupportedFormatException(QStringLiteral("\"%1\" is not an integer").arg(text));
    return v;
}

qint64 truncToInt64(double value)
{
    // 2^63 is exactly representable; anything at or beyond it (or NaN) has no
    // 64-bit integer.
    constexpr double limit = 9223372036854775808.0;
    // The lower bound is inclusive because -2^63 converts exactly; 1e19 or infinity gives the
    // minimum.
    if (std::isnan(value) || value >= limit || value < -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

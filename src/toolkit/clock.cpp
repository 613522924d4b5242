/*
 * Returns a frozen local time while set() holds a valid one, else the system time; advance moves
 * only a frozen clock.
 */
#include "toolkit/clock.h"

namespace {
QDateTime &fixedTime()
{
    static QDateTime t;
    return t;
}
} // namespace

namespace Clock {

QDateTime now()
{
    if (fixedTime().isValid())
        return fixedTime();
    return QDateTime::currentDateTime();
}

void set(const QDateTime &fixed)
{
    fixedTime() = fixed.toLocalTime();
}

void advance(qint64 msecs)
{
    if (fixedTime().isValid())
        fixedTime() = fixedTime().addMSecs(msecs);
}

} // namespace Clock

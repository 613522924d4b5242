#pragma once

#include <QDateTime>

// The one source of the current time. Tests set it and advance it; the
// program reads the system clock.
namespace Clock {
QDateTime now();
void set(const QDateTime &fixed); // freezes the clock at this local time
void advance(qint64 msecs);       // moves a set clock forward
} // namespace Clock

#pragma once

#include <QDateTime>
#include <QStringList>

// Common set-up for every test: offscreen, a fixed locale, a set clock,
// message boxes recorded instead of shown, and Qt's test folders for the
// application-data folder.
namespace TestSupport {

// Call first thing in initTestCase(). Each test process gets a home folder
// of its own, so the settings store starts empty.
void init();

// Texts that MsgBox was given since the last clearMessages().
QStringList &messages();
void clearMessages();

// Sets the clock to the given local date and time.
void setNow(const QDateTime &now);
void setNow(int year, int month, int day, int hour, int minute, int second, int msec = 0);
// Moves the set clock forward.
void advance(qint64 msecs);

} // namespace TestSupport

#pragma once

#include "settings/ApplicationIdentifier.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <functional>

// Common set-up for every test: offscreen, a fixed locale, a set clock,
// message boxes recorded instead of shown, and Qt's test folders for the
// application-data folder.
namespace TestSupport {

// Whose home folder, and so whose settings store, a process uses.
enum class Home { OwnFolder, Inherited };

// Call first thing in initTestCase(). Each test process gets a home folder
// of its own, so the settings store starts empty; a program that a test
// runs takes its test's.
void init(Home home = Home::OwnFolder);

// Texts that MsgBox was given since the last clearMessages() or
// takeMessages().
QStringList &messages();
void clearMessages();
// The texts given so far, read once: the list is empty afterwards, so that
// a test's clean-up can demand that nothing was left unread.
QStringList takeMessages();

// While it lives, each message box is recorded and then runs the action, as
// the box's own event loop would run it while the box is up (clock ticks,
// another program ending its lock).
class WhileBoxIsUp
{
public:
    explicit WhileBoxIsUp(std::function<void(const QString &)> action);
    ~WhileBoxIsUp();
    WhileBoxIsUp(const WhileBoxIsUp &) = delete;
    WhileBoxIsUp &operator=(const WhileBoxIsUp &) = delete;
};

// Where a settings store of this identifier keeps its folder and its file,
// in Qt's test folders.
QString preferencesFolder(const QString &identifier = applicationIdentifier());
QString preferencesFile(const QString &identifier = applicationIdentifier());
// Removes the store's folder with all it holds, after giving write access
// back to whatever a test made unwritable.
void removeStore(const QString &identifier = applicationIdentifier());

// Runs this test program again, in a process of its own with these
// variables added to its environment, where it draws what Qt draws in a
// process that drew nothing before; true when it ended well.
bool runAfresh(const QHash<QString, QString> &variables);

// Sets the clock to the given local date and time.
void setNow(const QDateTime &now);
void setNow(int year, int month, int day, int hour, int minute, int second, int msec = 0);
// Moves the set clock forward.
void advance(qint64 msecs);

// Puts the process in a time zone (an IANA name such as "America/New_York")
// for as long as it lives, then back in the one it had.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const QByteArray &zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

private:
    QByteArray m_before;
    bool m_wasSet;
};

} // namespace TestSupport

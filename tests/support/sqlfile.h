#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Looking at a preferences file from outside, as another program would.
namespace SqlFile {

using Rows = QList<QStringList>;
// A statement and the values bound to its placeholders.
using Statement = QPair<QString, QVariantList>;

// Runs the statements on the file through a connection of the test's own;
// gives the rows of the last one. A failing statement comes back as a row
// that names it, so comparisons show it. Opening makes the file if it is
// missing: only for fixtures, or once the file exists.
Rows run(const QString &path, const QList<Statement> &statements);
Rows run(const QString &path, const QStringList &statements);

// Holds the file locked, as another program inside a transaction would,
// until release() or the end of its life. The lock lives in a thread of its
// own, so that it can end while this thread waits on it (see WhileWaiting).
class HeldLock
{
public:
    // "EXCLUSIVE" keeps readers out as well; "IMMEDIATE" only writers;
    // "DEFERRED" is a reader's lock, under which others write but can't
    // commit.
    explicit HeldLock(const QString &path, const QString &mode = QStringLiteral("EXCLUSIVE"));
    ~HeldLock();
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;

    // False when the lock could not be taken.
    bool held() const { return m_held; }
    // Lets go, and returns once the lock has gone.
    void release();

private:
    void hold(const QString &path, const QString &mode);

    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_started = false;
    bool m_held = false;
    bool m_letGo = false;
};

// Lets WhileWaiting see the connections opened from now on, in any thread:
// they sleep through a copy of SQLite's default file system layer that
// tells it, and do all else as before. Call it before the code under test
// opens the file.
void watchWaits();

// While it lives, each time a connection of this thread is about to sleep
// in its wait for another's lock, the action runs, given how long the
// connection will have waited at its next try since this began, in
// milliseconds as SQLite counts the sleeps it means. A busy machine only
// lengthens them: a lock let go at a point of that count is let go there,
// however slow the machine.
class WhileWaiting
{
public:
    explicit WhileWaiting(std::function<void(int waited)> action);
    ~WhileWaiting();
    WhileWaiting(const WhileWaiting &) = delete;
    WhileWaiting &operator=(const WhileWaiting &) = delete;

    // A connection of this thread is about to sleep that long.
    void sleeping(int microseconds);

private:
    std::function<void(int waited)> m_action;
    qint64 m_slept = 0; // microseconds
};

// Removes a file or a folder with all it holds.
void remove(const QString &path);

// Makes a file, or a folder, refuse writes: read-only permission bits, and
// where they don't bind (root ignores them) the immutable flag as well.
// False when it still takes writes.
bool makeUnwritable(const QString &path);
// Gives back write access to every path makeUnwritable was given.
void makeWritableAgain();

} // namespace SqlFile

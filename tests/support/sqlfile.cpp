/*
 * Gives tests an outside view of an SQLite preferences file, and ways to disturb it. run opens a
 * freshly named connection for each call, executes the statements and turns the last result set
 * into string rows. HeldLock keeps a transaction open on a worker thread until told to let go.
 * watchWaits puts a sleep-reporting layer under new connections so that a WhileWaiting can act at
 * chosen points of SQLite's busy waiting. makeUnwritable and makeWritableAgain share a static list
 * of locked paths, so everything locked can be given back before removal.
 */
#include "support/sqlfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <atomic>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace SqlFile {

Rows run(const QString &path, const QList<Statement> &statements)
{
    // Each call takes a new name (inspect-1, inspect-2, …), so no two calls share a connection.
    static int counter = 0;
    const QString name = QStringLiteral("inspect-%1").arg(++counter);
    Rows rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QString failure;
        // A failed open is kept as the failure, so no statement runs and only the failure row
        // comes back.
        if (!db.open())
            failure = QStringLiteral("cannot open: ") + db.lastError().text();
        QSqlQuery query(db);
        // Statements run in order on one query object, and the first failure skips the rest; only
        // the last statement's result set is left on the query to read.
        for (const auto &[sql, values] : statements) {
            if (!failure.isEmpty())
                break;
            query.prepare(sql);
            for (const QVariant &value : values)
                query.addBindValue(value);
            if (!query.exec())
                failure = QStringLiteral("failed: ") + sql + QStringLiteral(": ") + query.lastError().text();
        }
        // Each column becomes its string form; a NULL reads as an empty string.
        while (failure.isEmpty() && query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i).toString();
            rows << row;
        }
        // Any failure replaces the rows gathered so far with a single one-cell row holding the
        // failure text, so a QCOMPARE against the expected rows prints it.
        if (!failure.isEmpty())
            rows = {{failure}};
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

Rows run(const QString &path, const QStringList &statements)
{
    // Each plain statement becomes one with no bound values.
    QList<Statement> plain;
    for (const QString &sql : statements)
        plain.append({sql, {}});
    return run(path, plain);
}

HeldLock::HeldLock(const QString &path, const QString &mode)
{
    // The constructor blocks until the thread sets m_started, so held() already has its answer
    // once construction returns.
    m_thread = std::thread([this, path, mode] { hold(path, mode); });
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_started; });
}

HeldLock::~HeldLock()
{
    release();
}

void HeldLock::hold(const QString &path, const QString &mode)
{
    // Atomic, because each HeldLock draws its name on its own thread.
    static std::atomic<int> counter{0};
    const QString connection = QStringLiteral("lock-%1").arg(++counter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        // Builds, for example, "BEGIN EXCLUSIVE". If the open or the BEGIN fails, held stays
        // false, but the thread still reports and waits, so release() can join it as usual.
        bool held = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN ") + mode);
        if (held) {
            // A deferred transaction locks nothing until it reads.
            QSqlQuery read(db);
            // Reading the schema table works even on an empty database, and it makes a deferred
            // transaction take the shared lock it would otherwise put off.
            held = read.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && read.next();
        }
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_held = held;
            m_started = true;
            m_changed.notify_all();
            // After reporting, the thread parks here with the transaction open until release sets
            // m_letGo.
            m_changed.wait(lock, [this] { return m_letGo; });
        }
        // Only a read ran, so the rollback leaves the file as it was found.
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

void HeldLock::release()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_letGo = true;
        m_changed.notify_all();
    }
    // Because of joinable(), a release() followed by the destructor's own release joins only once.
    if (m_thread.joinable())
        m_thread.join();
    m_held = false;
}

namespace {

// The one that lives in this thread.
thread_local WhileWaiting *current = nullptr;

// The default VFS that the watching layer forwards every call to; it is set the first time
// watchWaits runs.
sqlite3_vfs *underlying = nullptr;

// SQLite's busy handler waits in these sleeps, and nothing else here sleeps.
int sleepWatched(sqlite3_vfs *, int microseconds)
{
    // Only a thread with a live WhileWaiting is told about the sleep; every connection still
    // sleeps for real through the default layer.
    if (current)
        current->sleeping(microseconds);
    return underlying->xSleep(underlying, microseconds);
}

} // namespace

void watchWaits()
{
    // A function-local static, so the copy is made once. It keeps every function pointer of the
    // default VFS and changes only the name and xSleep.
    static sqlite3_vfs layer = [] {
        underlying = sqlite3_vfs_find(nullptr);
        sqlite3_vfs copy = *underlying;
        copy.zName = "watching";
        copy.xSleep = sleepWatched;
        return copy;
    }();
    // Passing 1 makes this layer the default for connections opened afterwards; connections
    // already open keep the layer they had. Registering the same object again is allowed.
    sqlite3_vfs_register(&layer, 1);
}

WhileWaiting::WhileWaiting(std::function<void(int waited)> action) : m_action(std::move(action))
{
    // Only one WhileWaiting per thread is seen: a second replaces the first, and either destructor
    // clears the slot.
    current = this;
}

WhileWaiting::~WhileWaiting()
{
    current = nullptr;
}

void WhileWaiting::sleeping(int microseconds)
{
    // The sleeps add up from construction: sleeps of 1000, 2000 and 5000 µs call the action with
    // 1, 3 and 8.
    m_slept += microseconds;
    m_action(int(m_slept / 1000));
}

void remove(const QString &path)
{
    const QFileInfo info(path);
    // A symlink whose target is gone reports exists() as false; isSymLink still catches it, so the
    // link itself is removed. A missing path is left alone.
    if (info.isDir())
        QDir(path).removeRecursively();
    else if (info.exists() || info.isSymLink())
        QFile::remove(path);
}

namespace {

// Paths made unwritable, so that they can be given back.
QStringList &lockedPaths()
{
    static QStringList paths;
    return paths;
}

bool setImmutable(const QString &path, bool on)
{
#ifdef Q_OS_LINUX
    // A read-only descriptor is enough to read and change the inode flags, and it opens folders as
    // well as files.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Only the immutable bit changes; every other inode flag is written back as it was read.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
#else
    Q_UNUSED(path);
    Q_UNUSED(on);
    return false;
#endif
}

bool refusesWrites(const QString &path)
{
    if (QFileInfo(path).isDir()) {
        // A folder refuses writes when no file can be made in it; a probe that does open is
        // deleted along with the QTemporaryFile.
        QTemporaryFile probe(QDir(path).filePath(QStringLiteral("probe-XXXXXX")));
        return !probe.open();
    }
    QFile file(path);
    // Opening read-write does not truncate, so the test leaves the file's content alone.
    return !file.open(QIODevice::ReadWrite);
}

} // namespace

bool makeUnwritable(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // Folders keep their execute bits, so their entries can still be reached; only writing is
    // taken away.
    QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    if (info.isDir())
        readOnly |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // The path is recorded before anything changes, so makeWritableAgain restores it even when
    // this returns false.
    lockedPaths() << path;
    QFile::setPermissions(path, readOnly);
    if (refusesWrites(path))
        return true;
    // Reached when the permission bits did not bind, as for root. If the flag cannot be set
    // either, the second check returns false.
    setImmutable(path, true);
    return refusesWrites(path);
}

void makeWritableAgain()
{
    // The immutable flag is cleared first, because while it is set the permissions cannot be
    // changed either.
    for (const QString &path : lockedPaths()) {
        setImmutable(path, false);
        // This gives owner access only, not whatever permissions the path had before it was
        // locked.
        QFile::Permissions writable = QFile::ReadOwner | QFile::WriteOwner;
        if (QFileInfo(path).isDir())
            writable |= QFile::ExeOwner;
        QFile::setPermissions(path, writable);
    }
    lockedPaths().clear();
}

} // namespace SqlFile

/*
 * Holds the process-wide test state behind TestSupport: a static list of message texts fed through
 * the MsgBox sink, the set clock reached through Clock, store paths under Qt's test folders, and
 * switches for the home folder and the time zone. init installs record as the sink. WhileBoxIsUp
 * swaps in a sink that records and then acts, and puts record back when it ends. runAfresh starts
 * this same executable again as a child process with extra environment variables.
 */
#include "support/testsupport.h"

#include "support/sqlfile.h"
#include "toolkit/clock.h"
#include "toolkit/msgbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <ctime>
#include <utility>

namespace TestSupport {

QStringList &messages()
{
    static QStringList list;
    return list;
}

void clearMessages()
{
    messages().clear();
}

QStringList takeMessages()
{
    // std::exchange hands back the whole list and leaves an empty one in its place: two recorded
    // texts come back, and messages() is empty afterwards.
    return std::exchange(messages(), QStringList());
}

namespace {
void record(const QString &text)
{
    messages().append(text);
}
} // namespace

WhileBoxIsUp::WhileBoxIsUp(std::function<void(const QString &)> action)
{
    // The action is moved into the sink. Recording comes first, so the text is already in
    // messages() when the action runs.
    setMsgBoxSink([action = std::move(action)](const QString &text) {
        record(text);
        action(text);
    });
}

WhileBoxIsUp::~WhileBoxIsUp()
{
    // This goes back to the plain recording sink, not to whichever sink was set before.
    setMsgBoxSink(record);
}

QString preferencesFolder(const QString &identifier)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(identifier);
}

QString preferencesFile(const QString &identifier)
{
    return QDir(preferencesFolder(identifier)).filePath(identifier + QStringLiteral(".preferences"));
}

void removeStore(const QString &identifier)
{
    // Write access comes back first; a folder left unwritable would keep its contents from being
    // removed.
    SqlFile::makeWritableAgain();
    SqlFile::remove(preferencesFolder(identifier));
}

void init(Home home)
{
    // Qt's test folders lie under the home folder, which tests running at
    // the same time would share: each test process gets a home of its own.
    if (home == Home::OwnFolder) {
        // A static, so the folder lives until the process ends and a second init reuses it; the
        // child processes of runAfresh inherit this HOME.
        static QTemporaryDir own;
        qputenv("HOME", own.path().toLocal8Bit());
    }
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setMsgBoxSink(record);
    setNow(2026, 12, 12, 10, 0, 0);
}

bool runAfresh(const QHash<QString, QString> &variables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        environment.insert(it.key(), it.value());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QCoreApplication::applicationFilePath(), {});
    // Waits up to 240000 ms, four minutes; a timeout, a crash or a non-zero exit code each count
    // as failure.
    return program.waitForFinished(240000) && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
}

void setNow(const QDateTime &now)
{
    Clock::set(now);
}

void setNow(int year, int month, int day, int hour, int minute, int second, int msec)
{
    Clock::set(QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec)));
}

} // namespace TestSupport

namespace TestSupport {

void advance(qint64 msecs)
{
    Clock::advance(msecs);
}

} // namespace TestSupport

namespace TestSupport {

ScopedTimeZone::ScopedTimeZone(const QByteArray &zone)
    : m_before(qgetenv("TZ")), m_wasSet(qEnvironmentVariableIsSet("TZ"))
{
    qputenv("TZ", zone);
    // tzset makes the C library read TZ again at once, so local-time conversions follow the new
    // zone.
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    // A TZ that was unset is unset again rather than set empty, because the C library reads an
    // empty TZ as UTC.
    if (m_wasSet)
        qputenv("TZ", m_before);
    else
        qunsetenv("TZ");
    tzset();
}

} // namespace TestSupport

// Start-up time of the real program, from its launch to both of its windows
// shown, next to a minimal Qt program that shows two empty windows; and the
// program's resident memory once it has ticked.
//
// Both run under Xvfb rather than the offscreen platform: a real X server
// lets this harness see from outside when a window is shown (mapped, as
// xdotool's --onlyvisible sees it), where offscreen would need a hook inside
// the program.
#include "benchsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <xcb/xcb.h>

using namespace BenchSupport;

namespace {

constexpr int runs = 15;
constexpr int memoryRuns = 5;
constexpr double targetRatio = 1.5;
constexpr double targetMb = 80;
constexpr int showTimeoutMs = 15000;
// Two ticks of the Producer window's one-second clock.
constexpr int tickWaitMs = 2500;
const QSet<QString> titles{QStringLiteral("Producer Window"), QStringLiteral("Presenter Window")};

// A virtual X server, and a connection to it that watches top-level
// windows being mapped.
class Display
{
public:
    ~Display();
    bool start(QString *error);
    QString name() const { return m_name; }
    // Waits until windows of the process with both titles are mapped.
    bool waitForShown(qint64 pid, int timeoutMs);

private:
    xcb_atom_t atom(const char *name);
    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type);

    QProcess m_server;
    QString m_name;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_netWmName = 0;
    xcb_atom_t m_utf8 = 0;
    xcb_atom_t m_netWmPid = 0;
};

Display::~Display()
{
    if (m_connection)
        xcb_disconnect(m_connection);
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
}

bool Display::start(QString *error)
{
    // Xvfb picks a free display and writes its number to the given
    // descriptor.
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_server.waitForStarted(5000)) {
        *error = QStringLiteral("Xvfb does not start: ") + m_server.errorString();
        return false;
    }
    const QDeadlineTimer deadline(10000);
    while (!m_server.canReadLine() && !deadline.hasExpired())
        m_server.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1)));
    if (!m_server.canReadLine()) {
        *error = QStringLiteral("Xvfb names no display");
        return false;
    }
    m_name = QStringLiteral(":") + QString::fromLatin1(m_server.readLine()).trimmed();

    m_connection = xcb_connect(m_name.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(m_connection)) {
        *error = QStringLiteral("no connection to the X server ") + m_name;
        return false;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    m_netWmName = atom("_NET_WM_NAME");
    m_utf8 = atom("UTF8_STRING");
    m_netWmPid = atom("_NET_WM_PID");
    return true;
}

xcb_atom_t Display::atom(const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

QByteArray Display::property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(m_connection, 0, window, name, type, 0, 256);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection, cookie, nullptr);
    QByteArray value;
    if (reply) {
        value =
            QByteArray(static_cast<const char *>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
        std::free(reply);
    }
    return value;
}

bool Display::waitForShown(qint64 pid, int timeoutMs)
{
    QSet<QString> shown;
    const QDeadlineTimer deadline(timeoutMs);
    const int fd = xcb_get_file_descriptor(m_connection);
    for (;;) {
        // Replies to the property requests queue further events; take them
        // all before waiting on the socket again.
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
                const QByteArray owner = property(window, m_netWmPid, XCB_ATOM_CARDINAL);
                quint32 ownerPid = 0;
                if (owner.size() == sizeof ownerPid)
                    std::memcpy(&ownerPid, owner.constData(), sizeof ownerPid);
                if (ownerPid == pid)
                    shown.insert(QString::fromUtf8(property(window, m_netWmName, m_utf8)));
            }
            std::free(event);
        }
        if (shown.contains(titles))
            return true;
        const qint64 left = deadline.remainingTime();
        if (left <= 0 || xcb_connection_has_error(m_connection))
            return false;
        pollfd waiting{fd, POLLIN, 0};
        poll(&waiting, 1, int(left));
    }
}

// The resident set of a process, in MB; 0 when it can't be read.
double residentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

struct Run
{
    double startupMs = 0;
    double residentMb = 0;
};

// Launches the program with a data folder of its own, waits until both
// windows are shown, reads its memory after two ticks when asked, and ends
// it. Negative start-up time: the windows never showed.
Run launch(const QString &program, const QProcessEnvironment &base, Display &display, bool readMemory)
{
    QTemporaryDir dataHome;
    QProcessEnvironment environment = base;
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    Run run;
    const double start = wallMs();
    process.start(program, {});
    const bool shown = process.waitForStarted(5000) && display.waitForShown(process.processId(), showTimeoutMs);
    run.startupMs = shown ? wallMs() - start : -1;
    if (shown && readMemory) {
        QThread::msleep(tickWaitMs);
        run.residentMb = residentMb(process.processId());
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    // The program and its yardstick inherit them.
    useTestFonts();
    QCoreApplication application(argc, argv);
    const QString tavolin = QStringLiteral(TAVOLIN_BINARY);
    const QString minimal = QStringLiteral(MINIMAL_BINARY);

    Display display;
    QString error;
    if (!display.start(&error))
        return cannotMeasure(error);
    QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

    // One unrecorded start of each, so that both find the libraries and
    // font caches warm.
    for (const QString &program : {tavolin, minimal}) {
        if (launch(program, environment, display, false).startupMs < 0)
            return cannotMeasure(program + QStringLiteral(" shows no two windows"));
    }

    std::vector<double> tavolinMs;
    std::vector<double> minimalMs;
    std::vector<double> tavolinMb;
    // In turn, so that both see the same machine load.
    for (int i = 0; i < runs; ++i) {
        const Run run = launch(tavolin, environment, display, i < memoryRuns);
        const Run yardstick = launch(minimal, environment, display, false);
        if (run.startupMs < 0 || yardstick.startupMs < 0)
            return cannotMeasure(QStringLiteral("a start showed no two windows"));
        if (i < memoryRuns && run.residentMb <= 0)
            return cannotMeasure(QStringLiteral("the program's resident memory can't be read"));
        tavolinMs.push_back(run.startupMs);
        minimalMs.push_back(yardstick.startupMs);
        if (i < memoryRuns)
            tavolinMb.push_back(run.residentMb);
    }

    Figure startup;
    startup.name = QStringLiteral("start-up to both windows shown");
    startup.unit = QStringLiteral("ms");
    startup.median = median(tavolinMs);
    startup.reference = median(minimalMs);
    startup.hasReference = true;
    startup.target = targetRatio;
    Figure memory;
    memory.name = QStringLiteral("resident memory after two ticks");
    memory.unit = QStringLiteral("MB");
    memory.median = median(tavolinMb);
    memory.target = targetMb;
    const bool startupMet = report(startup);
    const bool memoryMet = report(memory);
    return startupMet && memoryMet ? 0 : 1;
}

/*
 * Runs an Xvfb display, and openbox as window manager when asked, as child processes tied to the
 * test process's life, and drives X command-line tools against it. start reads the display number
 * Xvfb prints and builds m_env, the environment that later tool runs and the program under test
 * use. run, geometryOf, windowState, screenshot and click each start a tool with m_env and parse
 * what it prints. ready tells whether the display and any manager are up; stop, also called by the
 * destructor, ends the manager and then Xvfb.
 */
#include "support/virtualdisplay.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QStandardPaths>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace {

// Long enough for a busy machine; a tool that takes longer has hung.
constexpr int toolMsecs = 15000;

} // namespace

VirtualDisplay::~VirtualDisplay()
{
    stop();
}

QString VirtualDisplay::missing(bool windowManager)
{
    // import takes the screenshots. The three added below are needed only with a window manager:
    // openbox itself, wmctrl for ready() and xprop for windowState().
    QStringList tools{QStringLiteral("Xvfb"), QStringLiteral("xdotool"), QStringLiteral("xwininfo"),
                      QStringLiteral("import")};
    if (windowManager)
        tools << QStringLiteral("openbox") << QStringLiteral("wmctrl") << QStringLiteral("xprop");
    QStringList lacking;
    for (const QString &tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            lacking << tool;
    }
    // An unset variable reads as empty and so counts as missing.
    if (program().isEmpty())
        lacking << QStringLiteral("TAVOLIN_BINARY, the program's path");
    // For example, "xdotool, wmctrl" when those two are not on PATH.
    return lacking.join(QStringLiteral(", "));
}

QString VirtualDisplay::program()
{
    return qEnvironmentVariable("TAVOLIN_BINARY");
}

void VirtualDisplay::endsWithTheTest(QProcess &process)
{
#ifdef Q_OS_LINUX
    // The modifier runs in the child between fork and exec; PR_SET_PDEATHSIG has the kernel send
    // it SIGKILL when the thread that started it dies.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
#else
    Q_UNUSED(process);
#endif
}

QString VirtualDisplay::start(const QSize &screen, bool windowManager)
{
    // Xvfb picks a free display and writes its number to the given
    // descriptor. Without -noreset it resets whenever its last client
    // leaves, as each tool does while the program starts, and a program
    // connecting during a reset is turned away.
    m_xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    endsWithTheTest(m_xvfb);
    m_xvfb.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp"), QStringLiteral("-noreset")});
    // A process that fails to start never reaches the number-reading below.
    if (!m_xvfb.waitForStarted(toolMsecs))
        return QStringLiteral("Xvfb did not start");
    const QDeadlineTimer deadline(toolMsecs);
    // Polls in 100 ms steps until a whole line, the display number, has arrived or the 15 s
    // deadline passes.
    while (!m_xvfb.canReadLine() && !deadline.hasExpired())
        m_xvfb.waitForReadyRead(100);
    if (!m_xvfb.canReadLine())
        return QStringLiteral("Xvfb named no display");
    // A printed "99" becomes the display name ":99".
    m_name = QStringLiteral(":") + QString::fromLatin1(m_xvfb.readLine()).trimmed();
    // Starts from the test's own environment and overrides the display, the Qt platform (xcb
    // instead of offscreen) and the locale.
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("DISPLAY"), m_name);
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // A display of its own has no session bus. Without an address D-Bus
    // would try to start one for the display, and leaks memory in trying,
    // which the sanitizers' leak check counts against the program.
    m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/session-bus"));
    // Without a window manager, the display is usable once its number is read.
    if (!windowManager)
        return QString();

    m_windowManager.setProcessEnvironment(m_env);
    // openbox's errors reach the test's output; its standard output is discarded.
    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    endsWithTheTest(m_windowManager);
    // --sm-disable keeps openbox from looking for a session manager.
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager.waitForStarted(toolMsecs))
        return QStringLiteral("openbox did not start");
    // Returns as soon as openbox's process has started, which may be before it manages the screen;
    // ready() tells when it does.
    return QString();
}

bool VirtualDisplay::ready() const
{
    // With no manager process running, only Xvfb's state counts; this also applies when a manager
    // was asked for but has since exited.
    if (m_windowManager.state() == QProcess::NotRunning)
        return m_xvfb.state() == QProcess::Running;
    // A window manager answers once it manages the screen.
    return run(QStringLiteral("wmctrl"), {QStringLiteral("-m")}).contains(QLatin1String("Name:"));
}

void VirtualDisplay::stop()
{
    // The manager goes first, while its display is still there.
    for (QProcess *process : {&m_windowManager, &m_xvfb}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        // terminate sends SIGTERM; a process still running after 5 s is killed and given another 5
        // s.
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished(5000);
    }
}

QString VirtualDisplay::run(const QString &program, const QStringList &args) const
{
    QProcess p;
    p.setProcessEnvironment(m_env);
    p.start(program, args);
    // A tool that runs past 15 s gives an empty string, which the callers read as no answer.
    if (!p.waitForFinished(toolMsecs))
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

QRect VirtualDisplay::geometryOf(const QString &title) const
{
    const QString out = run(QStringLiteral("xwininfo"), {QStringLiteral("-name"), title});
    // xwininfo prints IsViewable only for a mapped window; an unmapped or unknown title gives a
    // null QRect.
    if (!out.contains(QLatin1String("IsViewable")))
        return QRect();
    // Statics, so each pattern is compiled only once; X and Y may be negative for a window partly
    // off screen.
    static const QRegularExpression x(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)"));
    static const QRegularExpression y(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)"));
    static const QRegularExpression width(QStringLiteral("Width:\\s+(\\d+)"));
    static const QRegularExpression height(QStringLiteral("Height:\\s+(\\d+)"));
    const auto mx = x.match(out);
    const auto my = y.match(out);
    const auto mw = width.match(out);
    const auto mh = height.match(out);
    if (!mx.hasMatch() || !my.hasMatch() || !mw.hasMatch() || !mh.hasMatch())
        return QRect();
    return QRect(mx.captured(1).toInt(), my.captured(1).toInt(), mw.captured(1).toInt(), mh.captured(1).toInt());
}

QStringList VirtualDisplay::windowState(const QString &title) const
{
    // The property's own name is printed before its atoms but has no trailing underscore, so the
    // pattern skips it; a window without the property gives an empty list.
    const QString out = run(QStringLiteral("xprop"), {QStringLiteral("-name"), title, QStringLiteral("_NET_WM_STATE")});
    static const QRegularExpression atom(QStringLiteral("_NET_WM_STATE_\\w+"));
    QStringList atoms;
    for (auto it = atom.globalMatch(out); it.hasNext();)
        atoms << it.next().captured(0);
    return atoms;
}

QImage VirtualDisplay::screenshot() const
{
    QProcess p;
    p.setProcessEnvironment(m_env);
    // "-window root" with "png:-" writes a PNG of the whole screen to standard output.
    p.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    if (!p.waitForFinished(toolMsecs))
        return QImage();
    // The result is converted to RGB32, one fixed format for reading pixels; output that is not a
    // PNG gives a null image.
    return QImage::fromData(p.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

void VirtualDisplay::click(int x, int y) const
{
    // Moves the pointer to the screen point and clicks button 1; what xdotool prints is dropped.
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                                    QStringLiteral("click"), QStringLiteral("1")});
}

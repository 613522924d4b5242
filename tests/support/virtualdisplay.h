#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QStringList>

// A virtual X display of its own for the tests that run the real program,
// with a window manager when a test asks for one, and X's own tools to act
// on it and look at it.
class VirtualDisplay
{
public:
    VirtualDisplay() = default;
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // What a test that runs the program here needs and lacks: X's tools,
    // the window manager's when it asks for one, and the program itself.
    // Empty when all is there.
    static QString missing(bool windowManager);
    // The program the tests run.
    static QString program();
    // Makes a process, started afterwards, end with the test's process,
    // however that ends: a test that its watchdog or a crash ends leaves no
    // display, window manager or program behind.
    static void endsWithTheTest(QProcess &process);

    // Starts the display and, when asked, the window manager. Empty when
    // both started, otherwise what went wrong.
    QString start(const QSize &screen, bool windowManager);
    // The display, and the window manager when there is one, answer.
    bool ready() const;
    void stop();

    // What a program needs to show on this display.
    QProcessEnvironment environment() const { return m_env; }
    QString name() const { return m_name; }

    // Runs one of X's tools on the display and gives what it printed.
    QString run(const QString &program, const QStringList &args) const;

    // A window's content, without the manager's frame, in screen
    // coordinates; null when no window of that exact title is mapped.
    QRect geometryOf(const QString &title) const;
    // The window's _NET_WM_STATE atoms, as the window manager keeps them.
    QStringList windowState(const QString &title) const;
    QImage screenshot() const;
    void click(int x, int y) const;

private:
    QProcess m_xvfb;
    QProcess m_windowManager;
    QProcessEnvironment m_env;
    QString m_name;
};

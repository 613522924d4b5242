// The menu bar on a desktop with a window manager, as an operator uses it:
// a menu opened and left, the Presenter window clicked, the Producer window
// come back to, and the keyboard and the Edit items still with the message
// editor. Each row runs the program's windows in a child of this test on a
// virtual X display with openbox, driven by real input through X.
#include "app/MainMenuBar.h"
#include "app/Startup.h"
#include "display/ContainerView.h"
#include "producer/ContainerProducer.h"
#include "support/panelfixture.h"
#include "support/testsupport.h"
#include "support/virtualdisplay.h"
#include "windows/WindowPresenter.h"
#include "windows/WindowProducer.h"

#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTextEdit>
#include <QtTest>

namespace {

// The three ways the operator engages the menu bar before leaving the window; AltTapped opens no
// menu and only gives the bar the keyboard focus.
enum class Opening { Click, AltE, AltTapped };
// How the Producer window is made active again; NoSwitch never leaves it and clicks one of its
// displays instead.
enum class Return { TitleBar, EditTitle, AltTab, WindowList, NoSwitch };

// The text the message editor holds once the windows open; the selection, the copy and the cut are
// all compared with it.
const QString message = QStringLiteral("Your Message Goes Here");

// Start-up with its event loop turned only until the windows are open.
class StartupOnce : public Startup
{
protected:
    // Returning at once lets _Main return 0 with the windows still open; from then on the test's
    // own QTRY waits turn the events.
    int runEventLoop() override
    {
        QCoreApplication::processEvents();
        return 0;
    }
};

// True in the child run on the X display; anywhere else each row is handed to such a child by
// runOnDesktop.
bool onDesktop()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Real input, through the X server and the window manager.
void xdotool(const QStringList &args)
{
    // Blocks until xdotool exits and ignores its exit code, so a failed input shows only as a
    // later QTRY timeout.
    QProcess::execute(QStringLiteral("xdotool"), args);
}

void clickAt(const QPoint &global)
{
    xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

void clickOn(const QWidget *widget, const QRect &area)
{
    clickAt(widget->mapToGlobal(area.center()));
}

void press(const QString &keys)
{
    xdotool({QStringLiteral("key"), keys});
}

// Where the window manager's frame shows the window's title.
QPoint titleBar(const QWidget *window)
{
    // Halfway between the frame's top and the client area's top, at the frame's centre: a frame
    // top of 100 and a client top of 124 give y 112, inside the decoration.
    const QRect frame = window->frameGeometry();
    return QPoint(frame.center().x(), (frame.top() + window->geometry().top()) / 2);
}

bool enabled(const char *name)
{
    // The item is used without a null check, so the name must be one the menu bar has.
    return MainMenuBar::Instance()->FindItem(QLatin1String(name))->Enabled();
}

} // namespace

class TestDesktopMenus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_display.stop(); }
    // Each row starts the program's windows afresh.
    void cleanup() { PanelFixture::closeWindows(); }
    void menuLeftAndWindowsSwitched_data();
    void menuLeftAndWindowsSwitched();

private:
    // Runs the current row in a child of this program on the display.
    void runOnDesktop();

    VirtualDisplay m_display;
};

void TestDesktopMenus::initTestCase()
{
    TestSupport::init();
    // The child already runs on the display, so it starts no second one.
    if (onDesktop())
        return;
#if !defined(Q_OS_LINUX)
    QSKIP("The windows run in a virtual X display, with X's own tools, on Linux alone");
#endif
    const QString missing = VirtualDisplay::missing(true);
    // An empty text means the check found nothing wanting; any other text is reported as the
    // failure.
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    const QString failed = m_display.start(QSize(1600, 900), true);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY2(QTest::qWaitFor([this] { return m_display.ready(); }, 15000), "the window manager did not answer");
}

void TestDesktopMenus::runOnDesktop()
{
    QProcess child;
    child.setProcessEnvironment(m_display.environment());
    child.setProcessChannelMode(QProcess::MergedChannels);
    VirtualDisplay::endsWithTheTest(child);
    // The argument "function:tag" makes QtTest in the child run just this function with just this
    // data row, the one the parent is at.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("%1:%2").arg(QLatin1String(QTest::currentTestFunction()),
                                             QLatin1String(QTest::currentDataTag()))});
    QVERIFY(child.waitForStarted(15000));
    // Up to two minutes for the whole row; the child's merged output goes into the failure
    // message.
    const bool finished = child.waitForFinished(120000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    QVERIFY2(finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(QStringLiteral("the row failed on the desktop:\n") + output));
}

void TestDesktopMenus::menuLeftAndWindowsSwitched_data()
{
    // The enums travel as ints and are cast back after QFETCH.
    QTest::addColumn<int>("opening");
    QTest::addColumn<int>("back");
    QTest::newRow("click on Edit, Escape; back by the title bar") << int(Opening::Click) << int(Return::TitleBar);
    QTest::newRow("Alt+E, Escape; back by the title bar") << int(Opening::AltE) << int(Return::TitleBar);
    QTest::newRow("Alt+E, Escape; back by a click on Edit") << int(Opening::AltE) << int(Return::EditTitle);
    QTest::newRow("click on Edit, Escape; back by Alt+Tab") << int(Opening::Click) << int(Return::AltTab);
    QTest::newRow("Alt+E, Escape; back by the window list") << int(Opening::AltE) << int(Return::WindowList);
    QTest::newRow("Alt tapped; back by the title bar") << int(Opening::AltTapped) << int(Return::TitleBar);
    QTest::newRow("Alt+E, Escape; a click on the display") << int(Opening::AltE) << int(Return::NoSwitch);
}

void TestDesktopMenus::menuLeftAndWindowsSwitched()
{
    if (!onDesktop()) {
        runOnDesktop();
        return;
    }
    QFETCH(int, opening);
    QFETCH(int, back);

    StartupOnce startup;
    // Returns once StartupOnce has turned the event loop a single time.
    QCOMPARE(startup._Main(), 0);
    WindowProducer *producer = WindowProducer::Instance();
    WindowPresenter *presenter = WindowPresenter::Instance();
    QVERIFY(QTest::qWaitForWindowExposed(producer));
    QVERIFY(QTest::qWaitForWindowExposed(presenter));
    // Side by side, so that a click on one never lands on the other.
    producer->move(500, 100);
    presenter->move(0, 100);
    // The check passes only once the frames no longer overlap and the window manager has drawn a
    // frame above the client area, which titleBar needs for its click.
    QTRY_VERIFY(!producer->frameGeometry().intersects(presenter->frameGeometry()) &&
                producer->frameGeometry().top() < producer->geometry().top());

    QTextEdit *editor = producer->ContainerProducer1()->TextAreaMessage();
    QMenuBar *bar = producer->menuBar();
    QMenu *edit = bar->findChild<QMenu *>(QStringLiteral("EditMenu"));
    QVERIFY(edit);
    // Measured once, in the bar's coordinates; clickOn maps it to the screen for each later click
    // on Edit.
    const QRect editTitle = bar->actionGeometry(edit->menuAction());
    // Gives an item's rectangle inside the open Edit menu, in the menu's coordinates, as clickOn
    // expects.
    const auto itemAt = [edit](const char *name) {
        return edit->actionGeometry(MainMenuBar::Instance()->FindItem(QLatin1String(name))->action());
    };

    // The operator selects the message.
    clickOn(editor, editor->rect());
    QTRY_COMPARE(QApplication::activeWindow(), producer);
    QTRY_COMPARE(QApplication::focusWidget(), editor);
    press(QStringLiteral("ctrl+a"));
    QTRY_COMPARE(editor->textCursor().selectedText(), message);
    // A different text on the clipboard, so that a later match with message proves that a copy or
    // cut wrote it.
    QApplication::clipboard()->setText(QStringLiteral("on the clipboard before"));

    // Opens a menu and changes their mind.
    switch (Opening(opening)) {
    case Opening::Click:
        clickOn(bar, editTitle);
        break;
    case Opening::AltE:
        press(QStringLiteral("alt+e"));
        break;
    case Opening::AltTapped:
        press(QStringLiteral("alt"));
        // Alt alone opens no menu, so the Escape step below is skipped for this row.
        QTRY_VERIFY(bar->hasFocus());
        break;
    }
    // Escape closes the menu without choosing an item; the next steps check that this leaves the
    // editor's focus and selection intact.
    if (Opening(opening) != Opening::AltTapped) {
        QTRY_VERIFY(edit->isVisible());
        press(QStringLiteral("Escape"));
        QTRY_VERIFY(!edit->isVisible());
    }

    // Glances at the Presenter window and comes back.
    if (Return(back) == Return::NoSwitch) {
        const ContainerProducer *panel = producer->ContainerProducer1();
        // Clicks whichever display panel currently shows, a non-text control in the same window,
        // so the window stays active.
        ContainerView *display =
            PanelFixture::mirrorInPlace(*panel) ? panel->ContainerView1() : panel->ContainerPreview();
        clickOn(display, display->rect());
    } else {
        clickOn(presenter, presenter->rect());
        QTRY_COMPARE(QApplication::activeWindow(), presenter);
    }
    switch (Return(back)) {
    case Return::TitleBar:
        clickAt(titleBar(producer));
        break;
    case Return::EditTitle:
        // In the inactive Producer window this click must both activate it and open the menu, with
        // Cut and Copy still following the editor.
        clickOn(bar, editTitle);
        QTRY_VERIFY(edit->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), producer);
        QVERIFY(enabled("EditCut"));
        QVERIFY(enabled("EditCopy"));
        clickOn(edit, itemAt("EditCopy"));
        QTRY_VERIFY(!edit->isVisible());
        QTRY_COMPARE(QApplication::clipboard()->text(), message);
        // Reset so that the ctrl+c check further down proves the keyboard copy on its own.
        QApplication::clipboard()->setText(QStringLiteral("on the clipboard before"));
        break;
    case Return::AltTab:
        press(QStringLiteral("alt+Tab"));
        break;
    case Return::WindowList:
        QProcess::execute(QStringLiteral("wmctrl"),
                          {QStringLiteral("-F"), QStringLiteral("-a"), producer->windowTitle()});
        break;
    case Return::NoSwitch:
        break;
    }
    // Every row, NoSwitch included, must end with the Producer window active.
    QTRY_COMPARE(QApplication::activeWindow(), producer);

    // The keyboard and the Edit items are with the editor again.
    QTRY_COMPARE(QApplication::focusWidget(), editor);
    // Leaving and coming back must not have cleared the selection made with ctrl+a.
    QCOMPARE(editor->textCursor().selectedText(), message);
    press(QStringLiteral("ctrl+c"));
    QTRY_COMPARE(QApplication::clipboard()->text(), message);

    clickOn(bar, editTitle);
    QTRY_VERIFY(edit->isVisible());
    QVERIFY(enabled("EditCut"));
    QVERIFY(enabled("EditCopy"));
    QApplication::clipboard()->setText(QStringLiteral("on the clipboard before the cut"));
    clickOn(edit, itemAt("EditCut"));
    QTRY_VERIFY(!edit->isVisible());
    // The whole text was selected, so Cut leaves the editor empty.
    QTRY_COMPARE(editor->toPlainText(), QString());
    QCOMPARE(QApplication::clipboard()->text(), message);

    // A plain key typed through X must reach the editor, proving it still has the keyboard after
    // the menu item was used.
    press(QStringLiteral("q"));
    QTRY_COMPARE(editor->toPlainText(), QStringLiteral("q"));
    QCOMPARE(QApplication::focusWidget(), editor);
}

// The same binary is run as the child, with the "function:tag" argument that picks the row.
QTEST_MAIN(TestDesktopMenus)
#include "tst_desktopmenus.moc"

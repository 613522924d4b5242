// Starts the real program on a virtual X display with a window manager, and
// maximises, makes full screen and restores the Presenter window as a
// user's window manager does.
#include "support/pixels.h"
#include "support/testsupport.h"
#include "support/virtualdisplay.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString presenterTitle = QStringLiteral("Presenter Window");
const QString producerTitle = QStringLiteral("Producer Window");
const QStringList maximized{QStringLiteral("_NET_WM_STATE_MAXIMIZED_VERT"),
                            QStringLiteral("_NET_WM_STATE_MAXIMIZED_HORZ")};
const QString fullScreen = QStringLiteral("_NET_WM_STATE_FULLSCREEN");
// The manager gives a window its new state a few milliseconds before its new
// size, and a paint may fall in between: each case starts the program anew
// so many times.
constexpr int freshStarts = 3;

// The mirror's place in the producer panel, and the panel's back colour
// around the part the mirror draws.
const QRect mirrorInPanel(308, 20, 472, 345);
const QRgb panelGrey = qRgb(0xD5, 0xD5, 0xD5);

QRect scaled(const QRect &r, int scale)
{
    return QRect(r.topLeft() * scale, r.size() * scale);
}

// Whether every pixel inside the area is black, blue or a blend of the two.
bool onlyBlueAndBlack(const QImage &image, const QRect &area)
{
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (qRed(pixel) != 0 || qGreen(pixel) != 0)
                return false;
        }
    }
    return !r.isEmpty();
}

// Runs of columns inside the area that hold ink: one per character where
// characters stand apart, as a clock's do.
int inkColumnRuns(const QImage &image, const QRect &area, QRgb background)
{
    const QRect r = area & image.rect();
    int runs = 0;
    bool inRun = false;
    for (int x = r.left(); x <= r.right(); ++x) {
        bool ink = false;
        for (int y = r.top(); y <= r.bottom() && !ink; ++y)
            ink = image.pixel(x, y) != (background | 0xff000000u);
        runs += ink && !inRun ? 1 : 0;
        inRun = ink;
    }
    return runs;
}

} // namespace

class TestWindowManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void maximizeAndRestore_data();
    void maximizeAndRestore();
    void fullScreenAndBack_data();
    void fullScreenAndBack();

private:
    void maximize(bool on);
    void setFullScreen(bool on);
    void activate(const QString &title);
    QString startProgram(const QSize &screen, int scale, QTemporaryDir &dataHome);
    void stopProgram();
    // Empty when the window shows the whole display in the screenshot: the
    // clock with so many characters, and the message. Otherwise what is
    // missing.
    QString wholeDisplay(const QImage &shot, const QRect &window, int clockCharacters) const;

    VirtualDisplay m_display;
    QProcess m_program;
};

void TestWindowManager::initTestCase()
{
    TestSupport::init();
#if !defined(Q_OS_LINUX)
    QSKIP("The program runs in a virtual X display, with X's own tools, on Linux alone");
#endif
    const QString missing = VirtualDisplay::missing(true);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

void TestWindowManager::cleanup()
{
    stopProgram();
}

void TestWindowManager::stopProgram()
{
    m_program.terminate();
    if (!m_program.waitForFinished(10000))
        m_program.kill();
    m_program.waitForFinished(5000);
    m_display.stop();
}

QString TestWindowManager::startProgram(const QSize &screen, int scale, QTemporaryDir &dataHome)
{
    const QString failed = m_display.start(screen, true);
    if (!failed.isEmpty())
        return failed;
    if (!QTest::qWaitFor([this] { return m_display.ready(); }, 15000))
        return QStringLiteral("the window manager did not answer");
    if (!dataHome.isValid())
        return QStringLiteral("no preferences folder");
    QProcessEnvironment env = m_display.environment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    // No scale factor unless asked, as users run it: with one, even 1, a
    // paint between the manager's new state and its new size never showed
    // here.
    if (scale != 1)
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    else
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::ForwardedChannels);
    VirtualDisplay::endsWithTheTest(m_program);
    m_program.start(VirtualDisplay::program(), {});
    if (!m_program.waitForStarted(5000))
        return QStringLiteral("the program did not start");
    return QString();
}

void TestWindowManager::maximize(bool on)
{
    m_display.run(QStringLiteral("wmctrl"),
                  {QStringLiteral("-F"), QStringLiteral("-r"), presenterTitle, QStringLiteral("-b"),
                   QStringLiteral("%1,maximized_vert,maximized_horz").arg(on ? "add" : "remove")});
}

void TestWindowManager::setFullScreen(bool on)
{
    m_display.run(QStringLiteral("wmctrl"),
                  {QStringLiteral("-F"), QStringLiteral("-r"), presenterTitle, QStringLiteral("-b"),
                   QStringLiteral("%1,fullscreen").arg(on ? "add" : "remove")});
}

void TestWindowManager::activate(const QString &title)
{
    m_display.run(QStringLiteral("wmctrl"), {QStringLiteral("-F"), QStringLiteral("-a"), title});
}

QString TestWindowManager::wholeDisplay(const QImage &shot, const QRect &window, int clockCharacters) const
{
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const QRect upper(window.left(), window.top(), window.width(), window.height() / 2);
    const QRect lower(window.left(), upper.bottom() + 1, window.width(), window.height() - upper.height());
    const QRect clock = Pixels::inkBounds(shot, upper, black);
    const QRect message = Pixels::inkBounds(shot, lower, black);
    QStringList missing;
    if (clock.height() < window.height() / 5 || Pixels::count(shot, upper, blue) == 0)
        missing << QStringLiteral("the clock");
    else if (inkColumnRuns(shot, upper, black) != clockCharacters)
        missing << QStringLiteral("%1 of the clock's %2 characters")
                       .arg(clockCharacters - inkColumnRuns(shot, upper, black))
                       .arg(clockCharacters);
    // The message, "Your Message Goes Here", reaches across the window.
    if (message.width() < window.width() * 3 / 4 || message.height() < window.height() / 20 ||
        Pixels::count(shot, lower, white) == 0)
        missing << QStringLiteral("the message");
    if (!(clock | message).isEmpty() && !window.adjusted(1, 1, -1, -1).contains(clock | message))
        missing << QStringLiteral("a margin");
    return missing.join(QStringLiteral(", "));
}

void TestWindowManager::maximizeAndRestore_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("scale");
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 1;
    // Sizes in the program are logical pixels, half the screen's.
    QTest::newRow("3840 x 2160, scaled by 2") << QSize(3840, 2160) << 2;
}

void TestWindowManager::maximizeAndRestore()
{
    QFETCH(QSize, screen);
    QFETCH(int, scale);
    QTemporaryDir dataHome;
    const QString failed = startProgram(screen, scale, dataHome);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));

    QRect normal;
    QTRY_VERIFY_WITH_TIMEOUT(!(normal = m_display.geometryOf(presenterTitle)).isNull(), 15000);
    QCOMPARE(normal.size(), QSize(472, 344) * scale);
    QTRY_VERIFY_WITH_TIMEOUT(!m_display.geometryOf(producerTitle).isNull(), 15000);

    // The user maximises it, and the window manager holds it maximised,
    // whole on the screen, wider and taller than before.
    maximize(true);
    QRect held;
    QTRY_VERIFY_WITH_TIMEOUT((held = m_display.geometryOf(presenterTitle)).width() == screen.width(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_display.windowState(presenterTitle), maximized, 10000);
    QVERIFY2(
        QRect(QPoint(0, 0), screen).contains(held),
        qPrintable(
            QStringLiteral("held at %1,%2 %3x%4").arg(held.x()).arg(held.y()).arg(held.width()).arg(held.height())));
    QVERIFY(held.height() > screen.height() * 9 / 10);

    // The display follows the window's size: the clock, in its blue, fills
    // the upper half, and it and the message stand clear of the edges.
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb black = qRgb(0, 0, 0);
    const QRect upper(held.left(), held.top(), held.width(), held.height() / 2);
    const QRect lower(held.left(), upper.bottom() + 1, held.width(), held.height() - upper.height());
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT(
        (shot = m_display.screenshot(),
         Pixels::count(shot, held, blue) > 0 && Pixels::inkBounds(shot, upper, black).height() > held.height() / 5),
        10000);
    const QRect clock = Pixels::inkBounds(shot, upper, black);
    QVERIFY(clock.left() > held.left() && clock.right() < held.right() && clock.top() > held.top());
    QVERIFY(Pixels::count(shot, lower, blue) == 0);
    const QRect message = Pixels::inkBounds(shot, lower, black);
    QVERIFY(!message.isEmpty());
    QVERIFY(message.left() > held.left() && message.right() < held.right() && message.bottom() < held.bottom());
    QCOMPARE(m_display.windowState(presenterTitle), maximized);
    QCOMPARE(m_display.geometryOf(presenterTitle), held);

    // The Producer window's mirror draws in the held window's proportions.
    activate(producerTitle);
    const double ratio = double(held.height()) / held.width();
    const auto mirrorBlock = [&] {
        const QRect producer = m_display.geometryOf(producerTitle);
        const QPoint content(producer.left(), producer.bottom() + 1 - 520 * scale);
        return Pixels::inkBounds(shot = m_display.screenshot(), scaled(mirrorInPanel, scale).translated(content),
                                 panelGrey);
    };
    QRect block;
    QTRY_VERIFY_WITH_TIMEOUT((block = mirrorBlock(), !block.isEmpty() &&
                                                         block.width() == mirrorInPanel.width() * scale &&
                                                         qAbs(block.height() - block.width() * ratio) <= 2 * scale),
                             10000);

    // Un-maximised, it has its earlier size and place again.
    maximize(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_display.geometryOf(presenterTitle), normal, 10000);
    QCOMPARE(m_display.windowState(presenterTitle), QStringList());
    QVERIFY(m_program.state() == QProcess::Running);
}

void TestWindowManager::fullScreenAndBack_data()
{
    QTest::addColumn<bool>("maximizedFirst");
    QTest::newRow("from a window") << false;
    QTest::newRow("from a maximised window") << true;
}

// The user makes the Presenter window full screen, as on a projector: every
// fresh start shows the whole display at the screen's size, and leaving
// full screen gives the window back its size and place.
void TestWindowManager::fullScreenAndBack()
{
    QFETCH(bool, maximizedFirst);
    const QSize screen(1920, 1080);
    const QRgb black = qRgb(0, 0, 0);
    QImage shot;
    for (int start = 0; start < freshStarts; ++start) {
        const QString where = QStringLiteral("start %1").arg(start + 1);
        QTemporaryDir dataHome;
        const QString failed = startProgram(screen, 1, dataHome);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QRect before;
        QTRY_VERIFY_WITH_TIMEOUT(!(before = m_display.geometryOf(presenterTitle)).isNull(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_display.geometryOf(producerTitle).isNull(), 15000);
        QStringList stateBefore;
        if (maximizedFirst) {
            maximize(true);
            QTRY_COMPARE_WITH_TIMEOUT(m_display.windowState(presenterTitle), maximized, 10000);
            QTRY_VERIFY_WITH_TIMEOUT((before = m_display.geometryOf(presenterTitle)).width() == screen.width(), 10000);
            stateBefore = maximized;
        }

        // The clock's characters, as the window shows them before, once it
        // is in front: nothing but the blue clock on black in its upper half.
        activate(presenterTitle);
        const QRect upper(before.topLeft(), QSize(before.width(), before.height() / 2));
        int characters = 0;
        QTRY_VERIFY_WITH_TIMEOUT(
            (shot = m_display.screenshot(),
             onlyBlueAndBlack(shot, upper) && (characters = inkColumnRuns(shot, upper, black)) >= 4),
            10000);

        // The operator works in the Producer window, in front of it; full
        // screen brings the Presenter window to the front, and the part the
        // Producer window hid is painted at once.
        activate(producerTitle);
        setFullScreen(true);
        QTRY_VERIFY_WITH_TIMEOUT(m_display.windowState(presenterTitle).contains(fullScreen), 10000);
        const QRect whole(QPoint(0, 0), screen);
        QTRY_COMPARE_WITH_TIMEOUT(m_display.geometryOf(presenterTitle), whole, 10000);
        // Until the paint after the new size has come. The tries are
        // counted, not the time: a busy machine, where a screenshot takes
        // long, has as many.
        QString missing;
        QTRY_VERIFY2_WITH_TIMEOUT((missing = wholeDisplay(m_display.screenshot(), whole, characters)).isEmpty(),
                                  qPrintable(QStringLiteral("%1: the display lacks %2").arg(where, missing)), 10000);

        setFullScreen(false);
        QTRY_COMPARE_WITH_TIMEOUT(m_display.geometryOf(presenterTitle), before, 10000);
        QCOMPARE(m_display.windowState(presenterTitle), stateBefore);
        QVERIFY2(m_program.state() == QProcess::Running, qPrintable(where));
        stopProgram();
    }
}

QTEST_MAIN(TestWindowManager)
#include "tst_windowmanager.moc"

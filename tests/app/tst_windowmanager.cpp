// Starts the real program on a virtual X display with a window manager, and
// maximises and restores the Presenter window as a user's window manager
// does.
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

// The mirror's place in the producer panel, and the panel's back colour
// around the part the mirror draws.
const QRect mirrorInPanel(308, 20, 472, 345);
const QRgb panelGrey = qRgb(0xD5, 0xD5, 0xD5);

QRect scaled(const QRect &r, int scale)
{
    return QRect(r.topLeft() * scale, r.size() * scale);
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

private:
    void maximize(bool on);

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
    m_program.terminate();
    if (!m_program.waitForFinished(10000))
        m_program.kill();
    m_program.waitForFinished(5000);
    m_display.stop();
}

void TestWindowManager::maximize(bool on)
{
    m_display.run(QStringLiteral("wmctrl"),
                  {QStringLiteral("-F"), QStringLiteral("-r"), presenterTitle, QStringLiteral("-b"),
                   QStringLiteral("%1,maximized_vert,maximized_horz").arg(on ? "add" : "remove")});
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
    const QString failed = m_display.start(screen, true);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QTRY_VERIFY_WITH_TIMEOUT(m_display.ready(), 15000);

    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());
    QProcessEnvironment env = m_display.environment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::ForwardedChannels);
    m_program.start(VirtualDisplay::program(), {});
    QVERIFY(m_program.waitForStarted(5000));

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
    m_display.run(QStringLiteral("wmctrl"), {QStringLiteral("-F"), QStringLiteral("-a"), producerTitle});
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

QTEST_MAIN(TestWindowManager)
#include "tst_windowmanager.moc"

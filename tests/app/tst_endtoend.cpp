// Starts the real program in a virtual X display, lets it tick, looks at
// what it shows, clicks Save, and ends it.
#include "settings/ApplicationIdentifier.h"
#include "support/pixels.h"
#include "support/testsupport.h"
#include "support/virtualdisplay.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

const QString identifier = applicationIdentifier();

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { m_display.stop(); }
    void showsStoredSettingsAndSaves();

private:
    VirtualDisplay m_display;
};

void TestEndToEnd::initTestCase()
{
    TestSupport::init();
#if !defined(Q_OS_LINUX)
    QSKIP("The program runs in a virtual X display, with X's own tools, on Linux alone");
#endif
    const QString missing = VirtualDisplay::missing(false);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    const QString failed = m_display.start(QSize(1600, 1000), false);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QTRY_VERIFY_WITH_TIMEOUT(m_display.ready(), 15000);
}

void TestEndToEnd::showsStoredSettingsAndSaves()
{
    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());

    // A preferences file as an earlier run would have saved it.
    const QString folder = QDir(dataHome.path()).filePath(identifier);
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(identifier + QStringLiteral(".preferences"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral(
            "CREATE TABLE tblPreferences(id integer PRIMARY KEY AUTOINCREMENT,key varchar,value varchar);")));
        const QList<QPair<QString, QString>> rows{{"COLORBACKGROUND", "Maroon"},
                                                  {"COLORTIME", "Yellow"},
                                                  {"DISPLAYINGCOUNTDOWN", "True"},
                                                  {"DISPLAYINGTIME", "False"},
                                                  // Hours, minutes and seconds: a new text every tick.
                                                  {"FORMAT", "3"},
                                                  {"MESSAGE", "Welcome"}};
        for (const auto &[key, value] : rows) {
            q.prepare(QStringLiteral("INSERT INTO tblPreferences (key,value) VALUES (?,?)"));
            q.addBindValue(key);
            q.addBindValue(value);
            QVERIFY(q.exec());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("seed"));

    // Qt's own arguments name the platform and the display; those that would
    // change what the windows show, and arguments of no meaning, change
    // nothing.
    QTemporaryDir styles;
    QVERIFY(styles.isValid());
    QFile green(styles.filePath(QStringLiteral("green.qss")));
    QVERIFY(green.open(QIODevice::WriteOnly));
    green.write("QWidget { background: rgb(0, 255, 0); }");
    green.close();
    QProcessEnvironment programEnv = m_display.environment();
    programEnv.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    programEnv.remove(QStringLiteral("DISPLAY"));
    programEnv.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess program;
    program.setProcessEnvironment(programEnv);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    VirtualDisplay::endsWithTheTest(program);
    program.start(VirtualDisplay::program(),
                  {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-display"), m_display.name(),
                   QStringLiteral("-reverse"), QStringLiteral("-qwindowtitle"), QStringLiteral("Hacked"),
                   QStringLiteral("-qwindowgeometry"), QStringLiteral("1200x900+0+0"), QStringLiteral("-style"),
                   QStringLiteral("windows"), QStringLiteral("-stylesheet"), green.fileName(),
                   QStringLiteral("--unused"), QStringLiteral("x")});
    QVERIFY(program.waitForStarted(5000));

    QRect presenter;
    QRect producer;
    QTRY_VERIFY_WITH_TIMEOUT(!(presenter = m_display.geometryOf(QStringLiteral("Presenter Window"))).isNull(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!(producer = m_display.geometryOf(QStringLiteral("Producer Window"))).isNull(), 15000);
    QCOMPARE(presenter.size(), QSize(472, 344));
    // The content and the menu bar above it.
    QCOMPARE(producer.width(), 800);
    QVERIFY(producer.height() > 520 && producer.height() < 600);

    // Let it tick: at its first tick the Presenter window copies the
    // restored mirror.
    const QRect p = presenter;
    const QColor maroon(128, 0, 0);
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT(
        (shot = m_display.screenshot(), !shot.isNull() && QColor(shot.pixel(p.left() + 2, p.top() + 2)) == maroon),
        10000);
    QVERIFY(program.state() == QProcess::Running);
    QCOMPARE(QColor(shot.pixel(p.right() - 2, p.bottom() - 2)), maroon);
    int yellow = 0;
    int white = 0;
    for (int y = p.top(); y <= p.bottom(); ++y) {
        for (int x = p.left(); x <= p.right(); ++x) {
            const QColor c(shot.pixel(x, y));
            const bool timeArea = y < p.top() + p.height() / 2;
            if (timeArea && c == QColor(255, 255, 0))
                ++yellow;
            if (!timeArea && c == QColor(255, 255, 255))
                ++white;
        }
    }
    QVERIFY2(yellow > 200, "the countdown is drawn in the stored time colour");
    QVERIFY2(white > 50, "the message is drawn in white");

    // The countdown runs: a later capture of the time area differs.
    const QRect timeArea(p.left(), p.top(), p.width(), p.height() / 2);
    QTRY_VERIFY_WITH_TIMEOUT(m_display.screenshot().copy(timeArea) != shot.copy(timeArea), 5000);

    // The producer panel fills the window's content at its bottom. Its
    // Preview box, 308, 480 in the panel, is laid out left to right: its
    // white box stands left of the caption.
    const int contentTop = producer.bottom() + 1 - 520;
    const QRect previewBox(producer.left() + 308, contentTop + 480, 100, 20);
    const QColor boxWhite(255, 255, 255);
    int leftWhite = 0;
    int rightWhite = 0;
    for (int y = previewBox.top(); y <= previewBox.bottom(); ++y) {
        for (int x = previewBox.left(); x <= previewBox.right(); ++x) {
            if (QColor(shot.pixel(x, y)) == boxWhite)
                ++(x < previewBox.left() + 20 ? leftWhite : rightWhite);
        }
    }
    QVERIFY2(leftWhite > 50 && rightWhite == 0,
             qPrintable(QStringLiteral("white left %1, right %2").arg(leftWhite).arg(rightWhite)));

    QCOMPARE(Pixels::count(shot, producer, qRgb(0, 255, 0)), 0);

    // Save: the button sits 602, 480 in the producer panel. The file is
    // read without a lock: a reader's lock keeps the Save from committing,
    // and one held a quarter of a second, on a busy machine, fails it.
    m_display.click(producer.left() + 602 + 40, contentTop + 480 + 10);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
            db.setDatabaseName(QUrl::fromLocalFile(file).toString() + QStringLiteral("?nolock=1"));
            int rows = 0;
            if (db.open()) {
                QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM tblPreferences"), db);
                rows = q.next() ? q.value(0).toInt() : 0;
            }
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("check"));
            return rows == 12;
        }(),
        10000);

    program.terminate();
    QVERIFY(program.waitForFinished(10000));
}

QTEST_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"

// Starts the real program in a virtual X display, lets it tick, looks at
// what it shows, clicks Save, and ends it.
#include "settings/ApplicationIdentifier.h"
#include "support/testsupport.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString identifier = applicationIdentifier();

QString run(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(10000))
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

struct WindowGeometry
{
    QRect rect;
    bool found = false;
};

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void showsStoredSettingsAndSaves();

private:
    WindowGeometry geometryOf(const QString &title);
    QImage screenshot();
    void click(int x, int y);

    QProcess m_xvfb;
    QString m_display;
    QProcessEnvironment m_env;
};

void TestEndToEnd::initTestCase()
{
    TestSupport::init();
#if !defined(Q_OS_LINUX)
    QSKIP("The program runs in a virtual X display, with X's own tools, on Linux alone");
#endif
    for (const char *tool : {"Xvfb", "xdotool", "import"})
        QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(), tool);
    QVERIFY2(!qEnvironmentVariableIsEmpty("TAVOLIN_BINARY"), "TAVOLIN_BINARY names the program");

    // Xvfb picks a free display and writes its number to the given descriptor.
    // Without -noreset it resets whenever its last client leaves, as each
    // xdotool call does while the program starts, and a program connecting
    // during a reset is turned away.
    m_xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    m_xvfb.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                  QStringLiteral("-noreset")});
    QVERIFY(m_xvfb.waitForStarted(5000));
    QTRY_VERIFY_WITH_TIMEOUT(m_xvfb.canReadLine(), 10000);
    m_display = QStringLiteral(":") + QString::fromLatin1(m_xvfb.readLine()).trimmed();
    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert(QStringLiteral("DISPLAY"), m_display);
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
}

void TestEndToEnd::cleanupTestCase()
{
    m_xvfb.terminate();
    m_xvfb.waitForFinished(5000);
}

WindowGeometry TestEndToEnd::geometryOf(const QString &title)
{
    WindowGeometry g;
    const QString out = run(QStringLiteral("xdotool"),
                            {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                             QStringLiteral("^%1$").arg(title), QStringLiteral("getwindowgeometry")},
                            m_env);
    static const QRegularExpression position(QStringLiteral("Position: (-?\\d+),(-?\\d+)"));
    static const QRegularExpression size(QStringLiteral("Geometry: (\\d+)x(\\d+)"));
    const auto p = position.match(out);
    const auto s = size.match(out);
    if (p.hasMatch() && s.hasMatch()) {
        g.rect = QRect(p.captured(1).toInt(), p.captured(2).toInt(), s.captured(1).toInt(), s.captured(2).toInt());
        g.found = true;
    }
    return g;
}

QImage TestEndToEnd::screenshot()
{
    QProcess p;
    p.setProcessEnvironment(m_env);
    p.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    if (!p.waitForFinished(15000))
        return QImage();
    return QImage::fromData(p.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

void TestEndToEnd::click(int x, int y)
{
    run(QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
         QStringLiteral("1")},
        m_env);
}

void TestEndToEnd::showsStoredSettingsAndSaves()
{
    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());
    m_env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());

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

    // Qt's own arguments name the platform and the display; -reverse, which
    // would turn Qt right to left, and arguments of no meaning change nothing.
    QProcessEnvironment programEnv = m_env;
    programEnv.remove(QStringLiteral("DISPLAY"));
    programEnv.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess program;
    program.setProcessEnvironment(programEnv);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QString::fromLocal8Bit(qgetenv("TAVOLIN_BINARY")),
                  {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("-display"), m_display,
                   QStringLiteral("-reverse"), QStringLiteral("--unused"), QStringLiteral("x")});
    QVERIFY(program.waitForStarted(5000));

    WindowGeometry presenter;
    WindowGeometry producer;
    QTRY_VERIFY_WITH_TIMEOUT((presenter = geometryOf(QStringLiteral("Presenter Window"))).found, 15000);
    QTRY_VERIFY_WITH_TIMEOUT((producer = geometryOf(QStringLiteral("Producer Window"))).found, 15000);
    QCOMPARE(presenter.rect.size(), QSize(472, 344));
    QVERIFY(producer.rect.width() >= 800 && producer.rect.height() >= 520);

    // Let it tick: at its first tick the Presenter window copies the
    // restored mirror.
    const QRect p = presenter.rect;
    const QColor maroon(128, 0, 0);
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT(
        (shot = screenshot(), !shot.isNull() && QColor(shot.pixel(p.left() + 2, p.top() + 2)) == maroon), 10000);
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
    QTRY_VERIFY_WITH_TIMEOUT(screenshot().copy(timeArea) != shot.copy(timeArea), 5000);

    // The producer panel fills the window's content at its bottom. Its
    // Preview box, 308, 480 in the panel, is laid out left to right: its
    // white box stands left of the caption.
    const int contentTop = producer.rect.bottom() + 1 - 520;
    const QRect previewBox(producer.rect.left() + 308, contentTop + 480, 100, 20);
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

    // Save: the button sits 602, 480 in the producer panel.
    click(producer.rect.left() + 602 + 40, contentTop + 480 + 10);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            db.setDatabaseName(file);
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

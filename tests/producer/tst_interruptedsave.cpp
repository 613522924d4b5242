// A Save cut short, by the end of its process or by another program saving
// into the same file at the same moment: the next start finds either the
// whole set from before the Save or the whole new one, never a mix.
//
// The program that saves is this test program run again with --save: it
// opens the Producer window on the test's preferences file, enters a set of
// settings, saves them and prints the boxes it was shown.
#include "producer/ContainerProducer.h"
#include "settings/classPreferences.h"
#include "support/panelfixture.h"
#include "support/producertestcase.h"
#include "support/sqlfile.h"
#include "support/testsupport.h"

#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

using SqlFile::Rows;

const char saveOption[] = "--save";

// The twelve keys in the order Save writes them.
const QStringList keys = QStringLiteral("COLORBACKGROUND COLORMESSAGE COLORTIME DISPLAYINGCOUNTDOWN DISPLAYINGTIME "
                                        "FORMAT MESSAGE WARNINGFLASH WARNINGFLASHTIME WARNINGCOLOR "
                                        "WARNINGCOLORCOLOR WARNINGCOLORTIME")
                             .split(QLatin1Char(' '));

// Sets of settings as the file holds them, by key. The set this Save writes
// differs from each of the others in every key.
const QStringList earlier =
    QStringLiteral("Olive|Black|Red|False|True|1|Doors open at nine|False|5|False|Yellow|3").split(QLatin1Char('|'));
const QStringList ours =
    QStringLiteral("Maroon|Yellow|Aqua|True|False|2|Keynote in the main hall|True|12|True|Purple|7")
        .split(QLatin1Char('|'));
const QStringList theirs =
    QStringLiteral("Gray|Blue|Lime|False|True|3|Coffee break until eleven|False|20|False|White|15")
        .split(QLatin1Char('|'));

const QStringList foreignRow{QStringLiteral("NOTE"), QStringLiteral("kept by another version")};

bool selectRow(PopupMenu *menu, const QString &text)
{
    for (int i = 0; i < menu->ListCount(); ++i) {
        if (menu->List(i) == text) {
            menu->setListIndex(i);
            return true;
        }
    }
    return false;
}

// Enters a set in the controls, applying the first seven, which Save takes
// from what was applied. False when a chooser has no row for its value.
bool enter(ContainerProducer *panel, const QStringList &set)
{
    const auto on = [](const QString &text) { return text == QLatin1String("True"); };
    const bool rows = selectRow(panel->PopupMenu2(), set[0]) && selectRow(panel->PopupMenu3(), set[1]) &&
                      selectRow(panel->PopupMenu1(), set[2]) && selectRow(panel->PopupMenuWarningColor(), set[10]);
    // The two buttons are one group: turning one on turns the other off.
    panel->RadioButtonCountdown(on(set[3]) ? 0 : 1)->setValue(true);
    panel->PopupMenuDisplayFormat()->setListIndex(set[5].toInt());
    panel->TextAreaMessage()->setText(set[6]);
    panel->PushButtonApply()->Push();
    panel->CheckBoxWarningFlash()->setValue(on(set[7]));
    panel->PopupMenuWarningFlashTime()->setListIndex(set[8].toInt());
    panel->CheckBoxWarningColor()->setValue(on(set[9]));
    panel->PopupMenuWarningColorTime()->setListIndex(set[11].toInt());
    return rows && on(set[3]) != on(set[4]);
}

QString preferencesFile()
{
    return TestSupport::preferencesFile();
}

Rows storedRows()
{
    return SqlFile::run(preferencesFile(),
                        QStringList{QStringLiteral("SELECT key, value FROM tblPreferences ORDER BY id")});
}

// The rows after a whole Save of the set: stored keys updated in place, the
// others added in Save's order.
Rows savedOver(Rows rows, const QStringList &set)
{
    for (int i = 0; i < keys.size(); ++i) {
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const QStringList &r) { return r[0] == keys[i]; });
        if (row != rows.end())
            (*row)[1] = set[i];
        else
            rows.append({keys[i], set[i]});
    }
    return rows;
}

struct Saver
{
    bool ranToItsEnd = false;
    QStringList boxes;
    QString errors; // what it wrote to standard error
};

// Runs the program that saves; it ends itself after that many writes, or
// with 0 runs to its end.
Saver runSaver(const QString &set, int stopAfterWrites)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(),
                  {QLatin1String(saveOption), set, QString::number(stopAfterWrites)});
    Saver saver;
    if (!process.waitForFinished(120 * 1000))
        return saver;
    saver.ranToItsEnd = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    saver.boxes = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    saver.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return saver;
}

// Ends this process on the spot, as kill -9 or a crash does: nothing of it
// runs any more, no destructor and no rollback.
[[noreturn]] void endAtOnce()
{
#ifdef Q_OS_UNIX
    std::raise(SIGKILL);
#endif
    std::_Exit(EXIT_FAILURE);
}

// The program that saves, in the process the test started.
int saveAsAnotherProgram(const QString &set, int stopAfterWrites)
{
    TestSupport::init(TestSupport::Home::Inherited);
    ContainerProducer *panel = PanelFixture::openPanel();
    if (!enter(panel, set == QLatin1String("theirs") ? theirs : ours))
        return EXIT_FAILURE;
    int writes = 0;
    QObject::connect(panel->Preferences.get(), &classPreferences::PreferencesChanged, [&] {
        if (++writes == stopAfterWrites)
            endAtOnce();
    });
    panel->PushButtonSave()->Push();
    for (const QString &box : TestSupport::takeMessages())
        std::printf("%s\n", qPrintable(box));
    PanelFixture::closeWindows();
    return EXIT_SUCCESS;
}

enum class Cut { None, Killed, OtherProgramSaves };

} // namespace

Q_DECLARE_METATYPE(Cut)

class TestInterruptedSave : public ProducerTestCase
{
    Q_OBJECT
private slots:
    void saveCutShortKeepsOneWholeSet_data();
    void saveCutShortKeepsOneWholeSet();
};

void TestInterruptedSave::saveCutShortKeepsOneWholeSet_data()
{
    QTest::addColumn<Cut>("cut");
    QTest::addColumn<int>("afterWrites");

    QTest::newRow("not cut short") << Cut::None << 0;
    // After each of its twelve writes, the last one's included: nothing is
    // kept until the Save has ended.
    for (int writes = 1; writes <= keys.size(); ++writes)
        QTest::addRow("killed after write %d", writes) << Cut::Killed << writes;
    // Another program's whole Save, while this one holds the file halfway
    // through its own.
    QTest::newRow("another program saves after write 6") << Cut::OtherProgramSaves << 6;
}

void TestInterruptedSave::saveCutShortKeepsOneWholeSet()
{
    QFETCH(Cut, cut);
    QFETCH(int, afterWrites);

    // A file that holds half of the keys, so that Save both updates and
    // adds rows; and a row that no Save writes.
    QVERIFY(QDir().mkpath(TestSupport::preferencesFolder()));
    QList<SqlFile::Statement> fixture{
        {QStringLiteral("CREATE TABLE tblPreferences(id integer PRIMARY KEY AUTOINCREMENT,key varchar,value varchar);"),
         {}}};
    for (int i = 0; i < keys.size(); i += 2)
        fixture.append(
            {QStringLiteral("INSERT INTO tblPreferences (key, value) VALUES (?, ?)"), {keys[i], earlier[i]}});
    fixture.append(
        {QStringLiteral("INSERT INTO tblPreferences (key, value) VALUES (?, ?)"), {foreignRow[0], foreignRow[1]}});
    QCOMPARE(SqlFile::run(preferencesFile(), fixture), Rows());
    const Rows before = storedRows();

    if (cut == Cut::OtherProgramSaves) {
        ContainerProducer *panel = PanelFixture::openPanel();
        QVERIFY(enter(panel, ours));
        Saver other;
        int writes = 0;
        connect(panel->Preferences.get(), &classPreferences::PreferencesChanged, this, [&] {
            if (++writes == afterWrites)
                other = runSaver(QStringLiteral("theirs"), 0);
        });
        panel->PushButtonSave()->Push();
        QCOMPARE(TestSupport::takeMessages(), QStringList());
        // The other program waited for this one's lock, gave up, and said so.
        QVERIFY2(other.ranToItsEnd, qPrintable(other.errors));
        QCOMPARE(other.boxes,
                 QStringList{
                     QStringLiteral("The settings were not saved in %1: database is locked").arg(preferencesFile())});
        QCOMPARE(storedRows(), savedOver(before, ours));
    } else {
        const Saver saver = runSaver(QStringLiteral("ours"), afterWrites);
        QVERIFY2(saver.ranToItsEnd == (cut == Cut::None), qPrintable(saver.errors));
        QCOMPARE(saver.boxes, QStringList());
        QCOMPARE(storedRows(), cut == Cut::None ? savedOver(before, ours) : before);
    }
    QCOMPARE(SqlFile::run(preferencesFile(), QStringList{QStringLiteral("PRAGMA integrity_check")}), Rows{{"ok"}});
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (argc == 4 && qstrcmp(argv[1], saveOption) == 0)
        return saveAsAnotherProgram(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    TestInterruptedSave test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_interruptedsave.moc"

// Opening the producer panel on a preferences file that is broken, read-only,
// out of reach or full of values Save never writes: nothing on disk is lost
// and the program keeps working.
#include "display/ColorNames.h"
#include "display/ContainerView.h"
#include "producer/ContainerProducer.h"
#include "settings/ApplicationIdentifier.h"
#include "settings/classPreferences.h"
#include "support/panelfixture.h"
#include "support/pixels.h"
#include "support/producertestcase.h"
#include "support/sqlfile.h"
#include "support/testsupport.h"
#include "windows/WindowPresenter.h"
#include "windows/WindowProducer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>
#endif

using PanelFixture::closeWindows;
using PanelFixture::openPanel;
using PanelFixture::tick;
using TestSupport::preferencesFile;
using TestSupport::preferencesFolder;

namespace {

const QString identifier = applicationIdentifier();

using SqlFile::Rows;

QString dataLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList folderEntries()
{
    return QDir(preferencesFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

Rows onFile(const QList<SqlFile::Statement> &statements)
{
    return SqlFile::run(preferencesFile(), statements);
}

const QString tableStatement =
    QStringLiteral("CREATE TABLE tblPreferences(id integer PRIMARY KEY AUTOINCREMENT,key varchar,value varchar);");

// A row another version of the program might have left; nothing may lose it.
const QStringList foreignRow{QStringLiteral("NOTE"), QStringLiteral("kept by another version")};

// A preferences file as a later run finds it, with the given rows.
bool seedFile(const QList<QPair<QString, QVariant>> &rows)
{
    if (!QDir().mkpath(preferencesFolder()))
        return false;
    QList<QPair<QString, QVariantList>> statements{{tableStatement, {}}};
    for (const auto &[key, value] : rows)
        statements.append({QStringLiteral("INSERT INTO tblPreferences (key, value) VALUES (?, ?)"), {key, value}});
    statements.append(
        {QStringLiteral("INSERT INTO tblPreferences (key, value) VALUES (?, ?)"), {foreignRow[0], foreignRow[1]}});
    return onFile(statements).isEmpty();
}

Rows storedRows()
{
    return onFile({{QStringLiteral("SELECT key, value FROM tblPreferences ORDER BY id"), {}}});
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Marks an SQLite file as written by a later format (the write version in its
// header above 2), which SQLite opens for reading only, whoever runs it.
bool markFormatReadOnly(const QString &path)
{
    QByteArray bytes = bytesOf(path);
    if (bytes.size() < 100 || !bytes.startsWith("SQLite format 3"))
        return false;
    bytes[18] = 3;
    return writeFile(path, bytes);
}

// Paths a test put in the way of the data folder, removed again in cleanup.
QStringList &blockers()
{
    static QStringList paths;
    return paths;
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The twelve stored settings and how their controls take them.
enum class Kind { ColourName, Boolean, RowIndex, Text };

struct Setting
{
    QString key;
    Kind kind;
    // A value Save could have written, as the control shows it.
    QString good;
};

const QList<Setting> &settings()
{
    static const QList<Setting> list{
        {QStringLiteral("colorbackground"), Kind::ColourName, QStringLiteral("Maroon")},
        {QStringLiteral("colormessage"), Kind::ColourName, QStringLiteral("Yellow")},
        {QStringLiteral("colortime"), Kind::ColourName, QStringLiteral("Aqua")},
        {QStringLiteral("displayingcountdown"), Kind::Boolean, QStringLiteral("True")},
        {QStringLiteral("displayingtime"), Kind::Boolean, QStringLiteral("False")},
        {QStringLiteral("format"), Kind::RowIndex, QStringLiteral("2")},
        {QStringLiteral("message"), Kind::Text, QStringLiteral("Keynote in the main hall")},
        {QStringLiteral("warningflash"), Kind::Boolean, QStringLiteral("True")},
        {QStringLiteral("warningflashtime"), Kind::RowIndex, QStringLiteral("12")},
        {QStringLiteral("warningcolor"), Kind::Boolean, QStringLiteral("True")},
        {QStringLiteral("warningcolorcolor"), Kind::ColourName, QStringLiteral("Purple")},
        {QStringLiteral("warningcolortime"), Kind::RowIndex, QStringLiteral("7")},
    };
    return list;
}

Setting settingNamed(const QString &key)
{
    for (const Setting &setting : settings()) {
        if (setting.key == key)
            return setting;
    }
    return {};
}

PopupMenu *chooserOf(ContainerProducer *panel, const QString &key)
{
    if (key == QLatin1String("colorbackground"))
        return panel->PopupMenu2();
    if (key == QLatin1String("colormessage"))
        return panel->PopupMenu3();
    if (key == QLatin1String("colortime"))
        return panel->PopupMenu1();
    if (key == QLatin1String("format"))
        return panel->PopupMenuDisplayFormat();
    if (key == QLatin1String("warningflashtime"))
        return panel->PopupMenuWarningFlashTime();
    if (key == QLatin1String("warningcolorcolor"))
        return panel->PopupMenuWarningColor();
    if (key == QLatin1String("warningcolortime"))
        return panel->PopupMenuWarningColorTime();
    return nullptr;
}

// What the key's control shows, in the form of Setting::good.
QString controlState(ContainerProducer *panel, const Setting &setting)
{
    const QString &key = setting.key;
    if (setting.kind == Kind::ColourName)
        return chooserOf(panel, key)->Text();
    if (setting.kind == Kind::RowIndex)
        return QString::number(chooserOf(panel, key)->ListIndex());
    if (key == QLatin1String("displayingcountdown"))
        return yesNo(panel->RadioButtonCountdown(0)->Value());
    if (key == QLatin1String("displayingtime"))
        return yesNo(panel->RadioButtonCountdown(1)->Value());
    if (key == QLatin1String("warningflash"))
        return yesNo(panel->CheckBoxWarningFlash()->Value());
    if (key == QLatin1String("warningcolor"))
        return yesNo(panel->CheckBoxWarningColor()->Value());
    return panel->TextAreaMessage()->Text();
}

QStringList controlStates(ContainerProducer *panel)
{
    QStringList states;
    for (const Setting &setting : settings())
        states << setting.key + QLatin1Char('=') + controlState(panel, setting);
    return states;
}

// The panel property and the display fields the restore writes for a key.
QStringList restoredFields(ContainerProducer *panel, const QString &key)
{
    const ContainerView *mirror = panel->ContainerView1();
    const ContainerView *preview = panel->ContainerPreview();
    const auto n = [](qint64 value) { return QString::number(value); };
    if (key == QLatin1String("colorbackground"))
        return {panel->ColorBackground, mirror->ColorBackground, preview->ColorBackground};
    if (key == QLatin1String("colormessage"))
        return {panel->ColorMessage, mirror->ColorMessage, preview->ColorMessage};
    if (key == QLatin1String("colortime"))
        return {panel->ColorTime, mirror->ColorTime, preview->ColorTime};
    if (key == QLatin1String("displayingcountdown"))
        return {yesNo(panel->DisplayingCountdown), yesNo(mirror->DisplayingCountdown),
                yesNo(preview->DisplayingCountdown)};
    if (key == QLatin1String("displayingtime"))
        return {yesNo(panel->DisplayingTime), yesNo(mirror->DisplayingTime), yesNo(preview->DisplayingTime)};
    if (key == QLatin1String("format"))
        return {n(panel->format), n(mirror->format), n(preview->format)};
    if (key == QLatin1String("message"))
        return {panel->Message, mirror->Message, preview->Message};
    if (key == QLatin1String("warningflash"))
        return {yesNo(mirror->Flashing), yesNo(preview->Flashing)};
    if (key == QLatin1String("warningflashtime"))
        return {n(mirror->warningflashingtime), n(preview->warningflashingtime)};
    if (key == QLatin1String("warningcolor"))
        return {yesNo(mirror->warning), yesNo(preview->warning)};
    if (key == QLatin1String("warningcolorcolor"))
        return {mirror->warningcolor, preview->warningcolor};
    return {n(mirror->warningcolortime), n(preview->warningcolortime)};
}

QString choosersOutOfRange(ContainerProducer *panel)
{
    QStringList bad;
    for (const PopupMenu *menu : panel->findChildren<PopupMenu *>()) {
        if (menu->ListIndex() < 0 || menu->ListIndex() >= menu->ListCount())
            bad << menu->objectName() + QLatin1Char(':') + QString::number(menu->ListIndex());
    }
    return bad.join(QLatin1Char(' '));
}

// The program goes on: a tick, Apply and another tick run without an
// exception, Apply puts the choosers on the Presenter window, and that window
// paints its background.
void checkStillWorks(ContainerProducer *panel)
{
    QVERIFY_THROWS_NO_EXCEPTION(tick());
    QVERIFY_THROWS_NO_EXCEPTION(panel->PushButtonApply_Action(panel->PushButtonApply()));
    QVERIFY_THROWS_NO_EXCEPTION(tick());

    const ContainerView *presented = WindowPresenter::Instance()->ContainerView1();
    QCOMPARE(presented->ColorBackground, panel->PopupMenu2()->Text());
    QCOMPARE(presented->ColorMessage, panel->PopupMenu3()->Text());
    QCOMPARE(presented->ColorTime, panel->PopupMenu1()->Text());
    QCOMPARE(presented->format, qint64(panel->PopupMenuDisplayFormat()->ListIndex()));
    QCOMPARE(presented->Message, panel->TextAreaMessage()->Text());
    QCOMPARE(presented->DisplayingCountdown, panel->RadioButtonCountdown(0)->Value());
    QCOMPARE(presented->DisplayingTime, panel->RadioButtonCountdown(1)->Value());
    QCOMPARE(presented->warning, panel->CheckBoxWarningColor()->Value());
    QCOMPARE(presented->Flashing, panel->CheckBoxWarningFlash()->Value());
    QCOMPARE(presented->TimeStop, panel->TimeStop);

    WindowPresenter *presenter = WindowPresenter::Instance();
    const QImage image = Pixels::grab(presenter);
    QCOMPARE(image.size(), presenter->size());
    const QColor background = ColorNames::colorOf(presented->ColorBackground, ColorNames::fallbackBackground);
    QVERIFY2(Pixels::count(image, image.rect(), background.rgb()) > image.width() * image.height() / 2,
             qPrintable(background.name() + QStringLiteral(" does not fill the window")));
}

QStringList times(int count, const QString &text)
{
    return QStringList(count, text);
}

// Texts the store shows for a broken file.
const QString notADatabase = QStringLiteral("file is not a database");
const QString readOnly = QStringLiteral("attempt to write a readonly database");
const QString cannotOpen = QStringLiteral("unable to open database file");
const QString noFile = QStringLiteral("the file does not exist");

QString notSaved(const QString &reason)
{
    return QStringLiteral("The settings were not saved in %1: %2").arg(preferencesFile(), reason);
}

enum class Broken { TextFile, ShortTextFile, HeaderStart };
enum class Lock { PermissionBits, FormatVersion };
enum class Blocked { ParentOfDataFolder, DataFolder, ApplicationFolder, PreferencesFile };
enum class Unsaved { ReadOnlyFile, ReadOnlyFolder, FullDisk, FileDeleted, TableDropped, NoDataFolder };

#if defined(Q_OS_UNIX)
// A full disk without mounting one: files may not grow past a few bytes, and
// a write past that fails (EFBIG) instead of ending the process.
class FullDisk
{
public:
    FullDisk()
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = m_before;
        tiny.rlim_cur = 100;
        m_on = setrlimit(RLIMIT_FSIZE, &tiny) == 0;
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    bool on() const { return m_on; }

private:
    rlimit m_before{};
    void (*m_handler)(int) = nullptr;
    bool m_on = false;
};
#endif

constexpr qint64 int64Min = std::numeric_limits<qint64>::min();

const QString locked = QStringLiteral("database is locked");

// Another program's transaction on the file: its mode, and when it ends, in
// milliseconds of the Save's wait as SQLite counts it (-1: not during it).
struct OtherLock
{
    QString mode;
    int endsAfter;
};
using OtherLocks = QList<OtherLock>;

// How long each connection open on the preferences file waits for another
// program's lock before it gives up, in milliseconds.
QList<int> busyTimeouts()
{
    QList<int> waits;
    for (const QString &name : QSqlDatabase::connectionNames()) {
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        if (!db.isOpen() || db.databaseName() != preferencesFile())
            continue;
        QSqlQuery query(db);
        waits << (query.exec(QStringLiteral("PRAGMA busy_timeout")) && query.next() ? query.value(0).toInt() : -1);
    }
    return waits;
}

// Other programs' transactions on the preferences file, begun in the order
// given and held until end(); during a Save each ends at its point of the
// Save's wait, before the try there.
class OtherPrograms
{
public:
    explicit OtherPrograms(const OtherLocks &locks) : m_locks(locks)
    {
        for (const OtherLock &other : locks)
            m_held.push_back(std::make_unique<SqlFile::HeldLock>(preferencesFile(), other.mode));
    }

    bool held() const
    {
        return std::all_of(m_held.begin(), m_held.end(), [](const auto &lock) { return lock->held(); });
    }

    void save(ContainerProducer *panel)
    {
        SqlFile::WhileWaiting waiting([this](int waited) {
            for (qsizetype i = 0; i < m_locks.size(); ++i) {
                if (m_locks[i].endsAfter >= 0 && waited >= m_locks[i].endsAfter)
                    m_held[i]->release();
            }
        });
        panel->PushButtonSave_Action(panel->PushButtonSave());
    }

    void end()
    {
        for (const auto &lock : m_held)
            lock->release();
    }

private:
    OtherLocks m_locks;
    std::vector<std::unique_ptr<SqlFile::HeldLock>> m_held;
};

} // namespace

Q_DECLARE_METATYPE(Broken)
Q_DECLARE_METATYPE(Lock)
Q_DECLARE_METATYPE(Blocked)
Q_DECLARE_METATYPE(Unsaved)
Q_DECLARE_METATYPE(OtherLock)

class TestStoredSettingsFaults : public ProducerTestCase
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        ProducerTestCase::initTestCase();
        // Before any store opens the file.
        SqlFile::watchWaits();
    }
    void cleanup()
    {
        ProducerTestCase::cleanup();
        for (const QString &path : std::exchange(blockers(), QStringList()))
            SqlFile::remove(path);
    }

    void unreadableFileIsLeftAsItIs_data();
    void unreadableFileIsLeftAsItIs();
    void databaseWithoutTheTableGainsIt_data();
    void databaseWithoutTheTableGainsIt();
    void readOnlyFileRestoresAndSaveWritesNothing_data();
    void readOnlyFileRestoresAndSaveWritesNothing();
    void unreachableFileSavesNothing_data();
    void unreachableFileSavesNothing();
    void badStoredValueLeavesAUsablePanel_data();
    void badStoredValueLeavesAUsablePanel();
    void saveThatWritesNothingSaysSo_data();
    void saveThatWritesNothingSaysSo();
    void lockedSave_data();
    void lockedSave();
    void lockedStartOpensAsUsual_data();
    void lockedStartOpensAsUsual();
};

void TestStoredSettingsFaults::unreadableFileIsLeftAsItIs_data()
{
    QTest::addColumn<Broken>("broken");
    QTest::addColumn<QString>("databaseText");

    QTest::newRow("text file") << Broken::TextFile << notADatabase;
    // Shorter than an SQLite header.
    QTest::newRow("short text file") << Broken::ShortTextFile << notADatabase;
    QTest::newRow("the header's first 15 bytes") << Broken::HeaderStart << notADatabase;
}

void TestStoredSettingsFaults::unreadableFileIsLeftAsItIs()
{
    QFETCH(Broken, broken);
    QFETCH(QString, databaseText);

    QVERIFY(QDir().mkpath(preferencesFolder()));
    switch (broken) {
    case Broken::TextFile:
        QVERIFY(writeFile(preferencesFile(), QByteArray("Running order: keynote, panel, close.\n").repeated(60)));
        break;
    case Broken::ShortTextFile:
        QVERIFY(writeFile(preferencesFile(), "notes\n"));
        break;
    case Broken::HeaderStart:
        QVERIFY(writeFile(preferencesFile(), "SQLite format 3"));
        break;
    }
    const QByteArray before = bytesOf(preferencesFile());

    ContainerProducer *panel = openPanel();
    // One box for each of the twelve keys' hasKey; nothing is read after it.
    QCOMPARE(TestSupport::takeMessages(), times(12, databaseText));
    QCOMPARE(panel->PopupMenu1()->Text(), QStringLiteral("Blue"));
    QCOMPARE(panel->PopupMenuDisplayFormat()->ListIndex(), 0);
    QCOMPARE(panel->PopupMenuWarningColorTime()->ListIndex(), 4);
    QCOMPARE(panel->TextAreaMessage()->Text(), QStringLiteral("Your Message Goes Here"));
    QVERIFY(panel->ContainerPreview()->preview); // the Open event ran to its end
    QCOMPARE(bytesOf(preferencesFile()), before);

    panel->PopupMenu1()->setListIndex(3);
    checkStillWorks(panel);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(TestSupport::messages(), QStringList());

    // Save: one box that says why nothing was saved, and the file is not
    // replaced or repaired.
    QVERIFY_THROWS_NO_EXCEPTION(panel->PushButtonSave_Action(panel->PushButtonSave()));
    QCOMPARE(TestSupport::takeMessages(), QStringList{notSaved(databaseText)});
    QCOMPARE(bytesOf(preferencesFile()), before);
    QCOMPARE(folderEntries(), QStringList{identifier + QStringLiteral(".preferences")});
}

void TestStoredSettingsFaults::databaseWithoutTheTableGainsIt_data()
{
    QTest::addColumn<bool>("otherTable");

    // What a full disk at the first start leaves: SQLite takes an empty file
    // for an empty database.
    QTest::newRow("empty file") << false;
    QTest::newRow("database with another table") << true;
}

void TestStoredSettingsFaults::databaseWithoutTheTableGainsIt()
{
    QFETCH(bool, otherTable);

    QVERIFY(QDir().mkpath(preferencesFolder()));
    if (otherTable) {
        QCOMPARE(onFile({{QStringLiteral("CREATE TABLE notes(line)"), {}},
                         {QStringLiteral("INSERT INTO notes VALUES (?)"), {QStringLiteral("keep me")}}}),
                 Rows());
    } else {
        QVERIFY(writeFile(preferencesFile(), QByteArray()));
    }

    ContainerProducer *panel = openPanel();
    QCOMPARE(TestSupport::messages(), QStringList());
    // The table of a new file, made by the same statement; the other table
    // and its row are kept.
    QString made = tableStatement;
    made.chop(1); // SQLite keeps the statement without its semicolon
    Rows tables{{QStringLiteral("tblPreferences"), made}};
    if (otherTable)
        tables.prepend({QStringLiteral("notes"), QStringLiteral("CREATE TABLE notes(line)")});
    const QString schema = QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                                          "AND name != 'sqlite_sequence' ORDER BY name");
    QCOMPARE(onFile({{schema, {}}}), tables);
    if (otherTable)
        QCOMPARE(onFile({{QStringLiteral("SELECT line FROM notes"), {}}}), (Rows{{"keep me"}}));

    panel->PopupMenu2()->setListIndex(11); // "Maroon"
    panel->PushButtonApply()->Push();
    QVERIFY_THROWS_NO_EXCEPTION(panel->PushButtonSave_Action(panel->PushButtonSave()));
    QCOMPARE(TestSupport::messages(), QStringList());
    QCOMPARE(storedRows().size(), 12);

    // The next start finds the table and changes nothing.
    const QByteArray saved = bytesOf(preferencesFile());
    closeWindows();
    panel = openPanel();
    QCOMPARE(panel->PopupMenu2()->Text(), QStringLiteral("Maroon"));
    QCOMPARE(bytesOf(preferencesFile()), saved);
    QCOMPARE(TestSupport::messages(), QStringList());
}

void TestStoredSettingsFaults::readOnlyFileRestoresAndSaveWritesNothing_data()
{
    QTest::addColumn<Lock>("lock");

    QTest::newRow("read-only file") << Lock::PermissionBits;
    QTest::newRow("format SQLite only reads") << Lock::FormatVersion;
}

void TestStoredSettingsFaults::readOnlyFileRestoresAndSaveWritesNothing()
{
    QFETCH(Lock, lock);

    // Every key but the last, whose chooser keeps the row it opens with.
    QList<QPair<QString, QVariant>> rows;
    for (const Setting &setting : settings().mid(0, 11))
        rows.append({setting.key.toUpper(), setting.good});
    QVERIFY(seedFile(rows));
    if (lock == Lock::PermissionBits) {
        if (!SqlFile::makeUnwritable(preferencesFile()))
            QSKIP("This user can write to a file with read-only permissions, and the file can't be made immutable");
    } else {
        QVERIFY(markFormatReadOnly(preferencesFile()));
    }
    const QByteArray before = bytesOf(preferencesFile());

    ContainerProducer *panel = openPanel();
    QCOMPARE(TestSupport::messages(), QStringList());
    QStringList expected;
    for (const Setting &setting : settings()) {
        const QString shown = setting.key == QLatin1String("warningcolortime") ? QStringLiteral("4") : setting.good;
        expected << setting.key + QLatin1Char('=') + shown;
    }
    QCOMPARE(controlStates(panel), expected);
    QCOMPARE(panel->ContainerView1()->ColorBackground, QStringLiteral("Maroon"));
    QCOMPARE(panel->ContainerView1()->warningflashingtime, qint64(12));

    panel->PopupMenu1()->setListIndex(3);
    panel->TextAreaMessage()->setText(QStringLiteral("Changed after opening"));
    checkStillWorks(panel);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(TestSupport::messages(), QStringList());

    QVERIFY_THROWS_NO_EXCEPTION(panel->PushButtonSave_Action(panel->PushButtonSave()));
    QCOMPARE(TestSupport::takeMessages(), QStringList{notSaved(readOnly)});
    QCOMPARE(bytesOf(preferencesFile()), before);
    QCOMPARE(folderEntries(), QStringList{identifier + QStringLiteral(".preferences")});

    // Still running, still reading.
    QVERIFY_THROWS_NO_EXCEPTION(tick());
    QVERIFY(panel->Preferences->hasKey(QStringLiteral("message")));
    QCOMPARE(panel->Preferences->getStringValue(QStringLiteral("message"), QString()),
             QStringLiteral("Keynote in the main hall"));
    QCOMPARE(TestSupport::messages(), QStringList());
}

void TestStoredSettingsFaults::unreachableFileSavesNothing_data()
{
    QTest::addColumn<Blocked>("blocked");
    QTest::addColumn<QString>("startMessage");
    QTest::addColumn<QString>("reason");

    const QString creating = QStringLiteral("Error creating preferences file");
    QTest::newRow("parent of the data folder is a file") << Blocked::ParentOfDataFolder << creating << noFile;
    QTest::newRow("data folder is a file") << Blocked::DataFolder << creating << noFile;
    QTest::newRow("application folder is a file") << Blocked::ApplicationFolder << creating << noFile;
    QTest::newRow("preferences file is a folder")
        << Blocked::PreferencesFile << QStringLiteral("Error connecting to preferences file") << cannotOpen;
}

void TestStoredSettingsFaults::unreachableFileSavesNothing()
{
    QFETCH(Blocked, blocked);
    QFETCH(QString, startMessage);
    QFETCH(QString, reason);

    QString blocker;
    switch (blocked) {
    case Blocked::ParentOfDataFolder:
        blocker = QFileInfo(dataLocation()).absolutePath();
        break;
    case Blocked::DataFolder:
        blocker = dataLocation();
        break;
    case Blocked::ApplicationFolder:
        blocker = preferencesFolder();
        break;
    case Blocked::PreferencesFile:
        blocker = preferencesFile();
        break;
    }
    // Folders under the test's own home folder.
    if (QFileInfo(blocker).isDir())
        QVERIFY(QDir(blocker).removeRecursively());
    QVERIFY(QDir().mkpath(QFileInfo(blocker).absolutePath()));
    // The user's own file, in the way or inside the folder in the way.
    QString kept = blocker;
    if (blocked == Blocked::PreferencesFile) {
        QVERIFY(QDir().mkpath(blocker));
        kept = QDir(blocker).filePath(QStringLiteral("notes.txt"));
    }
    const QByteArray content("the user's own notes\n");
    QVERIFY(writeFile(kept, content));
    blockers() << kept << blocker;

    ContainerProducer *panel = openPanel();
    QCOMPARE(TestSupport::takeMessages(), QStringList{startMessage});
    QVERIFY(panel->Preferences);
    QCOMPARE(panel->PopupMenu1()->Text(), QStringLiteral("Blue"));
    QVERIFY(panel->ContainerPreview()->preview);

    panel->PopupMenu2()->setListIndex(11);
    checkStillWorks(panel);
    if (QTest::currentTestFailed())
        return;
    // The store's operations are quiet once the start has told the user, but
    // each Save says that it wrote nothing.
    QVERIFY_THROWS_NO_EXCEPTION(panel->PushButtonSave_Action(panel->PushButtonSave()));
    QVERIFY_THROWS_NO_EXCEPTION(panel->PushButtonSave_Action(panel->PushButtonSave()));
    QCOMPARE(TestSupport::takeMessages(), times(2, notSaved(reason)));
    QVERIFY(!panel->Preferences->hasKey(QStringLiteral("colorbackground")));
    QCOMPARE(TestSupport::messages(), QStringList());
    QCOMPARE(bytesOf(kept), content);
    QVERIFY(QFileInfo(blocker).isDir() == (blocked == Blocked::PreferencesFile));
    QVERIFY(!QFileInfo(preferencesFile()).isFile());
}

void TestStoredSettingsFaults::badStoredValueLeavesAUsablePanel_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored"); // bound as it is: a text, a number, or NULL
    QTest::addColumn<QString>("asText");
    QTest::addColumn<qint64>("asInteger");
    QTest::addColumn<bool>("asBoolean");

    struct Bad
    {
        const char *tag;
        QVariant stored;
        QString asText;
        qint64 asInteger;
        bool asBoolean;
    };
    const QList<Bad> values{
        {"empty", QStringLiteral(""), QStringLiteral(""), 0, false},
        {"no such colour", QStringLiteral("Chartreuse"), QStringLiteral("Chartreuse"), 0, false},
        {"-1", QStringLiteral("-1"), QStringLiteral("-1"), -1, false},
        // An int would take these as row 2.
        {"2^32 + 2", QStringLiteral("4294967298"), QStringLiteral("4294967298"), 4294967298LL, false},
        {"-2^32 + 2", QStringLiteral("-4294967294"), QStringLiteral("-4294967294"), -4294967294LL, false},
        {"beyond 64 bits", QStringLiteral("99999999999999999999"), QStringLiteral("99999999999999999999"), int64Min,
         false},
        {"1e308", QStringLiteral("1e308"), QStringLiteral("1e308"), int64Min, false},
        {"nan", QStringLiteral("nan"), QStringLiteral("nan"), int64Min, false},
        {"True and a blank", QStringLiteral("True "), QStringLiteral("True "), 0, false},
        {"yes", QStringLiteral("yes"), QStringLiteral("yes"), 0, false},
        {"tRUE", QStringLiteral("tRUE"), QStringLiteral("tRUE"), 0, true},
        {"SQL NULL", QVariant(QMetaType::fromType<QString>()), QString(), 0, false},
        {"SQL integer 40", QVariant(qlonglong(40)), QStringLiteral("40"), 40, false},
        // Read back in SQLite's own text for the number.
        {"SQL real -1e300", QVariant(-1e300), QStringLiteral("-1.0e+300"), int64Min, false},
    };
    for (const Setting &setting : settings()) {
        for (const Bad &bad : values) {
            QTest::addRow("%s: %s", qPrintable(setting.key), bad.tag)
                << setting.key << bad.stored << bad.asText << bad.asInteger << bad.asBoolean;
        }
    }
}

void TestStoredSettingsFaults::badStoredValueLeavesAUsablePanel()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QString, asText);
    QFETCH(qint64, asInteger);
    QFETCH(bool, asBoolean);

    // Eleven good values around the bad one: it must not stop the others.
    QList<QPair<QString, QVariant>> rows;
    for (const Setting &setting : settings())
        rows.append({setting.key.toUpper(), setting.key == key ? stored : QVariant(setting.good)});
    QVERIFY(seedFile(rows));

    ContainerProducer *panel = openPanel();
    QCOMPARE(TestSupport::messages(), QStringList());
    QCOMPARE(choosersOutOfRange(panel), QString());

    const Setting bad = settingNamed(key);
    QStringList expected;
    for (const Setting &setting : settings()) {
        QString state = setting.key == key ? controlState(panel, bad) : setting.good;
        // The two radio buttons are one group: the clock, set second, wins.
        if (setting.key == QLatin1String("displayingcountdown") && key == QLatin1String("displayingtime") && asBoolean)
            state = yesNo(false);
        expected << setting.key + QLatin1Char('=') + state;
    }
    QCOMPARE(controlStates(panel), expected);

    QString shown;
    switch (bad.kind) {
    case Kind::ColourName:
        // No bad value names a row: the chooser keeps its first one.
        QCOMPARE(chooserOf(panel, key)->ListIndex(), 0);
        shown = chooserOf(panel, key)->Text();
        break;
    case Kind::Boolean:
        shown = yesNo(asBoolean);
        break;
    case Kind::RowIndex: {
        const PopupMenu *chooser = chooserOf(panel, key);
        const qint64 opening = key == QLatin1String("format") ? 0 : 4;
        shown = QString::number(asInteger >= 0 && asInteger < chooser->ListCount() ? asInteger : opening);
        break;
    }
    case Kind::Text:
        shown = asText;
        break;
    }
    QCOMPARE(controlState(panel, bad), shown);
    // Colour names travel as they are stored; the rest as the control took them.
    const QString field = bad.kind == Kind::ColourName ? asText : shown;
    const QStringList fields = restoredFields(panel, key);
    QCOMPARE(fields, times(fields.size(), field));

    checkStillWorks(panel);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(TestSupport::messages(), QStringList());

    // Save writes what the panel now holds over the bad value, leaving other
    // rows alone; the next start comes back to the same panel, its fields
    // agreeing with the control again.
    QVERIFY_THROWS_NO_EXCEPTION(panel->PushButtonSave_Action(panel->PushButtonSave()));
    const Rows after = storedRows();
    QCOMPARE(after.size(), 13);
    QCOMPARE(after.last(), foreignRow);
    const QStringList states = controlStates(panel);
    closeWindows();
    panel = openPanel();
    QCOMPARE(controlStates(panel), states);
    const QStringList healed = restoredFields(panel, key);
    QCOMPARE(healed, times(healed.size(), controlState(panel, bad)));
    QCOMPARE(TestSupport::messages(), QStringList());
}

void TestStoredSettingsFaults::saveThatWritesNothingSaysSo_data()
{
    QTest::addColumn<Unsaved>("unsaved");
    QTest::addColumn<QStringList>("openingMessages");
    QTest::addColumn<QString>("reason");

    QTest::newRow("read-only file holding every key") << Unsaved::ReadOnlyFile << QStringList() << readOnly;
    // SQLite can't make its journal beside the file.
    QTest::newRow("read-only folder") << Unsaved::ReadOnlyFolder << QStringList() << cannotOpen;
    // A write that the size limit refuses fails with EFBIG, which SQLite
    // reports as an I/O error (a real full disk, ENOSPC, as "database or
    // disk is full").
    QTest::newRow("full disk") << Unsaved::FullDisk << QStringList() << QStringLiteral("disk I/O error");
    QTest::newRow("file deleted while running") << Unsaved::FileDeleted << QStringList() << noFile;
    // The first of the Save's reads fails.
    QTest::newRow("table dropped while running")
        << Unsaved::TableDropped << QStringList() << QStringLiteral("no such table: tblPreferences");
    QTest::newRow("no writable data folder")
        << Unsaved::NoDataFolder << QStringList{QStringLiteral("Error creating preferences file")} << noFile;
}

void TestStoredSettingsFaults::saveThatWritesNothingSaysSo()
{
    QFETCH(Unsaved, unsaved);
    QFETCH(QStringList, openingMessages);
    QFETCH(QString, reason);

    if (unsaved == Unsaved::NoDataFolder) {
        QVERIFY(QDir().mkpath(dataLocation()));
        if (!SqlFile::makeUnwritable(dataLocation()))
            QSKIP("This user can write to a read-only folder, and the folder can't be made immutable");
    } else {
        QList<QPair<QString, QVariant>> rows;
        for (const Setting &setting : settings())
            rows.append({setting.key.toUpper(), setting.good});
        QVERIFY(seedFile(rows));
    }
    if (unsaved == Unsaved::ReadOnlyFile && !SqlFile::makeUnwritable(preferencesFile()))
        QSKIP("This user can write to a read-only file, and the file can't be made immutable");
    if (unsaved == Unsaved::ReadOnlyFolder && !SqlFile::makeUnwritable(preferencesFolder()))
        QSKIP("This user can write to a read-only folder, and the folder can't be made immutable");
    QByteArray before = bytesOf(preferencesFile());
    const QStringList entries = folderEntries();

    ContainerProducer *panel = openPanel();
    QCOMPARE(TestSupport::takeMessages(), openingMessages);
    if (unsaved == Unsaved::FileDeleted)
        QVERIFY(QFile::remove(preferencesFile()));
    // After the opening, which would make the table again.
    if (unsaved == Unsaved::TableDropped) {
        QCOMPARE(onFile({{QStringLiteral("DROP TABLE tblPreferences"), {}}}), Rows());
        before = bytesOf(preferencesFile());
    }
    // Settings Save would write differently from what the file holds.
    panel->PopupMenu1()->setListIndex(3);
    panel->TextAreaMessage()->setText(QStringLiteral("Not kept"));
    panel->CheckBoxWarningColor()->setValue(false);
    panel->PushButtonApply()->Push();
    TestSupport::clearMessages();

    if (unsaved == Unsaved::FullDisk) {
#if defined(Q_OS_UNIX)
        FullDisk full;
        QVERIFY(full.on());
        QVERIFY_THROWS_NO_EXCEPTION(panel->PushButtonSave_Action(panel->PushButtonSave()));
#else
        QSKIP("A full disk is made with a file size limit, which this platform doesn't have");
#endif
    } else {
        QVERIFY_THROWS_NO_EXCEPTION(panel->PushButtonSave_Action(panel->PushButtonSave()));
    }
    // One message, whatever number of keys failed.
    QCOMPARE(TestSupport::takeMessages(), QStringList{notSaved(reason)});
    QCOMPARE(bytesOf(preferencesFile()), unsaved == Unsaved::FileDeleted ? QByteArray() : before);
    QCOMPARE(folderEntries(), unsaved == Unsaved::FileDeleted ? QStringList() : entries);
}

void TestStoredSettingsFaults::lockedSave_data()
{
    QTest::addColumn<OtherLocks>("locks"); // in the order they begin
    QTest::addColumn<bool>("kept");

    const QString writing = QStringLiteral("EXCLUSIVE");
    const QString aboutToWrite = QStringLiteral("IMMEDIATE");
    const QString reading = QStringLiteral("DEFERRED");

    QTest::newRow("another program writing throughout") << OtherLocks{{writing, -1}} << false;
    // A reader lets the Save write, but not commit.
    QTest::newRow("another program reading throughout") << OtherLocks{{reading, -1}} << false;
    // Well within the one wait.
    QTest::newRow("another program writing for 0.1 s") << OtherLocks{{writing, 100}} << true;
    // Its writes not yet committed, so that reading goes on: a Save that
    // takes the write lock only at its first write can't wait for it.
    QTest::newRow("another program about to write for 0.1 s") << OtherLocks{{aboutToWrite, 100}} << true;
    // The write lock comes late in the wait, and the reader, taken under the
    // writer's lock, outlasts what is left of it. SQLite's busy handler
    // sleeps 1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50 ms, then the rest: the
    // Save tries for the write lock at 178, 228 and 250 ms, gets it at 228,
    // and its commit gives up by 250; a second whole wait would try on until
    // 228 + 250 ms, and commit. A late writer fails the Save at its BEGIN, a
    // late reader outlasts a second wait too: the same box, only the fault
    // slips by.
    QTest::newRow("another program about to write for 0.2 s and a third reading for 0.4 s")
        << OtherLocks{{aboutToWrite, 200}, {reading, 400}} << false;
}

void TestStoredSettingsFaults::lockedSave()
{
    QFETCH(OtherLocks, locks);
    QFETCH(bool, kept);

    QList<QPair<QString, QVariant>> rows;
    for (const Setting &setting : settings())
        rows.append({setting.key.toUpper(), setting.good});
    QVERIFY(seedFile(rows));
    ContainerProducer *panel = openPanel();
    QCOMPARE(TestSupport::messages(), QStringList());
    panel->PopupMenu1()->setListIndex(3); // "Red"
    panel->PushButtonApply()->Push();
    const Rows before = storedRows();
    Rows saved = before;
    saved[2] = QStringList{QStringLiteral("COLORTIME"), QStringLiteral("Red")};

    // Nothing else runs while the store waits for a lock, the clock of the
    // Presenter window included: the store gives up within a quarter of a
    // second.
    const QList<int> waits = busyTimeouts();
    QCOMPARE(waits.size(), 1);
    QVERIFY2(waits.first() > 0 && waits.first() <= 250, qPrintable(QString::number(waits.first())));

    OtherPrograms others(locks);
    QVERIFY(others.held());
    if (kept) {
        // The Save waits the locks out and writes, without a word.
        QVERIFY_THROWS_NO_EXCEPTION(others.save(panel));
        QCOMPARE(TestSupport::messages(), QStringList());
        others.end();
        QCOMPARE(storedRows(), saved);
    } else {
        // One box for the whole Save, and behind it the audience's countdown
        // goes on: 44 minutes at Apply, one minute less at the box.
        const ContainerView *presented = WindowPresenter::Instance()->ContainerView1();
        QStringList shown;
        QList<QImage> drawn{Pixels::grab(WindowPresenter::Instance())};
        {
            TestSupport::WhileBoxIsUp boxIsUp([&](const QString &) {
                QVERIFY(PanelFixture::awaitTick(60 * 1000));
                QCOMPARE(presented->TimeCurrent->dateTime(), Date::Now()->dateTime());
                shown << presented->CountdownText;
                drawn << Pixels::grab(WindowPresenter::Instance());
            });
            QVERIFY_THROWS_NO_EXCEPTION(others.save(panel));
        }
        QCOMPARE(TestSupport::takeMessages(), QStringList{notSaved(locked)});
        QCOMPARE(shown, QStringList{QStringLiteral("43 Minutes")});
        QCOMPARE(drawn.size(), 2);
        QVERIFY2(drawn[1] != drawn[0], "the box shows what was shown before it");

        // Nothing was kept.
        others.end();
        QCOMPARE(storedRows(), before);
    }

    // What this Save spent of the wait, the next has whole again: it waits
    // out a short lock and writes.
    QCOMPARE(busyTimeouts(), QList<int>{250});
    panel->PopupMenu1()->setListIndex(4); // "Yellow"
    panel->PushButtonApply()->Push();
    saved[2] = QStringList{QStringLiteral("COLORTIME"), QStringLiteral("Yellow")};
    OtherPrograms shortLock({{QStringLiteral("EXCLUSIVE"), 100}});
    QVERIFY(shortLock.held());
    QVERIFY_THROWS_NO_EXCEPTION(shortLock.save(panel));
    QCOMPARE(TestSupport::messages(), QStringList());
    shortLock.end();
    QCOMPARE(storedRows(), saved);
}

void TestStoredSettingsFaults::lockedStartOpensAsUsual_data()
{
    QTest::addColumn<int>("lastLockedBox");

    QTest::newRow("lock ends in the first box") << 1;
    QTest::newRow("lock ends in the sixth box") << 6;
}

// Another program holds the file while the Producer window opens; the clock
// ticks behind the boxes, and the lock ends while one of them is up. The
// settings read after it are restored as on a start without a lock, and
// restoring them is no edit: the mirror stays in view, Preview unticked.
void TestStoredSettingsFaults::lockedStartOpensAsUsual()
{
    QFETCH(int, lastLockedBox);

    // The keys a locked select misses are not in the file: a start without
    // the lock restores the same.
    QList<QPair<QString, QVariant>> rows;
    for (const Setting &setting : settings().mid(lastLockedBox))
        rows.append({setting.key.toUpper(), setting.good});
    QVERIFY(seedFile(rows));

    const QDateTime opening = QDateTime(QDate(2026, 12, 12), QTime(10, 0));
    const QDateTime shown = opening.addSecs(30);
    const auto displays = [](ContainerProducer *panel) {
        WindowProducer *window = WindowProducer::Instance();
        return Pixels::grab(window).copy(QRect(panel->mapTo(window, QPoint(308, 20)), panel->ContainerView1()->size()));
    };

    ContainerProducer *panel = openPanel();
    QCOMPARE(TestSupport::messages(), QStringList());
    const QStringList usualStates = controlStates(panel);
    TestSupport::setNow(shown);
    tick(0);
    const QImage usual = displays(panel);
    closeWindows();

    TestSupport::setNow(opening);
    SqlFile::HeldLock lock(preferencesFile());
    QVERIFY(lock.held());
    int boxes = 0;
    {
        TestSupport::WhileBoxIsUp boxIsUp([&](const QString &) {
            QVERIFY(PanelFixture::awaitTick());
            if (++boxes == lastLockedBox) {
                lock.release();
                QVERIFY(PanelFixture::awaitTick());
            }
        });
        panel = openPanel();
    }
    QCOMPARE(TestSupport::takeMessages(), times(lastLockedBox, locked));
    QCOMPARE(controlStates(panel), usualStates);
    QVERIFY(!panel->CheckBoxPreview()->Value());
    QVERIFY(!panel->HasUnchecked);
    QVERIFY(PanelFixture::mirrorInPlace(*panel));
    // The guard holds until the first tick after the opening, as usual.
    QVERIFY(panel->setting);

    TestSupport::setNow(shown);
    tick(0);
    const QImage drawn = displays(panel);
    const QColor background =
        ColorNames::colorOf(panel->ContainerView1()->ColorBackground, ColorNames::fallbackBackground);
    QVERIFY(Pixels::count(drawn, drawn.rect(), background.rgb()) > drawn.width() * drawn.height() / 2);
    QCOMPARE(drawn, usual);

    // The first edit shows the preview, as after any start.
    panel->PopupMenu1()->setListIndex(3);
    QVERIFY(panel->CheckBoxPreview()->Value());
    QVERIFY(PanelFixture::previewInPlace(*panel));
}

QTEST_MAIN(TestStoredSettingsFaults)
#include "tst_storedsettingsfaults.moc"

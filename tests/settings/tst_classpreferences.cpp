/*
 * Exercises classPreferences, a settings store kept in an SQLite file, against a real file under
 * an identifier of its own. Each test starts and ends with that store's folder removed. Cleanup
 * also requires that no QSqlDatabase connection is left open, so every store must give its
 * connection back when destroyed. Fixtures are built and results are read straight from the same
 * file through SqlFile::run, apart from the store; this lets a test plant foreign schemas,
 * duplicate rows or refusing triggers and then check the exact rows. writeTyped, readTyped and
 * decoyFor route values to the setter and getter matching their QVariant type, while TestSupport's
 * recorded messages, the PreferencesChanged signal and lastWriteOutcome/lastWriteError show how
 * each failure was reported.
 */
#include "settings/ApplicationIdentifier.h"
#include "settings/classPreferences.h"
#include "support/sqlfile.h"
#include "support/testsupport.h"
#include "toolkit/exceptions.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// An identifier distinct from applicationIdentifier(), so tests create, wipe and remove only their
// own store and never the one the program uses.
const QString identifier = applicationIdentifier() + QStringLiteral(".test");
// The schema the store makes on a first run. Tests compare sqlite_master with it and also use it
// to build fixtures by hand; its AUTOINCREMENT is why SQLite adds a sqlite_sequence table beside
// it.
const QString tableStatement =
    QStringLiteral("CREATE TABLE tblPreferences(id integer PRIMARY KEY AUTOINCREMENT,key varchar,value varchar);");

using SqlFile::Rows;

// Both paths come from TestSupport for this identifier; unreachableFileIsQuiet checks that the
// store's own fileName() equals filePath().
QString folderPath()
{
    return TestSupport::preferencesFolder(identifier);
}

QString filePath()
{
    return TestSupport::preferencesFile(identifier);
}

// Runs the statements on the store's file over a connection of its own and gives back any result
// rows as lists of texts. Tests compare it with Rows() after statements that return nothing.
Rows onFile(const QStringList &statements)
{
    return SqlFile::run(filePath(), statements);
}

Rows storedRows()
{
    // Ordering by id keeps insertion order, so an updated row stays where it was and an inserted
    // one comes last.
    return onFile({QStringLiteral("SELECT key, value FROM tblPreferences ORDER BY id")});
}

QByteArray fileBytes()
{
    QFile file(filePath());
    // An empty array when the file can't be opened; brokenFileShowsDatabaseText compares snapshots
    // to prove the store changed no byte.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Renders a QVariant through QDebug, type included, for failure messages where plain text would
// hide a wrong type.
QString describe(const QVariant &value)
{
    QString text;
    QDebug(&text) << value;
    return text;
}

// Exact equality: doubles and singles bit for bit (so -0 is not 0), any NaN
// equal to any NaN.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // The type must match first, so a getter that returns a double 2.0 where a qlonglong 2 is
    // expected fails.
    if (a.typeId() != b.typeId())
        return false;
    // A float widens to double exactly, so one bit comparison serves both; it keeps -0.0 apart
    // from 0.0, which differ only in the sign bit and compare equal with ==.
    if (a.typeId() == QMetaType::Double || a.typeId() == QMetaType::Float) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        // NaN is handled before memcmp because NaNs may differ in their payload bits and never
        // compare equal with ==.
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) && std::isnan(y);
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    // Booleans, integers, colours and texts use QVariant's own equality.
    return a == b;
}

// Picks the typed setter from the value's QVariant type. QFAIL records the failure and returns
// from this helper only.
void writeTyped(classPreferences &prefs, const QString &key, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        prefs.setBooleanValue(key, value.toBool());
        break;
    // Integer rows are built as qlonglong so 64-bit extremes fit.
    case QMetaType::LongLong:
        prefs.setIntegerValue(key, value.toLongLong());
        break;
    case QMetaType::Double:
        prefs.setDoubleValue(key, value.toDouble());
        break;
    case QMetaType::Float:
        prefs.setSingleValue(key, value.toFloat());
        break;
    case QMetaType::QColor:
        prefs.setColorValue(key, value.value<QColor>());
        break;
    case QMetaType::QString:
        prefs.setStringValue(key, value.toString());
        break;
    default:
        QFAIL("no setter for this type");
    }
}

// The getter for the type of the default.
QVariant readTyped(classPreferences &prefs, const QString &key, const QVariant &defaultValue)
{
    switch (defaultValue.typeId()) {
    case QMetaType::Bool:
        return prefs.getBooleanValue(key, defaultValue.toBool());
    case QMetaType::LongLong:
        // Wrapped as qlonglong so the result's type matches the expected value in sameValue
        // whatever integer type the getter returns.
        return qlonglong(prefs.getIntegerValue(key, defaultValue.toLongLong()));
    case QMetaType::Double:
        return prefs.getDoubleValue(key, defaultValue.toDouble());
    case QMetaType::Float:
        return prefs.getSingleValue(key, defaultValue.toFloat());
    case QMetaType::QColor:
        return QVariant::fromValue(prefs.getColorValue(key, defaultValue.value<QColor>()));
    case QMetaType::QString:
        return prefs.getStringValue(key, defaultValue.toString());
    default:
        // Any other type gives an invalid QVariant, which sameValue rejects on type.
        return QVariant();
    }
}

// A default of the same type that no case reads back, so a getter that
// ignores the stored text shows.
QVariant decoyFor(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return !value.toBool();
    case QMetaType::LongLong:
        return qlonglong(424242);
    case QMetaType::Double:
        return 42.5;
    case QMetaType::Float:
        return 42.5f;
    case QMetaType::QColor:
        return QVariant::fromValue(QColor(Qt::magenta));
    default:
        return QStringLiteral("decoy");
    }
}

// Alpha defaults to 255, fully opaque.
QVariant color(int r, int g, int b, int a = 255)
{
    return QVariant::fromValue(QColor(r, g, b, a));
}

// 2^53 is the largest power of two below which every integer fits exactly in a double; the rows at
// 2^53+1 catch an integer that passes through a double on its way.
constexpr qint64 twoTo53 = qint64(1) << 53;
constexpr qint64 int64Min = std::numeric_limits<qint64>::min();
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();

// Which broken file layout a data row sets up. FolderIsAFile, FileIsAFolder and
// FileRemovedAfterOpening drive unreachableFileIsQuiet; TableMissing and NotADatabase drive
// brokenFileShowsDatabaseText.
enum Fixture { FolderIsAFile, FileIsAFolder, FileRemovedAfterOpening, TableMissing, NotADatabase };

} // namespace

// Lets QTest::addColumn<Fixture> carry the enum; the macro is placed at global scope, outside the
// anonymous namespace.
Q_DECLARE_METATYPE(Fixture)

class TestClassPreferences : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once, then init and cleanup around each test function and each of
    // its data rows.
    void initTestCase();
    void init();
    void cleanup();

    void firstRunMakesFolderFileAndTable();
    void laterRunUsesExistingFileUnchanged();
    void twoStoresOnOneFileWorkSideBySide();
    void firstWriteInsertsLaterOnesUpdate();
    void textsStoredVerbatim_data();
    void textsStoredVerbatim();
    void missingKeyGivesDefaultOrRaises();
    void deleteValueRemovesOnlyItsKey();
    void duplicateRowsFromElsewhere();
    void unreachableFileIsQuiet_data();
    void unreachableFileIsQuiet();
    void brokenFileShowsDatabaseText_data();
    void brokenFileShowsDatabaseText();
    void databaseWithoutTheTableGainsIt();
    void failedWritesAfterSelect();
    void writtenTogetherOrNotAtAll_data();
    void writtenTogetherOrNotAtAll();
    void typedValuesRoundTrip_data();
    void typedValuesRoundTrip();
    void storedTextsReadByType_data();
    void storedTextsReadByType();
    void colorKeyIsAnyValueWithThatText();
    void pictureRoundTripsAsBase64Png();
};

void TestClassPreferences::initTestCase()
{
    TestSupport::init();
}

// Removes anything an earlier test or run left behind, since several tests depend on the folder
// not existing, and clears messages so each test sees only its own.
void TestClassPreferences::init()
{
    TestSupport::removeStore(identifier);
    QVERIFY(!QFileInfo::exists(folderPath()));
    TestSupport::clearMessages();
}

// Runs after the test function returns and its stores are destroyed, so a store that keeps its
// named connection fails here.
void TestClassPreferences::cleanup()
{
    // Every store has given back its connection.
    QCOMPARE(QSqlDatabase::connectionNames(), QStringList());
    TestSupport::removeStore(identifier);
}

void TestClassPreferences::firstRunMakesFolderFileAndTable()
{
    // Constructing the store alone must make the folder, the file and the table, with no message.
    classPreferences prefs(identifier);

    QVERIFY(QFileInfo(folderPath()).isDir());
    QVERIFY(QFileInfo(filePath()).isFile());
    QCOMPARE(TestSupport::messages(), QStringList());
    QVERIFY(!prefs.hasKey(QStringLiteral("format")));
    QVERIFY(!prefs.hasKey(QStringLiteral("colortime")));

    // SQLite keeps the statement's text, less its closing semicolon.
    QString expected = tableStatement;
    expected.chop(1);
    // sqlite_sequence appears because the table's id uses AUTOINCREMENT.
    QCOMPARE(onFile({QStringLiteral("SELECT name, sql FROM sqlite_master ORDER BY name")}),
             (Rows{{"sqlite_sequence", "CREATE TABLE sqlite_sequence(name,seq)"}, {"tblPreferences", expected}}));
    // The new table is empty: no defaults are written on creation.
    QCOMPARE(storedRows(), Rows());
}

// A file another version made, with an extra column, no AUTOINCREMENT and an upper-case key; the
// store must read it and leave its schema alone.
void TestClassPreferences::laterRunUsesExistingFileUnchanged()
{
    const QString otherTable =
        QStringLiteral("CREATE TABLE tblPreferences(id INTEGER PRIMARY KEY, key TEXT, value TEXT, note TEXT)");
    QVERIFY(QDir().mkpath(folderPath()));
    QCOMPARE(
        onFile({otherTable, QStringLiteral("INSERT INTO tblPreferences (key, value) VALUES ('COLORTIME', 'Red')")}),
        Rows());

    classPreferences prefs(identifier);

    QCOMPARE(TestSupport::messages(), QStringList());
    // Lookups ignore case: "colortime" and "ColorTime" both find the row stored as "COLORTIME".
    QVERIFY(prefs.hasKey(QStringLiteral("colortime")));
    QCOMPARE(prefs.getStringValue(QStringLiteral("ColorTime"), QString()), QStringLiteral("Red"));
    // Still one table and no sqlite_sequence, so the store did not create or rebuild its own table
    // here.
    QCOMPARE(onFile({QStringLiteral("SELECT name, sql FROM sqlite_master")}), (Rows{{"tblPreferences", otherTable}}));
}

void TestClassPreferences::twoStoresOnOneFileWorkSideBySide()
{
    classPreferences first(identifier);
    first.setStringValue(QStringLiteral("message"), QStringLiteral("hello"));

    classPreferences second(identifier);
    QVERIFY(second.hasKey(QStringLiteral("message")));
    QCOMPARE(second.getStringValue(QStringLiteral("message"), QString()), QStringLiteral("hello"));
    second.setStringValue(QStringLiteral("message"), QStringLiteral("bye"));
    // The first store sees the second's update, so values are read from the file on each call and
    // not cached.
    QCOMPARE(first.getStringValue(QStringLiteral("message"), QString()), QStringLiteral("bye"));

    // Neither store holds a lock between calls: a third party can write.
    QCOMPARE(onFile({QStringLiteral("INSERT INTO tblPreferences (key, value) VALUES ('FORMAT', '2')")}), Rows());
    // The text '2' written by another connection reads back as the integer 2 through either store.
    QCOMPARE(first.getIntegerValue(QStringLiteral("format"), 0), 2);
    QCOMPARE(second.getIntegerValue(QStringLiteral("format"), 0), 2);

    // MESSAGE was updated in place and so keeps its first position; FORMAT, inserted later, comes
    // after it.
    QCOMPARE(storedRows(), (Rows{{"MESSAGE", "bye"}, {"FORMAT", "2"}}));
    QCOMPARE(TestSupport::messages(), QStringList());
}

void TestClassPreferences::firstWriteInsertsLaterOnesUpdate()
{
    classPreferences prefs(identifier);
    // PreferencesChanged is counted on inserts and updates alike.
    QSignalSpy changed(&prefs, &classPreferences::PreferencesChanged);

    prefs.setStringValue(QStringLiteral("message"), QStringLiteral("first"));
    QCOMPARE(changed.count(), 1);
    const Rows inserted = onFile({QStringLiteral("SELECT id, key, value FROM tblPreferences")});
    QCOMPARE(inserted.size(), 1);
    // mid(1) drops the id, which SQLite assigns; it is kept to check that later writes reuse it.
    QCOMPARE(inserted[0].mid(1), (QStringList{"MESSAGE", "first"}));

    prefs.setStringValue(QStringLiteral("Message"), QStringLiteral("second"));
    prefs.setStringValue(QStringLiteral("MESSAGE"), QStringLiteral("third"));
    // Three signals, one per set call, though only one row exists.
    QCOMPARE(changed.count(), 3);
    // Same row, same id: updated in place.
    QCOMPARE(onFile({QStringLiteral("SELECT id, key, value FROM tblPreferences")}),
             (Rows{{inserted[0][0], "MESSAGE", "third"}}));
    QVERIFY(prefs.hasKey(QStringLiteral("mEsSaGe")));
    QCOMPARE(prefs.getStringValue(QStringLiteral("message"), QString()), QStringLiteral("third"));
    QCOMPARE(TestSupport::messages(), QStringList());
}

// Each row gives a key, the value written and the key as it should sit in the file, upper-cased
// whole, including any SQL words inside it.
void TestClassPreferences::textsStoredVerbatim_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("storedKey");

    QTest::newRow("apostrophes") << "message"
                                 << "It's the speaker's turn"
                                 << "MESSAGE";
    // Values and keys holding SQL syntax must be stored as literal text; if spliced into a
    // statement they would drop the table or match every row.
    QTest::newRow("statement in value") << "message"
                                        << "'); DROP TABLE tblPreferences; --"
                                        << "MESSAGE";
    QTest::newRow("statement in key") << "x'); DROP TABLE tblPreferences; --"
                                      << "v"
                                      << "X'); DROP TABLE TBLPREFERENCES; --";
    QTest::newRow("key matching every row") << "a' OR '1'='1"
                                            << "v"
                                            << "A' OR '1'='1";
    QTest::newRow("empty value") << "message"
                                 << ""
                                 << "MESSAGE";
    QTest::newRow("empty key") << ""
                               << "v"
                               << "";
    // A null QString reads back equal to an empty one, and the typeof check in the test shows it
    // is stored as text, not SQL NULL.
    QTest::newRow("null value") << "message" << QString() << "MESSAGE";
    QTest::newRow("null key") << QString() << "v"
                              << "";
    QTest::newRow("quotes, backslash, wildcards") << "message"
                                                  << "say \"hi\" \\ 100% _done_"
                                                  << "MESSAGE";
    // Multi-byte characters and CR LF must survive unchanged.
    QTest::newRow("non-ASCII and line breaks") << "message" << QString::fromUtf8("Grüße\r\n時間 ⏱") << "MESSAGE";
}

void TestClassPreferences::textsStoredVerbatim()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, storedKey);

    classPreferences prefs(identifier);
    // An unrelated row that must stay intact, for instance when the key "a' OR '1'='1" is written.
    prefs.setStringValue(QStringLiteral("other"), QStringLiteral("keep"));
    // Writing the key twice runs the insert and then the update with the same awkward key.
    prefs.setStringValue(key, QStringLiteral("before"));
    prefs.setStringValue(key, value);

    QVERIFY(prefs.hasKey(key));
    // A stored empty text is a value, not a reason to use the default.
    QCOMPARE(prefs.getStringValue(key, QStringLiteral("fallback")), value);
    // typeof shows both columns hold SQLite text, even for empty and null values.
    QCOMPARE(onFile({QStringLiteral("SELECT key, value, typeof(key), typeof(value) FROM tblPreferences ORDER BY id")}),
             (Rows{{"OTHER", "keep", "text", "text"}, {storedKey, value, "text", "text"}}));
    QCOMPARE(TestSupport::messages(), QStringList());
}

void TestClassPreferences::missingKeyGivesDefaultOrRaises()
{
    classPreferences prefs(identifier);
    prefs.setStringValue(QStringLiteral("other"), QStringLiteral("keep"));
    // The spy starts after the setup write, so any signal would come from the reads below.
    QSignalSpy changed(&prefs, &classPreferences::PreferencesChanged);

    QCOMPARE(prefs.getStringValue(QStringLiteral("absent"), QStringLiteral("fallback")), QStringLiteral("fallback"));
    // Empty text, false and zero are defaults like any other.
    QCOMPARE(prefs.getStringValue(QStringLiteral("absent"), QString()), QString());
    QCOMPARE(prefs.getBooleanValue(QStringLiteral("absent"), false), false);
    QCOMPARE(prefs.getIntegerValue(QStringLiteral("absent"), 0), 0);
    // A nil picture is no default at all.
    QVERIFY_THROWS_EXCEPTION(KeyNotFoundException, prefs.getPictureValue(QStringLiteral("absent"), QImage()));

    QVERIFY(!prefs.hasKey(QStringLiteral("absent")));
    // Reads with defaults insert nothing into the file.
    QCOMPARE(storedRows(), (Rows{{"OTHER", "keep"}}));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(TestSupport::messages(), QStringList());
}

void TestClassPreferences::deleteValueRemovesOnlyItsKey()
{
    classPreferences prefs(identifier);
    prefs.setStringValue(QStringLiteral("message"), QStringLiteral("hello"));
    prefs.setIntegerValue(QStringLiteral("format"), 2);
    QSignalSpy changed(&prefs, &classPreferences::PreferencesChanged);

    // Deletion ignores case like the other lookups: "Message" removes the row stored as "MESSAGE".
    prefs.deleteValue(QStringLiteral("Message"));
    QVERIFY(!prefs.hasKey(QStringLiteral("message")));
    QCOMPARE(storedRows(), (Rows{{"FORMAT", "2"}}));

    // Deleting a key that is gone raises KeyNotFoundException and leaves other rows as they were.
    QVERIFY_THROWS_EXCEPTION(KeyNotFoundException, prefs.deleteValue(QStringLiteral("message")));
    QCOMPARE(storedRows(), (Rows{{"FORMAT", "2"}}));
    // Zero even after the successful delete: deleteValue emits no PreferencesChanged.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(TestSupport::messages(), QStringList());
}

void TestClassPreferences::duplicateRowsFromElsewhere()
{
    QVERIFY(QDir().mkpath(folderPath()));
    // Two rows under one key, as another program could leave them; the store's own writes never
    // make such a pair.
    QCOMPARE(onFile({tableStatement, QStringLiteral("INSERT INTO tblPreferences (key, value) VALUES ('DUP', 'first'), "
                                                    "('DUP', 'second'), ('OTHER', 'keep')")}),
             Rows());
    classPreferences prefs(identifier);

    // Of the duplicates, the first inserted is read.
    QCOMPARE(prefs.getStringValue(QStringLiteral("dup"), QString()), QStringLiteral("first"));
    prefs.setStringValue(QStringLiteral("dup"), QStringLiteral("both"));
    // The set updates every row with the key and inserts none; the delete then removes both.
    QCOMPARE(storedRows(), (Rows{{"DUP", "both"}, {"DUP", "both"}, {"OTHER", "keep"}}));
    prefs.deleteValue(QStringLiteral("dup"));
    QCOMPARE(storedRows(), (Rows{{"OTHER", "keep"}}));
}

void TestClassPreferences::unreachableFileIsQuiet_data()
{
    QTest::addColumn<Fixture>("fixture");
    QTest::addColumn<QStringList>("openingMessages");

    // The expected opening messages: a file where the folder should be fails to create, a folder
    // where the file should be fails to connect, and a file removed later gives nothing while
    // opening.
    QTest::newRow("folder path is a file") << FolderIsAFile << QStringList{"Error creating preferences file"};
    QTest::newRow("file path is a folder") << FileIsAFolder << QStringList{"Error connecting to preferences file"};
    QTest::newRow("file removed after opening") << FileRemovedAfterOpening << QStringList();
}

void TestClassPreferences::unreachableFileIsQuiet()
{
    QFETCH(Fixture, fixture);
    QFETCH(QStringList, openingMessages);

    if (fixture == FolderIsAFile) {
        // In the data folder, which no store may have made yet.
        QVERIFY(QDir().mkpath(QFileInfo(folderPath()).absolutePath()));
        QFile blocker(folderPath());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else if (fixture == FileIsAFolder) {
        // mkpath makes a directory at the file's own path, so SQLite can't open it as a database.
        QVERIFY(QDir().mkpath(filePath()));
    }
    classPreferences prefs(identifier);
    if (fixture == FileRemovedAfterOpening) {
        // A first write makes sure the file was in use before it disappears.
        prefs.setStringValue(QStringLiteral("message"), QStringLiteral("gone"));
        QVERIFY(QFile::remove(filePath()));
    }
    QCOMPARE(TestSupport::messages(), openingMessages);
    TestSupport::clearMessages();
    // The spy starts after the opening messages are checked and cleared.
    QSignalSpy changed(&prefs, &classPreferences::PreferencesChanged);

    QVERIFY(!prefs.hasKey(QStringLiteral("message")));
    // With the file out of reach the getters ignore their defaults: "fallback" gives empty text, 3
    // gives 0 and true gives false.
    QCOMPARE(prefs.getStringValue(QStringLiteral("message"), QStringLiteral("fallback")), QString());
    QCOMPARE(prefs.getIntegerValue(QStringLiteral("format"), 3), 0);
    QCOMPARE(prefs.getBooleanValue(QStringLiteral("preview"), true), false);
    prefs.setStringValue(QStringLiteral("message"), QStringLiteral("lost"));
    // Quiet, but the caller can tell.
    QCOMPARE(prefs.lastWriteOutcome(), classPreferences::WriteOutcome::FailedSilently);
    // A folder at the file's path gives SQLite's open error; in the other cases the store reports
    // that the file is missing.
    QCOMPARE(prefs.lastWriteError(), fixture == FileIsAFolder ? QStringLiteral("unable to open database file")
                                                              : QStringLiteral("the file does not exist"));
    // fileName still reports the intended path even though nothing could be opened.
    QCOMPARE(prefs.fileName(), filePath());
    // Unlike deleteValue on a reachable file, a delete here neither raises nor shows a message.
    prefs.deleteValue(QStringLiteral("message"));

    QCOMPARE(changed.count(), 0);
    QCOMPARE(TestSupport::messages(), QStringList());
    // The failed calls created no file, not even in the case where one had existed.
    QVERIFY(!QFileInfo(filePath()).isFile());

    // Once the file can be reached, the same store works.
    if (fixture == FolderIsAFile)
        QVERIFY(QFile::remove(folderPath()));
    else if (fixture == FileIsAFolder)
        QVERIFY(QDir().rmdir(filePath()));
    // Rebuilds folder, table and a row by hand; the same store object then reaches them without
    // being reopened.
    QVERIFY(QDir().mkpath(folderPath()));
    QCOMPARE(
        onFile({tableStatement, QStringLiteral("INSERT INTO tblPreferences (key, value) VALUES ('MESSAGE', 'back')")}),
        Rows());
    QVERIFY(prefs.hasKey(QStringLiteral("message")));
    prefs.setStringValue(QStringLiteral("format"), QStringLiteral("1"));
    QCOMPARE(prefs.lastWriteOutcome(), classPreferences::WriteOutcome::Written);
    QCOMPARE(prefs.lastWriteError(), QString());
    // Exactly one signal, from the one successful write.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(storedRows(), (Rows{{"MESSAGE", "back"}, {"FORMAT", "1"}}));
    QCOMPARE(TestSupport::messages(), QStringList());
}

void TestClassPreferences::brokenFileShowsDatabaseText_data()
{
    QTest::addColumn<Fixture>("fixture");
    QTest::addColumn<QString>("databaseText");

    QTest::newRow("not a database") << NotADatabase << "file is not a database";
    // The table can't be made, and the file stays as it was.
    QTest::newRow("read-only database without the table") << TableMissing << "no such table: tblPreferences";
}

void TestClassPreferences::brokenFileShowsDatabaseText()
{
    QFETCH(Fixture, fixture);
    QFETCH(QString, databaseText);

    QVERIFY(QDir().mkpath(folderPath()));
    if (fixture == TableMissing) {
        // A database with only some other table; made read-only so the store can't add its own.
        QCOMPARE(onFile({QStringLiteral("CREATE TABLE other(x)")}), Rows());
        // Makes the file read-only; the row is skipped when the user can still write to it.
        if (!SqlFile::makeUnwritable(filePath()))
            QSKIP("This user can write to a read-only file, and the file can't be made immutable");
    } else {
        QFile file(filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Plain text in place of a database, so SQLite rejects the file.
        file.write(QByteArray("Tavolin notes, not a database.\n").repeated(40));
    }
    // Snapshot compared at the end to prove nothing was repaired or overwritten.
    const QByteArray before = fileBytes();

    classPreferences prefs(identifier);
    // A broken file shows nothing when the store is constructed; the messages come when it is
    // used.
    QCOMPARE(TestSupport::messages(), QStringList());
    QSignalSpy changed(&prefs, &classPreferences::PreferencesChanged);

    QVERIFY(!prefs.hasKey(QStringLiteral("message")));
    // As with an unreachable file, the default is not used and empty text comes back.
    QCOMPARE(prefs.getStringValue(QStringLiteral("message"), QStringLiteral("fallback")), QString());
    prefs.setStringValue(QStringLiteral("message"), QStringLiteral("hello"));
    QCOMPARE(prefs.lastWriteOutcome(), classPreferences::WriteOutcome::FailedShown);
    QCOMPARE(prefs.lastWriteError(), databaseText);
    prefs.deleteValue(QStringLiteral("message"));

    // One message per select; nothing further ran and nothing was repaired.
    QCOMPARE(TestSupport::messages(), QStringList(4, databaseText));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(fileBytes(), before);
}

void TestClassPreferences::databaseWithoutTheTableGainsIt()
{
    // A database that holds another table but not the store's one.
    QVERIFY(QDir().mkpath(folderPath()));
    QCOMPARE(onFile({QStringLiteral("CREATE TABLE other(x)"), QStringLiteral("INSERT INTO other VALUES ('kept')")}),
             Rows());

    classPreferences prefs(identifier);
    QString made = tableStatement;
    made.chop(1);
    QCOMPARE(onFile({QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name")}),
             (Rows{{"other", "CREATE TABLE other(x)"},
                   {"sqlite_sequence", "CREATE TABLE sqlite_sequence(name,seq)"},
                   {"tblPreferences", made}}));
    // The existing table and its row survive the store creating its own.
    QCOMPARE(onFile({QStringLiteral("SELECT x FROM other")}), Rows{{"kept"}});

    QVERIFY(!prefs.hasKey(QStringLiteral("message")));
    prefs.setStringValue(QStringLiteral("message"), QStringLiteral("hello"));
    QCOMPARE(prefs.lastWriteOutcome(), classPreferences::WriteOutcome::Written);
    QCOMPARE(storedRows(), (Rows{{"MESSAGE", "hello"}}));
    QCOMPARE(TestSupport::messages(), QStringList());
}

void TestClassPreferences::failedWritesAfterSelect()
{
    QVERIFY(QDir().mkpath(folderPath()));
    // Triggers refuse every insert, update and delete with their own texts, which become the
    // store's error texts.
    const Rows made =
        onFile({tableStatement, QStringLiteral("INSERT INTO tblPreferences (key, value) VALUES ('MESSAGE', 'kept')"),
                QStringLiteral("CREATE TRIGGER noInsert BEFORE INSERT ON tblPreferences "
                               "BEGIN SELECT RAISE(ABORT, 'insert refused'); END"),
                QStringLiteral("CREATE TRIGGER noUpdate BEFORE UPDATE ON tblPreferences "
                               "BEGIN SELECT RAISE(ABORT, 'update refused'); END"),
                QStringLiteral("CREATE TRIGGER noDelete BEFORE DELETE ON tblPreferences "
                               "BEGIN SELECT RAISE(ABORT, 'delete refused'); END")});
    QCOMPARE(made, Rows());
    classPreferences prefs(identifier);
    QSignalSpy changed(&prefs, &classPreferences::PreferencesChanged);

    // "format" is absent, so this is an insert; its refusal is shown as a message and reported as
    // FailedShown.
    prefs.setStringValue(QStringLiteral("format"), QStringLiteral("2"));
    QCOMPARE(TestSupport::messages(), QStringList{"insert refused"});
    QCOMPARE(prefs.lastWriteOutcome(), classPreferences::WriteOutcome::FailedShown);
    QCOMPARE(prefs.lastWriteError(), QStringLiteral("insert refused"));
    // PreferencesChanged is emitted even though the insert was refused.
    QCOMPARE(changed.count(), 1);

    // "message" exists, so this is an update; its refusal is reported as FailedSilently, with no
    // new message.
    prefs.setStringValue(QStringLiteral("message"), QStringLiteral("changed"));
    QCOMPARE(prefs.lastWriteOutcome(), classPreferences::WriteOutcome::FailedSilently);
    QCOMPARE(prefs.lastWriteError(), QStringLiteral("update refused"));
    QCOMPARE(changed.count(), 2);

    // The refused delete shows nothing and emits nothing.
    prefs.deleteValue(QStringLiteral("message"));
    QCOMPARE(changed.count(), 2);

    QCOMPARE(TestSupport::messages(), QStringList{"insert refused"});
    // The file still holds only the fixture's row.
    QCOMPARE(storedRows(), (Rows{{"MESSAGE", "kept"}}));
}

void TestClassPreferences::writtenTogetherOrNotAtAll_data()
{
    QTest::addColumn<QString>("refusal"); // a statement that makes one write fail; none when empty
    // True when a setter inside the batch raises instead of a write failing.
    QTest::addColumn<bool>("throws");
    QTest::addColumn<QString>("reason");
    // Calls that ran, each followed by PreferencesChanged: a refused update of A stops the batch
    // after one, a refused insert of D comes at the fourth, and the exception follows two.
    QTest::addColumn<int>("writesRun"); // with PreferencesChanged after each

    QTest::newRow("all written") << QString() << false << QString() << 4;
    QTest::newRow("the first write refused")
        << QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON tblPreferences WHEN NEW.key = 'A' "
                          "BEGIN SELECT RAISE(ABORT, 'update refused'); END")
        << false << QStringLiteral("update refused") << 1;
    QTest::newRow("the last write refused")
        << QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tblPreferences WHEN NEW.key = 'D' "
                          "BEGIN SELECT RAISE(ABORT, 'insert refused'); END")
        << false << QStringLiteral("insert refused") << 4;
    // A picture without PNG data, between the second and the third write.
    QTest::newRow("an exception from a setter") << QString() << true << QString() << 2;
}

// The writes in one writeTogether reach the file all together or, when one
// fails, none; the store shows no box but gives the reason, and works as
// before afterwards.
void TestClassPreferences::writtenTogetherOrNotAtAll()
{
    QFETCH(QString, refusal);
    QFETCH(bool, throws);
    QFETCH(QString, reason);
    QFETCH(int, writesRun);

    QVERIFY(QDir().mkpath(folderPath()));
    // A and C exist beforehand, so a and c are updates while b and d are inserts.
    QStringList fixture{tableStatement, QStringLiteral("INSERT INTO tblPreferences (key, value) VALUES ('A', '1')"),
                        QStringLiteral("INSERT INTO tblPreferences (key, value) VALUES ('C', '3')")};
    if (!refusal.isEmpty())
        fixture << refusal;
    QCOMPARE(onFile(fixture), Rows());
    const Rows before = storedRows();
    classPreferences prefs(identifier);
    QSignalSpy changed(&prefs, &classPreferences::PreferencesChanged);

    // Updates and inserts in turn.
    const auto writes = [&] {
        prefs.setStringValue(QStringLiteral("a"), QStringLiteral("10"));
        prefs.setStringValue(QStringLiteral("b"), QStringLiteral("20"));
        if (throws)
            prefs.setPictureValue(QStringLiteral("c"), QImage());
        prefs.setStringValue(QStringLiteral("c"), QStringLiteral("30"));
        prefs.setStringValue(QStringLiteral("d"), QStringLiteral("40"));
    };
    if (throws) {
        // The setter's exception leaves writeTogether uncaught.
        QVERIFY_THROWS_EXCEPTION(NilObjectException, prefs.writeTogether(writes));
    } else {
        // writeTogether gives no value when all writes were kept, or the database's reason when
        // none were.
        const std::optional<QString> notKept = prefs.writeTogether(writes);
        QCOMPARE(notKept, reason.isEmpty() ? std::nullopt : std::optional<QString>(reason));
    }
    QCOMPARE(changed.count(), writesRun);
    // A refusal inside the batch shows no message, unlike a failed write on its own.
    QCOMPARE(TestSupport::messages(), QStringList());
    // Updated rows A and C keep their places; B and D, inserted, follow.
    if (reason.isEmpty() && !throws)
        QCOMPARE(storedRows(), (Rows{{"A", "10"}, {"C", "30"}, {"B", "20"}, {"D", "40"}}));
    else
        QCOMPARE(storedRows(), before);

    // The transaction has ended: a write of its own, and another program's,
    // reach the file.
    prefs.setStringValue(QStringLiteral("e"), QStringLiteral("50"));
    QCOMPARE(prefs.lastWriteOutcome(), classPreferences::WriteOutcome::Written);
    QCOMPARE(onFile({QStringLiteral("INSERT INTO tblPreferences (key, value) VALUES ('F', '60')")}), Rows());
    // Only the last two rows are checked; the earlier ones depend on the data row.
    QCOMPARE(storedRows().mid(storedRows().size() - 2), (Rows{{"E", "50"}, {"F", "60"}}));
    QCOMPARE(TestSupport::messages(), QStringList());

    // Outside it, a read that fails shows its box again.
    QCOMPARE(onFile({QStringLiteral("DROP TABLE tblPreferences")}), Rows());
    // The suppression of messages ended with the batch: this failed read shows its box again.
    QVERIFY(!prefs.hasKey(QStringLiteral("e")));
    QCOMPARE(TestSupport::messages(), QStringList{"no such table: tblPreferences"});
}

void TestClassPreferences::typedValuesRoundTrip_data()
{
    QTest::addColumn<QVariant>("value");
    // A null text means any text form is accepted, as long as the value reads back exactly.
    QTest::addColumn<QString>("storedText"); // null: the text form is free
    QTest::addColumn<QVariant>("expected");

    // Booleans are stored as "True" and "False".
    QTest::newRow("true") << QVariant(true) << "True" << QVariant(true);
    QTest::newRow("false") << QVariant(false) << "False" << QVariant(false);

    const auto integer = [](const char *name, qint64 n) {
        // Integers are stored as plain decimal digits, sign included.
        QTest::newRow(name) << QVariant(qlonglong(n)) << QString::number(n) << QVariant(qlonglong(n));
    };
    integer("integer -5", -5);
    integer("integer 0", 0);
    integer("integer 30", 30);
    integer("integer 2^53", twoTo53);
    integer("integer -2^53", -twoTo53);
    // The first integer a double can't hold; a store passing integers through a double would give
    // back 2^53.
    integer("integer 2^53+1", twoTo53 + 1);
    integer("integer -(2^53+1)", -twoTo53 - 1);
    integer("integer 2^63-1", int64Max);
    integer("integer -2^63", int64Min);

    const auto real = [](const char *name, double d) {
        // The text form of a double is not fixed, but reading it must give the same bits,
        // including -0, infinities and subnormals.
        QTest::newRow(name) << QVariant(d) << QString() << QVariant(d);
    };
    real("double 0.1", 0.1);
    real("double 1/3", 1.0 / 3.0);
    real("double -2.5e-300", -2.5e-300);
    real("double max", std::numeric_limits<double>::max());
    real("double smallest", std::numeric_limits<double>::denorm_min());
    real("double -0", -0.0);
    real("double infinity", std::numeric_limits<double>::infinity());
    real("double -infinity", -std::numeric_limits<double>::infinity());
    // Any NaN reading back counts, as sameValue allows.
    real("double NaN", std::numeric_limits<double>::quiet_NaN());

    const auto single = [](const char *name, float f) {
        QTest::newRow(name) << QVariant(f) << QString() << QVariant(f);
    };
    single("single 0.1", 0.1f);
    single("single 1/3", 1.0f / 3.0f);
    single("single max", std::numeric_limits<float>::max());
    single("single smallest", std::numeric_limits<float>::denorm_min());
    single("single -0", -0.0f);
    single("single infinity", std::numeric_limits<float>::infinity());

    QTest::newRow("colour opaque") << color(10, 20, 30) << QString() << color(10, 20, 30);
    QTest::newRow("colour translucent") << color(250, 128, 0, 40) << QString() << color(250, 128, 0, 40);
    // An invalid QColor must read back as invalid.
    QTest::newRow("colour invalid") << QVariant::fromValue(QColor()) << QString() << QVariant::fromValue(QColor());

    QTest::newRow("text") << QVariant(QStringLiteral("Keynote — 10 min")) << "Keynote — 10 min"
                          << QVariant(QStringLiteral("Keynote — 10 min"));
}

void TestClassPreferences::typedValuesRoundTrip()
{
    QFETCH(QVariant, value);
    QFETCH(QString, storedText);
    QFETCH(QVariant, expected);

    classPreferences prefs(identifier);
    QSignalSpy changed(&prefs, &classPreferences::PreferencesChanged);
    // Exactly one signal per typed write.
    writeTyped(prefs, QStringLiteral("setting"), value);
    QCOMPARE(changed.count(), 1);

    const Rows rows = storedRows();
    QCOMPARE(rows.size(), 1);
    // The key is stored upper-cased, as for texts.
    QCOMPARE(rows[0][0], QStringLiteral("SETTING"));
    if (!storedText.isNull())
        QCOMPARE(rows[0][1], storedText);

    // A decoy default, so the value must come from the stored text and not from the default.
    const QVariant stored = readTyped(prefs, QStringLiteral("setting"), decoyFor(value));
    QVERIFY2(sameValue(stored, expected), qPrintable(describe(stored) + " from " + rows[0][1]));
    // A default comes back through the same text form as a stored value.
    const QVariant fallback = readTyped(prefs, QStringLiteral("absent"), value);
    QVERIFY2(sameValue(fallback, expected), qPrintable(describe(fallback)));
    // Reading an absent key with a default stores nothing.
    QVERIFY(!prefs.hasKey(QStringLiteral("absent")));
}

void TestClassPreferences::storedTextsReadByType_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected"); // its type picks the getter

    // Only "true", in any case, reads as true; "yes", "1" and empty text read as false.
    QTest::newRow("TRUE") << "TRUE" << QVariant(true);
    QTest::newRow("true") << "true" << QVariant(true);
    QTest::newRow("yes") << "yes" << QVariant(false);
    QTest::newRow("1 as Boolean") << "1" << QVariant(false);
    QTest::newRow("empty as Boolean") << "" << QVariant(false);

    const auto integer = [](const char *text, qint64 n) { QTest::newRow(text) << text << QVariant(qlonglong(n)); };
    // Fractions are cut toward zero: "2.9" gives 2 and "-2.9" gives -2.
    integer("2.9", 2);
    integer("-2.9", -2);
    integer(" 42 ", 42);
    integer("+7", 7);
    integer("007", 7);
    // Digits are read up to the first other character, so "12abc" gives 12 and text with no digits
    // gives 0.
    integer("12abc", 12);
    integer("abc", 0);
    integer("", 0);
    integer("9007199254740993.0", twoTo53);   // not a whole number: read through a double
    // Text beyond the 64-bit range, in either direction, including infinity and NaN, reads as the
    // smallest 64-bit integer.
    integer("9223372036854775808", int64Min); // 2^63
    integer("-9223372036854775809", int64Min);
    integer("1e30", int64Min);
    integer("-1e30", int64Min);
    integer("1e400", int64Min);
    integer("nan", int64Min);

    // Doubles accept an exponent and surrounding blanks, and empty text reads as 0.
    QTest::newRow("2.5e3 as double") << "2.5e3" << QVariant(2500.0);
    QTest::newRow("blanks around a double") << " 1.5 " << QVariant(1.5);
    QTest::newRow("empty as double") << "" << QVariant(0.0);
    // A nine-character hexadecimal text puts alpha first, as QColor reads "#AARRGGBB": alpha 0x80,
    // then red, green, blue.
    QTest::newRow("#80112233") << "#80112233" << color(0x11, 0x22, 0x33, 0x80);
    QTest::newRow("red") << "red" << color(255, 0, 0);
    // Text naming no colour gives an invalid QColor, not the default.
    QTest::newRow("no colour") << "nonsense" << QVariant::fromValue(QColor());
}

void TestClassPreferences::storedTextsReadByType()
{
    QFETCH(QString, text);
    QFETCH(QVariant, expected);

    classPreferences prefs(identifier);
    // The text is written as a plain string, then read through the getter chosen by the expected
    // value's type.
    prefs.setStringValue(QStringLiteral("setting"), text);
    const QVariant got = readTyped(prefs, QStringLiteral("setting"), decoyFor(expected));
    QVERIFY2(sameValue(got, expected), qPrintable(describe(got)));
}

void TestClassPreferences::colorKeyIsAnyValueWithThatText()
{
    classPreferences prefs(identifier);
    // The key is given as text here and as an integer on reading.
    prefs.setColorValue(QStringLiteral("42"), QColor(1, 2, 3));

    // The QVariant key 42 finds the row stored under "42", so a key matches by its text form.
    QCOMPARE(prefs.getColorValue(QVariant(42), Qt::black), QColor(1, 2, 3));
    // No row under "43", so the default comes back.
    QCOMPARE(prefs.getColorValue(QVariant(43), Qt::white), QColor(Qt::white));
}

void TestClassPreferences::pictureRoundTripsAsBase64Png()
{
    QImage picture(24, 16, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 10, y * 15, (x * y * 7) % 256, 255 - x * 5));

    classPreferences prefs(identifier);
    QSignalSpy changed(&prefs, &classPreferences::PreferencesChanged);
    prefs.setPictureValue(QStringLiteral("logo"), picture);
    QCOMPARE(changed.count(), 1);

    const Rows rows = storedRows();
    QCOMPARE(rows.size(), 1);
    // Lines may end in CR LF or LF.
    const QStringList lines = rows[0][1].split(QRegularExpression(QStringLiteral("\r?\n")));
    // The Base64 text is broken into several lines, none over 76 characters.
    QVERIFY(lines.size() > 1);
    for (const QString &line : lines)
        QVERIFY2(line.size() <= 76, qPrintable(line));
    // Joined and decoded, the text begins with the PNG file signature.
    QVERIFY(QByteArray::fromBase64(lines.join(QString()).toLatin1()).startsWith("\x89PNG\r\n\x1a\n"));

    // Converted back to ARGB32 because a decoded PNG may come back in another format.
    QCOMPARE(prefs.getPictureValue(QStringLiteral("logo"), QImage()).convertToFormat(QImage::Format_ARGB32), picture);
    // An absent key gives back the default picture.
    QCOMPARE(prefs.getPictureValue(QStringLiteral("absent"), picture).convertToFormat(QImage::Format_ARGB32), picture);

    // A nil picture stores nothing.
    QVERIFY_THROWS_EXCEPTION(NilObjectException, prefs.setPictureValue(QStringLiteral("empty"), QImage()));
    QCOMPARE(storedRows().size(), 1);
    QCOMPARE(changed.count(), 1);

    // Text that holds no picture gives a nil picture.
    prefs.setStringValue(QStringLiteral("logo"), QStringLiteral("not a picture"));
    // Text that decodes to no image gives a null picture, not an exception or the default.
    QVERIFY(prefs.getPictureValue(QStringLiteral("logo"), QImage()).isNull());
}

QTEST_GUILESS_MAIN(TestClassPreferences)
#include "tst_classpreferences.moc"

#include "settings/classPreferences.h"

#include "toolkit/exceptions.h"
#include "toolkit/msgbox.h"
#include "toolkit/text.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

const QString tableName = QStringLiteral("tblPreferences");
// Long enough for another program's single write to finish, short enough
// that the clock does not visibly stop.
constexpr int busyTimeoutMsecs = 250;
const QString tableStatement =
    QStringLiteral("CREATE TABLE tblPreferences(id integer PRIMARY KEY AUTOINCREMENT,key varchar,value varchar);");

// An SQLite file starts with this header; SQLite also takes an empty file
// for an empty database.
bool isSqliteFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() == 0)
        return true;
    static const QByteArray header("SQLite format 3\0", 16);
    return file.read(header.size()) == header;
}

QString nextConnectionName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("classPreferences-%1").arg(++counter);
}

// A null QString binds as SQL NULL, which "key=?" never matches; the file
// must hold empty text instead.
QString sqlText(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

bool run(QSqlQuery &query, const QString &sql, std::initializer_list<QString> texts)
{
    if (!query.prepare(sql))
        return false;
    for (const QString &text : texts)
        query.addBindValue(sqlText(text));
    return query.exec();
}

QString errorText(const QSqlError &error)
{
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

QString errorText(const QSqlQuery &query)
{
    return errorText(query.lastError());
}

// The whole text as a number when it is one (overflow gives
// an infinity), else its leading number, else 0.
double CDbl(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok || std::isinf(value))
        return value;
    return Val(text);
}

QString doubleText(double value)
{
    if (value == 0.0 && std::signbit(value))
        return QStringLiteral("-0"); // QString::number drops the sign
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The fewest digits that read back as the same single, so the file shows
// 0.1 and not the double nearest to it.
QString singleText(float value)
{
    if (!std::isfinite(value) || value == 0.0f)
        return doubleText(double(value));
    for (int precision = 1; precision < 9; ++precision) {
        const QString text = QString::number(double(value), 'g', precision);
        if (static_cast<float>(CDbl(text)) == value)
            return text;
    }
    return QString::number(double(value), 'g', 9);
}

// Str of a value: the text it is stored as.
QString variantText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return doubleText(value.toDouble());
    case QMetaType::Float:
        return singleText(value.toFloat());
    case QMetaType::QColor: {
        const QColor color = value.value<QColor>();
        return color.isValid() ? color.name(QColor::HexArgb) : QString();
    }
    default:
        return value.toString();
    }
}

// A double holds 53 bits, so a whole decimal number is read directly.
qint64 storedInteger(const QString &text)
{
    static const QRegularExpression wholeNumber(QRegularExpression::anchoredPattern(QStringLiteral("[+-]?[0-9]+")));
    const QString trimmed = text.trimmed();
    if (wholeNumber.match(trimmed).hasMatch()) {
        bool ok = false;
        const qint64 exact = trimmed.toLongLong(&ok, 10);
        if (ok)
            return exact;
    }
    return truncToInt64(CDbl(text));
}

// PNG data in Base64, broken into lines of 76 characters.
QString pictureText(const QImage &picture)
{
    if (picture.isNull())
        throw NilObjectException();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG", -1) || png.isEmpty())
        throw NilObjectException();

    constexpr qsizetype lineWidth = 76;
    const QByteArray base64 = png.toBase64();
    QByteArray lines;
    lines.reserve(base64.size() + 2 * (base64.size() / lineWidth));
    for (qsizetype start = 0; start < base64.size(); start += lineWidth) {
        if (start > 0)
            lines += "\r\n";
        lines += base64.mid(start, lineWidth);
    }
    return QString::fromLatin1(lines);
}

} // namespace

classPreferences::classPreferences(const QString &identifier, QObject *parent)
    : QObject(parent), m_connectionName(nextConnectionName())
{
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataFolder.isEmpty())
        throw NilObjectException();
    prefDB = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // A statement that meets another program's lock waits on the GUI thread,
    // where the Presenter window's clock ticks; Qt's default wait is five
    // seconds per statement.
    prefDB.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMsecs));

    const QString folder = QDir(dataFolder).filePath(identifier);
    // A folder that can't be made shows as a file that can't be created.
    QDir().mkpath(folder);
    prefDB.setDatabaseName(QDir(folder).filePath(identifier + QStringLiteral(".preferences")));

    if (!QFileInfo::exists(prefDB.databaseName())) {
        if (!createPrefsFile()) {
            MsgBox(QStringLiteral("Error creating preferences file"));
            return;
        }
    }
    if (!connectDatabase()) {
        MsgBox(QStringLiteral("Error connecting to preferences file"));
        return;
    }
    createMissingTable();
}

classPreferences::~classPreferences()
{
    // The connection can only be removed once no handle to it is left.
    prefDB = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool classPreferences::createDatabaseFile()
{
    prefDB.close();
    return prefDB.open(); // opening a missing file makes it
}

bool classPreferences::connectDatabase()
{
    // Opening would quietly make an empty file without the table in place of
    // one that has gone; only createPrefsFile makes the file.
    if (!QFileInfo::exists(prefDB.databaseName())) {
        prefDB.close();
        return false;
    }
    // A connection opened anew would write outside the transaction.
    if (m_together)
        return prefDB.isOpen();
    return prefDB.isOpen() || prefDB.open();
}

QString classPreferences::connectFailure() const
{
    if (!QFileInfo::exists(prefDB.databaseName()))
        return QStringLiteral("the file does not exist");
    const QString reason = errorText(prefDB.lastError());
    return reason.isEmpty() ? QStringLiteral("the file was closed") : reason;
}

bool classPreferences::execute(const QString &statement, QString *error)
{
    QSqlQuery query(prefDB);
    if (query.exec(statement))
        return true;
    if (error)
        *error = errorText(query);
    return false;
}

bool classPreferences::createPrefsFile()
{
    if (!createDatabaseFile())
        return false;
    QSqlQuery create(prefDB);
    // A failure here shows later, as the selects' own error.
    create.exec(tableStatement);
    return true;
}

// A first start that could make the file but not its table (a full disk)
// leaves an empty database; the next start completes it. Other files, and
// any other table, are left alone.
void classPreferences::createMissingTable()
{
    if (!isSqliteFile(prefDB.databaseName()))
        return;
    for (const QString &table : prefDB.tables(QSql::Tables)) {
        if (table.compare(tableName, Qt::CaseInsensitive) == 0)
            return;
    }
    QSqlQuery create(prefDB);
    create.exec(tableStatement);
}

void classPreferences::writeFailed(WriteOutcome outcome, const QString &reason)
{
    m_lastWrite = outcome;
    m_lastWriteError = reason;
    if (m_together && !m_togetherFailure)
        m_togetherFailure = reason;
}

classPreferences::Lookup classPreferences::selectKey(const QString &keyText, QString *firstValue)
{
    QSqlQuery select(prefDB);
    if (!run(select, QStringLiteral("SELECT * FROM tblPreferences WHERE key=?"), {keyText})) {
        m_lastSelectError = errorText(select);
        if (!m_together)
            MsgBox(m_lastSelectError);
        return Lookup::Failed;
    }
    if (!select.next())
        return Lookup::Missing;
    if (firstValue)
        *firstValue = select.value(QStringLiteral("value")).toString();
    return Lookup::Found;
}

bool classPreferences::hasKey(const QString &key)
{
    if (!connectDatabase())
        return false;
    return selectKey(key.toUpper()) == Lookup::Found;
}

QString classPreferences::getValue(const QString &key, const QVariant &defaultValue)
{
    if (!connectDatabase())
        return QString();
    QString stored;
    switch (selectKey(key.toUpper(), &stored)) {
    case Lookup::Failed:
        return QString();
    case Lookup::Found:
        return stored;
    case Lookup::Missing:
        break;
    }
    if (!defaultValue.isValid())
        throw KeyNotFoundException();
    return variantText(defaultValue);
}

void classPreferences::setValue(const QString &key, const QVariant &value)
{
    m_lastWrite = WriteOutcome::Written;
    m_lastWriteError.clear();
    if (m_togetherFailure) {
        writeFailed(WriteOutcome::FailedSilently, *m_togetherFailure);
        return;
    }
    if (!connectDatabase()) {
        writeFailed(WriteOutcome::FailedSilently, connectFailure());
        return;
    }
    const QString keyText = key.toUpper();
    const QString valueText = variantText(value);
    switch (selectKey(keyText)) {
    case Lookup::Failed:
        writeFailed(m_together ? WriteOutcome::FailedSilently : WriteOutcome::FailedShown, m_lastSelectError);
        return;
    case Lookup::Found: {
        QSqlQuery update(prefDB);
        // Quiet here; the caller can tell from lastWriteOutcome().
        if (!run(update, QStringLiteral("UPDATE tblPreferences SET value=? WHERE key=?"), {valueText, keyText}))
            writeFailed(WriteOutcome::FailedSilently, errorText(update));
        break;
    }
    case Lookup::Missing: {
        QSqlQuery insert(prefDB);
        if (!run(insert, QStringLiteral("INSERT INTO tblPreferences (key,value) VALUES (?,?)"), {keyText, valueText})) {
            if (m_together) {
                writeFailed(WriteOutcome::FailedSilently, errorText(insert));
            } else {
                writeFailed(WriteOutcome::FailedShown, errorText(insert));
                MsgBox(errorText(insert));
            }
        }
        break;
    }
    }
    emit PreferencesChanged();
}

std::optional<QString> classPreferences::writeTogether(const std::function<void()> &writes)
{
    if (!connectDatabase())
        return connectFailure();
    // IMMEDIATE takes the write lock at once, waiting out another program's
    // for the busy timeout. A plain BEGIN would take it at the first write,
    // and SQLite doesn't wait there: a reader that must become a writer
    // fails at once.
    QElapsedTimer waiting;
    waiting.start();
    QString failure;
    if (!execute(QStringLiteral("BEGIN IMMEDIATE"), &failure))
        return failure;

    m_together = true;
    m_togetherFailure.reset();
    const auto end = [this] {
        m_together = false;
        return std::exchange(m_togetherFailure, std::nullopt);
    };
    try {
        writes();
    } catch (...) {
        end();
        execute(QStringLiteral("ROLLBACK"));
        throw;
    }
    std::optional<QString> notKept = end();
    // Closing the connection ended the transaction.
    if (!notKept && !prefDB.isOpen())
        notKept = connectFailure();
    if (!notKept) {
        // The commit waits for other programs' readers with what is left of
        // the one wait, so that a lock never costs the clock two.
        const qint64 left = std::max<qint64>(0, busyTimeoutMsecs - waiting.elapsed());
        execute(QStringLiteral("PRAGMA busy_timeout = %1").arg(left));
        if (!execute(QStringLiteral("COMMIT"), &failure))
            notKept = failure;
        execute(QStringLiteral("PRAGMA busy_timeout = %1").arg(busyTimeoutMsecs));
    }
    // A failed commit leaves the transaction open; a failed write may have
    // ended it already, and then the rollback has nothing to do.
    if (notKept && prefDB.isOpen())
        execute(QStringLiteral("ROLLBACK"));
    return notKept;
}

void classPreferences::deleteValue(const QString &key)
{
    if (!connectDatabase())
        return;
    const QString keyText = key.toUpper();
    switch (selectKey(keyText)) {
    case Lookup::Failed:
        return;
    case Lookup::Missing:
        throw KeyNotFoundException();
    case Lookup::Found:
        break;
    }
    QSqlQuery remove(prefDB);
    run(remove, QStringLiteral("DELETE FROM tblPreferences WHERE key=?"), {keyText});
}

bool classPreferences::getBooleanValue(const QString &key, bool defaultValue)
{
    return textEquals(getValue(key, QVariant(defaultValue)), QStringLiteral("TRUE"));
}

QColor classPreferences::getColorValue(const QVariant &key, const QColor &defaultValue)
{
    const QString text = getValue(variantText(key), QVariant::fromValue(defaultValue));
    return QVariant(text).value<QColor>();
}

double classPreferences::getDoubleValue(const QString &key, double defaultValue)
{
    return CDbl(getValue(key, QVariant(defaultValue)));
}

qint64 classPreferences::getIntegerValue(const QString &key, qint64 defaultValue)
{
    return storedInteger(getValue(key, QVariant(defaultValue)));
}

QImage classPreferences::getPictureValue(const QString &key, const QImage &defaultValue)
{
    const QVariant fallback = defaultValue.isNull() ? QVariant() : QVariant(pictureText(defaultValue));
    const QString text = getValue(key, fallback);
    return QImage::fromData(QByteArray::fromBase64(text.toLatin1()));
}

float classPreferences::getSingleValue(const QString &key, float defaultValue)
{
    return static_cast<float>(CDbl(getValue(key, QVariant(defaultValue))));
}

QString classPreferences::getStringValue(const QString &key, const QString &defaultValue)
{
    return getValue(key, QVariant(defaultValue));
}

void classPreferences::setBooleanValue(const QString &key, bool value)
{
    setValue(key, variantText(QVariant(value)));
}

void classPreferences::setColorValue(const QString &key, const QColor &value)
{
    setValue(key, QVariant::fromValue(value));
}

void classPreferences::setDoubleValue(const QString &key, double value)
{
    setValue(key, QVariant(value));
}

void classPreferences::setIntegerValue(const QString &key, qint64 value)
{
    setValue(key, Str(value));
}

void classPreferences::setPictureValue(const QString &key, const QImage &value)
{
    setValue(key, pictureText(value));
}

void classPreferences::setSingleValue(const QString &key, float value)
{
    setValue(key, QVariant(value));
}

void classPreferences::setStringValue(const QString &key, const QString &value)
{
    setValue(key, value);
}

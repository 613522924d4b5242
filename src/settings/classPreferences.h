#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// Named settings kept as texts in an SQLite file in the user's
// application-data folder. Nothing is held in memory: every call goes to the
// file, so two stores on one file see each other's writes.
class classPreferences : public QObject
{
    Q_OBJECT

public:
    explicit classPreferences(const QString &identifier, QObject *parent = nullptr);
    ~classPreferences() override;

    virtual void deleteValue(const QString &key);
    virtual bool getBooleanValue(const QString &key, bool defaultValue);
    virtual QColor getColorValue(const QVariant &key, const QColor &defaultValue);
    virtual double getDoubleValue(const QString &key, double defaultValue);
    virtual qint64 getIntegerValue(const QString &key, qint64 defaultValue);
    // A null default means none: a missing key then raises KeyNotFoundException.
    virtual QImage getPictureValue(const QString &key, const QImage &defaultValue);
    virtual float getSingleValue(const QString &key, float defaultValue);
    virtual QString getStringValue(const QString &key, const QString &defaultValue);
    virtual bool hasKey(const QString &key);
    virtual void setBooleanValue(const QString &key, bool value);
    virtual void setColorValue(const QString &key, const QColor &value);
    virtual void setDoubleValue(const QString &key, double value);
    virtual void setIntegerValue(const QString &key, qint64 value);
    virtual void setPictureValue(const QString &key, const QImage &value);
    virtual void setSingleValue(const QString &key, float value);
    virtual void setStringValue(const QString &key, const QString &value);

    // What became of the last write: it reached the file, it failed and the
    // store showed why, or it failed without a word.
    enum class WriteOutcome { Written, FailedShown, FailedSilently };
    WriteOutcome lastWriteOutcome() const { return m_lastWrite; }
    // Why the last write failed, in the database's words where it gave any.
    QString lastWriteError() const { return m_lastWriteError; }
    // The full path of the preferences file.
    QString fileName() const { return prefDB.databaseName(); }

    // Runs the writes, made through the setters, as one transaction: the
    // file takes all of them or, when one fails or the process ends first,
    // none. After a failed statement the rest run nothing, and no box is
    // shown: the caller hears why the writes were not kept, or nothing when
    // they were. Another program's lock costs one wait of the busy timeout
    // for the whole group.
    std::optional<QString> writeTogether(const std::function<void()> &writes);

signals:
    void PreferencesChanged();

private:
    enum class Lookup { Failed, Missing, Found };

    bool createPrefsFile();
    // An invalid QVariant stands for "no default".
    QString getValue(const QString &key, const QVariant &defaultValue);
    void setValue(const QString &key, const QVariant &value);

    bool createDatabaseFile();
    bool connectDatabase();
    QString connectFailure() const;
    bool execute(const QString &statement, QString *error = nullptr);
    void createMissingTable();
    void writeFailed(WriteOutcome outcome, const QString &reason);
    Lookup selectKey(const QString &keyText, QString *firstValue = nullptr);

    QString m_connectionName;
    QSqlDatabase prefDB;
    WriteOutcome m_lastWrite = WriteOutcome::Written;
    QString m_lastWriteError;
    QString m_lastSelectError;
    // While writeTogether runs, and why its writes won't be kept once one
    // has failed.
    bool m_together = false;
    std::optional<QString> m_togetherFailure;
};

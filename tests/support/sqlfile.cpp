#include "support/sqlfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace SqlFile {

Rows run(const QString &path, const QList<Statement> &statements)
{
    static int counter = 0;
    const QString name = QStringLiteral("inspect-%1").arg(++counter);
    Rows rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QString failure;
        if (!db.open())
            failure = QStringLiteral("cannot open: ") + db.lastError().text();
        QSqlQuery query(db);
        for (const auto &[sql, values] : statements) {
            if (!failure.isEmpty())
                break;
            query.prepare(sql);
            for (const QVariant &value : values)
                query.addBindValue(value);
            if (!query.exec())
                failure = QStringLiteral("failed: ") + sql + QStringLiteral(": ") + query.lastError().text();
        }
        while (failure.isEmpty() && query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << query.value(i).toString();
            rows << row;
        }
        if (!failure.isEmpty())
            rows = {{failure}};
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

Rows run(const QString &path, const QStringList &statements)
{
    QList<Statement> plain;
    for (const QString &sql : statements)
        plain.append({sql, {}});
    return run(path, plain);
}

void remove(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        QDir(path).removeRecursively();
    else if (info.exists() || info.isSymLink())
        QFile::remove(path);
}

} // namespace SqlFile

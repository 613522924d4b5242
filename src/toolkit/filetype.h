#pragma once

#include <QList>
#include <QString>

// A file type record. Registering records it with the toolkit once.
class FileType
{
public:
    QString Name;
    QString Extensions;
    QString MacType;
    QString MacCreator;
    QString MimeType;
    bool Imported = false;
    QString ConformsTo;
    QString UTI;

    void Register();
    static const QList<const FileType *> &registered();
    static void clearRegistry(); // for tests
};

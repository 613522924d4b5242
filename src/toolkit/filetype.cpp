/*
 * Keeps one process-wide list of file-type pointers in registration order, without copying the
 * records.
 */
#include "toolkit/filetype.h"

namespace {
QList<const FileType *> &registry()
{
    static QList<const FileType *> list;
    return list;
}
} // namespace

void FileType::Register()
{
    // A second Register call adds nothing.
    if (!registry().contains(this))
        registry().append(this);
}

const QList<const FileType *> &FileType::registered()
{
    return registry();
}

void FileType::clearRegistry()
{
    registry().clear();
}

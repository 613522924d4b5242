#pragma once

#include "toolkit/filetype.h"

#include <QList>

// The picture file types the application registers at start. Nothing
// opens or saves files by them.
class FileTypes1
{
public:
    // Empty until _InitFileTypes has run.
    static FileType *Jpeg();
    static FileType *Png();
    static const QList<FileType *> &pAllFileTypes();

    // Makes both types, fills their fields and registers them.
    static void init();
    static void reset(); // back to the empty module state, for tests
};

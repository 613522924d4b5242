/*
 * Keeps the JPEG and PNG file types in function-local static slots that init fills and registers
 * and reset empties, so the getters return null before init and after reset. setUp builds each
 * type, fills its fields, appends a raw pointer to it to the shared list and then registers it.
 */
#include "app/FileTypes1.h"

#include <memory>

namespace {
std::unique_ptr<FileType> &jpeg()
{
    static std::unique_ptr<FileType> t;
    return t;
}

std::unique_ptr<FileType> &png()
{
    static std::unique_ptr<FileType> t;
    return t;
}

QList<FileType *> &all()
{
    static QList<FileType *> list;
    return list;
}

// The list holds pointers into the slots' objects, so a slot must outlive its entry in the list.
void setUp(std::unique_ptr<FileType> &slot, const char *name, const char *extensions, const char *macType,
           const char *macCreator, const char *uti)
{
    slot = std::make_unique<FileType>();
    FileType &t = *slot;
    t.Name = QLatin1String(name);
    t.Extensions = QLatin1String(extensions);
    t.MacType = QLatin1String(macType);
    t.MacCreator = QLatin1String(macCreator);
    t.MimeType = QString();
    t.Imported = true;
    t.ConformsTo = QString();
    t.UTI = QLatin1String(uti);
    all().append(&t);
    t.Register();
}
} // namespace

FileType *FileTypes1::Jpeg()
{
    return jpeg().get();
}

FileType *FileTypes1::Png()
{
    return png().get();
}

const QList<FileType *> &FileTypes1::pAllFileTypes()
{
    return all();
}

void FileTypes1::init()
{
    setUp(jpeg(), "image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw", "public.jpeg");
    setUp(png(), "image/png", ".png", "PNGf", "ogle", "public.png");
}

// The list and the registry are cleared before the types are freed, so neither still holds a
// pointer to a freed type.
void FileTypes1::reset()
{
    all().clear();
    FileType::clearRegistry();
    jpeg().reset();
    png().reset();
}

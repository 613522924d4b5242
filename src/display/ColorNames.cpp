/*
 * Maps a colour name to RGB through a fixed table, searched in order by textEquals, and returns
 * the caller's fallback when no entry matches.
 */
#include "display/ColorNames.h"

#include "toolkit/text.h"

#include <array>

namespace {

struct NamedColor
{
    const char *name;
    int red;
    int green;
    int blue;
};

// "Fuschia" is the spelling the choosers and the stored settings use.
constexpr std::array<NamedColor, 13> table{{
    {"Gray", 128, 128, 128},
    {"White", 255, 255, 255},
    {"Black", 0, 0, 0},
    {"Red", 255, 0, 0},
    {"Yellow", 255, 255, 0},
    {"Green", 0, 128, 0},
    {"Lime", 0, 255, 0},
    {"Blue", 0, 0, 255},
    {"Purple", 128, 0, 128},
    {"Fuschia", 255, 0, 255},
    {"Olive", 128, 128, 0},
    {"Aqua", 0, 255, 255},
    {"Maroon", 128, 0, 0},
}};

// A linear scan over the 13 entries; an unknown name returns null, which colorOf turns into the
// fallback.
const NamedColor *find(const QString &name)
{
    for (const NamedColor &entry : table) {
        if (textEquals(name, QLatin1String(entry.name)))
            return &entry;
    }
    return nullptr;
}

} // namespace

namespace ColorNames {

QColor colorOf(const QString &name, const QColor &fallback)
{
    const NamedColor *entry = find(name);
    // Table values become a new opaque QColor, and the fallback is returned as given.
    return entry ? QColor(entry->red, entry->green, entry->blue) : fallback;
}

} // namespace ColorNames

#pragma once

#include <QColor>
#include <QString>

// Colours travel between the windows as names; this is the one place that
// turns a name into a colour.
namespace ColorNames {

// Used when an element's text names none of the known colours.
inline const QColor fallbackBackground{0, 0, 0};
inline const QColor fallbackTime{0, 0, 255};
inline const QColor fallbackMessage{255, 255, 255};

// The preview frame is always this colour.
inline const QColor previewFrame{255, 255, 0};

// The colour of a known name (ASCII letter case ignored), otherwise the
// fallback. The first name of the table that matches wins.
QColor colorOf(const QString &name, const QColor &fallback);

} // namespace ColorNames

#pragma once

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QtGlobal>
#include <memory>

class QPainter;
class QString;

// Big text from kept images, with the very pixels of Qt's own drawing.
//
// Qt keeps glyphs in its glyph cache only up to 64 pixels; bigger ones it
// fills as outlines on every paint, and a display fills the same clock
// digits and message every second. Here Qt fills each big glyph once, on
// its own, at the very place it takes on the device, on a scratch surface
// that holds the whole glyph, from a face of the font's own where the font
// can be copied (see FontFaces), and the result is kept as an image. What
// is kept depends on what is drawn alone: never on the size, the clip or
// the content of the surface a paint goes to, nor on what was drawn
// before. A line is drawn from such images only when that gives exactly
// Qt's pixels: every glyph filled from an outline font, at least two blank
// pixels between the ink of any two glyphs (Qt fills a line's glyphs
// together, so glyphs that touch or overlap blend differently), ink two
// pixels clear of the device's edge, an opaque pen, and a raster surface of
// 32-bit pixels reached through whole pixels. Any other line is left to Qt.
class GlyphImages
{
public:
    // The most memory the kept images take, as the system counts it: their
    // pages, their bookkeeping, and what Qt keeps of the glyphs besides.
    // Room for a 4K display's clock, in two colours, and its message.
    static constexpr qsizetype budgetBytes = 48 * 1024 * 1024;

    struct Usage
    {
        qsizetype glyphs = 0;
        qsizetype bytes = 0;
    };

    static GlyphImages &instance();

    // Draws one line in the painter's font and pen with its baseline at the
    // point, as QPainter::drawText would. False when the line is left to
    // Qt; nothing was drawn then.
    bool draw(QPainter *painter, const QString &line, const QPointF &baseline);
    // The same for a line laid out already, its glyphs placed from the
    // baseline point.
    bool draw(QPainter *painter, const QList<QGlyphRun> &runs, const QPointF &baseline);

    Usage usage() const;
    void clear();

    ~GlyphImages();

private:
    GlyphImages();
    GlyphImages(const GlyphImages &) = delete;
    GlyphImages &operator=(const GlyphImages &) = delete;

    struct Private;
    std::unique_ptr<Private> d;
};

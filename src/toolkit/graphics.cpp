#include "toolkit/graphics.h"

#include <QCache>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>
#include <QtMath>

#include <cmath>

namespace {
QStringList splitLines(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|\\r|\\n"));
    return text.split(breaks);
}

// Qt's raster engine keeps glyphs in its glyph cache only below this pixel
// size; bigger ones it fills as outlines on every paint. A full-screen clock
// is far bigger, and filling its outlines every second costs several
// milliseconds, so big glyphs are filled once into images and kept here.
constexpr qreal largeGlyphPixels = 64.0;
// Positions are kept to 1/64 pixel, as Qt lays out text.
constexpr int subpixelSteps = 64;
// In KiB: room for a 4K clock's glyphs at a few positions each.
constexpr int glyphCacheKiB = 32 * 1024;

// A big glyph filled once: its image and where the image's corner lies from
// the glyph's whole-pixel position. A glyph without an outline (a colour
// or bitmap glyph) has no image and is left to Qt.
struct GlyphImage
{
    QImage image;
    QPoint offset;
    bool outline = true;
};

QCache<QString, GlyphImage> &glyphImages()
{
    static QCache<QString, GlyphImage> cache(glyphCacheKiB);
    return cache;
}

QString glyphKey(const QRawFont &font, quint32 glyph, int fx, int fy, QRgb colour)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(font.familyName(), font.styleName())
        .arg(font.pixelSize())
        .arg(font.weight())
        .arg(int(font.style()))
        .arg(glyph)
        .arg(fx)
        .arg(fy)
        .arg(colour, 8, 16);
}

// The glyph as Qt fills a big one: its outline at the given fraction of a
// pixel, non-zero winding, antialiased, in the colour.
GlyphImage renderGlyph(const QRawFont &font, quint32 glyph, QPointF fraction, const QColor &colour)
{
    GlyphImage result;
    QPainterPath path = font.pathForGlyph(glyph);
    if (path.isEmpty()) {
        result.outline = font.boundingRect(glyph).isEmpty();
        return result;
    }
    path.setFillRule(Qt::WindingFill);
    path.translate(fraction);
    const QRect box = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    result.image = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
    result.image.fill(Qt::transparent);
    QPainter p(&result.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-box.topLeft());
    p.fillPath(path, colour);
    p.end();
    result.offset = box.topLeft();
    return result;
}

// Draws one line of big text with its baseline at the given point through
// the glyph images. False when it can't; nothing was drawn then.
bool drawLargeText(QPainter *painter, const QColor &colour, const QString &line, QPointF baseline)
{
    // Images go on whole device pixels: only a shift by whole pixels keeps
    // them where the outline would be.
    const QTransform device = painter->deviceTransform();
    if (device.type() > QTransform::TxTranslate || device.dx() != std::floor(device.dx()) ||
        device.dy() != std::floor(device.dy()))
        return false;

    QTextLayout layout(line, painter->font(), painter->device());
    QTextOption option;
    option.setTextDirection(painter->layoutDirection());
    // From the point rightwards in either direction, as drawText lays out.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine textLine = layout.createLine();
    layout.endLayout();
    if (!textLine.isValid())
        return false;
    const QPointF origin(baseline.x(), baseline.y() - textLine.ascent());

    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun &run : runs) {
        if (run.rawFont().pixelSize() < largeGlyphPixels)
            return false;
    }

    QCache<QString, GlyphImage> &cache = glyphImages();
    for (const QGlyphRun &run : runs) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QPointF at = origin + positions.at(i);
            const qint64 x64 = qRound64(at.x() * subpixelSteps);
            const qint64 y64 = qRound64(at.y() * subpixelSteps);
            const QPoint whole(int(std::floor(double(x64) / subpixelSteps)), int(std::floor(double(y64) / subpixelSteps)));
            const int fx = int(x64 - qint64(whole.x()) * subpixelSteps);
            const int fy = int(y64 - qint64(whole.y()) * subpixelSteps);

            const QString key = glyphKey(raw, glyphs.at(i), fx, fy, colour.rgba());
            const GlyphImage *cached = cache.object(key);
            const GlyphImage glyph =
                cached ? *cached
                       : renderGlyph(raw, glyphs.at(i), QPointF(qreal(fx) / subpixelSteps, qreal(fy) / subpixelSteps), colour);
            if (!cached) {
                const qsizetype kib = glyph.image.sizeInBytes() / 1024 + 1;
                // One too big for the cache is drawn this once.
                if (kib <= glyphCacheKiB)
                    cache.insert(key, new GlyphImage(glyph), kib);
            }
            if (!glyph.outline) {
                QGlyphRun single;
                single.setRawFont(raw);
                single.setGlyphIndexes({glyphs.at(i)});
                single.setPositions({positions.at(i)});
                painter->drawGlyphRun(origin, single);
            } else if (!glyph.image.isNull()) {
                painter->drawImage(whole + glyph.offset, glyph.image);
            }
        }
    }
    return true;
}
} // namespace

Graphics::Graphics(QPainter *painter, int width, int height)
    : m_painter(painter), m_width(width), m_height(height)
{
}

QFont Graphics::currentFont() const
{
    QFont font(TextFont);
    if (TextSize > 0.0f)
        font.setPointSizeF(TextSize);
    font.setBold(Bold);
    font.setItalic(Italic);
    return font;
}

void Graphics::FillRect(int left, int top, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    m_painter->fillRect(left, top, width, height, ForeColor);
}

void Graphics::DrawString(const QString &text, int x, int y)
{
    if (TextSize <= 0.0f || text.isEmpty())
        return;
    const QFont font = currentFont();
    m_painter->setFont(font);
    m_painter->setPen(ForeColor);
    const QFontMetricsF metrics(font, m_painter->device());
    const QStringList lines = splitLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        const QPointF baseline(x, y + i * metrics.lineSpacing());
        if (metrics.height() < largeGlyphPixels ||
            !drawLargeText(m_painter, ForeColor, lines.at(i), baseline))
            m_painter->drawText(baseline, lines.at(i));
    }
}

double Graphics::StringWidth(const QString &text) const
{
    if (TextSize <= 0.0f)
        return 0.0;
    const QFontMetricsF metrics(currentFont(), m_painter->device());
    double widest = 0.0;
    for (const QString &line : splitLines(text))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

int Graphics::StringHeight(const QString &text, int wrapWidth) const
{
    if (TextSize <= 0.0f)
        return 0;
    const QFontMetricsF metrics(currentFont(), m_painter->device());
    const QRectF box = metrics.boundingRect(QRectF(0, 0, wrapWidth, 1e9), Qt::TextWordWrap, text);
    return qCeil(box.height());
}

#include "toolkit/graphics.h"

#include <QCache>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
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
// Room for a 4K clock's glyphs at a few positions each.
constexpr qsizetype glyphCacheBytes = 32 * 1024 * 1024;
// A glyph not drawn in this many big-text lines (some minutes of a clock)
// is let go, so that what is kept follows what is on screen and a day of
// changing texts doesn't pile up images.
constexpr quint64 glyphUnusedLines = 2048;

// A big glyph filled once: its image and where the image's corner lies from
// the glyph's whole-pixel position. A glyph without an outline (a colour
// or bitmap glyph) has no image and is left to Qt.
struct GlyphImage
{
    QImage image;
    QPoint offset;
    bool outline = true;
};

class GlyphImages
{
public:
    const GlyphImage *find(const QString &key)
    {
        const auto it = m_entries.find(key);
        if (it == m_entries.end())
            return nullptr;
        it->lastLine = m_lines;
        return &it->glyph;
    }

    void insert(const QString &key, const GlyphImage &glyph)
    {
        const qsizetype bytes = glyph.image.sizeInBytes();
        // One too big to keep is drawn this once.
        if (bytes > glyphCacheBytes)
            return;
        while (m_bytes + bytes > glyphCacheBytes && !m_entries.isEmpty())
            dropLeastRecent();
        m_entries.insert(key, Entry{glyph, m_lines});
        m_bytes += bytes;
    }

    // Called once per line drawn.
    void lineDrawn()
    {
        ++m_lines;
        if (m_lines % 256 != 0)
            return;
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (m_lines - it->lastLine > glyphUnusedLines) {
                m_bytes -= it->glyph.image.sizeInBytes();
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    struct Entry
    {
        GlyphImage glyph;
        quint64 lastLine;
    };

    void dropLeastRecent()
    {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->lastLine < oldest->lastLine)
                oldest = it;
        }
        m_bytes -= oldest->glyph.image.sizeInBytes();
        m_entries.erase(oldest);
    }

    QHash<QString, Entry> m_entries;
    qsizetype m_bytes = 0;
    quint64 m_lines = 0;
};

GlyphImages &glyphImages()
{
    static GlyphImages cache;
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

    GlyphImages &cache = glyphImages();
    cache.lineDrawn();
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
            const GlyphImage *cached = cache.find(key);
            const GlyphImage glyph =
                cached ? *cached
                       : renderGlyph(raw, glyphs.at(i), QPointF(qreal(fx) / subpixelSteps, qreal(fy) / subpixelSteps), colour);
            if (!cached)
                cache.insert(key, glyph);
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

// Measuring shapes the whole text, and a display measures its message in the
// same font every second: long texts keep their measures. Short ones are
// cheap to measure and, like the time, change.
constexpr qsizetype longText = 256;
constexpr int measuresKiB = 4 * 1024;

QCache<QString, double> &measures()
{
    static QCache<QString, double> cache(measuresKiB);
    return cache;
}

void keepMeasure(const QString &key, double value)
{
    measures().insert(key, new double(value), int(key.size() * sizeof(QChar) / 1024 + 1));
}

// A line wholly above or below the surface draws nothing. The margin of a
// line's spacing takes in accents and tails beyond the ascent and descent.
bool lineReaches(const QFontMetricsF &metrics, double baseline, int surfaceHeight)
{
    return baseline + metrics.descent() + metrics.lineSpacing() >= 0.0 &&
           baseline - metrics.ascent() - metrics.lineSpacing() <= surfaceHeight;
}

QString measureKey(QChar kind, const QFont &font, const QPaintDevice *device, int wrapWidth, const QString &text)
{
    return kind + font.key() + QLatin1Char('|') + QString::number(device->logicalDpiX()) + QLatin1Char('|') +
           QString::number(device->logicalDpiY()) + QLatin1Char('|') + QString::number(wrapWidth) + QLatin1Char('|') + text;
}

} // namespace

Graphics::Graphics(QPainter *painter, int width, int height)
    : m_painter(painter), m_width(width), m_height(height)
{
}

const Graphics::Text &Graphics::textState() const
{
    if (!m_text || m_text->font != TextFont || m_text->size != TextSize || m_text->bold != Bold ||
        m_text->italic != Italic) {
        const QFont font = currentFont();
        m_text.emplace(Text{TextFont, TextSize, Bold, Italic, font, QFontMetricsF(font, m_painter->device())});
    }
    return *m_text;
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
    const Text &current = textState();
    const QFontMetricsF &metrics = current.metrics;
    m_painter->setFont(current.qfont);
    m_painter->setPen(ForeColor);
    const QStringList lines = splitLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        const QPointF baseline(x, y + i * metrics.lineSpacing());
        if (!lineReaches(metrics, baseline.y(), m_height))
            continue;
        if (metrics.height() < largeGlyphPixels ||
            !drawLargeText(m_painter, ForeColor, lines.at(i), baseline))
            m_painter->drawText(baseline, lines.at(i));
    }
}

bool Graphics::ReachesSurface(const QString &text, int y) const
{
    if (TextSize <= 0.0f || text.isEmpty())
        return false;
    const QFontMetricsF &metrics = textState().metrics;
    const qsizetype lines = splitLines(text).size();
    return lineReaches(metrics, y, m_height) || lineReaches(metrics, y + (lines - 1) * metrics.lineSpacing(), m_height) ||
           (y < 0 && y + (lines - 1) * metrics.lineSpacing() > m_height);
}

double Graphics::StringWidth(const QString &text) const
{
    if (TextSize <= 0.0f)
        return 0.0;
    const Text &current = textState();
    const bool keep = text.size() >= longText;
    const QString key = keep ? measureKey(QLatin1Char('w'), current.qfont, m_painter->device(), 0, text) : QString();
    if (const double *known = keep ? measures().object(key) : nullptr)
        return *known;
    const QFontMetricsF &metrics = current.metrics;
    double widest = 0.0;
    for (const QString &line : splitLines(text))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    if (keep)
        keepMeasure(key, widest);
    return widest;
}

int Graphics::StringHeight(const QString &text, int wrapWidth) const
{
    if (TextSize <= 0.0f)
        return 0;
    const Text &current = textState();
    const bool keep = text.size() >= longText;
    const QString key =
        keep ? measureKey(QLatin1Char('h'), current.qfont, m_painter->device(), wrapWidth, text) : QString();
    if (const double *known = keep ? measures().object(key) : nullptr)
        return int(*known);
    const QFontMetricsF &metrics = current.metrics;
    const QRectF box = metrics.boundingRect(QRectF(0, 0, wrapWidth, 1e9), Qt::TextWordWrap, text);
    const int height = qCeil(box.height());
    if (keep)
        keepMeasure(key, height);
    return height;
}

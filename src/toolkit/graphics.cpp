#include "toolkit/graphics.h"

#include "toolkit/fontfaces.h"
#include "toolkit/glyphimages.h"
#include "toolkit/paragraph.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPainter>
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

// Qt advances a tab to the next tab stop, a fixed number of pixels apart
// whatever the font's size, so that a text with tabs would not grow with
// its size as it is scaled to fit, and a tab just short of a stop would
// leave no gap at all. Here a tab is a blank, measured and drawn at every
// size as one.
QString tabsAsBlanks(const QString &text)
{
    if (!text.contains(QLatin1Char('\t')))
        return text;
    QString blanks = text;
    blanks.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return blanks;
}

// QFontMetricsF measures a text only up to U+009C, which Qt reads as the
// end of the first of a text's length variants, where drawText draws the
// whole line, U+009C as any control character. Such a line is measured as
// it is laid out for drawing.
double advanceOf(const QFontMetricsF &metrics, const QFont &font, QPaintDevice *device, const QString &line)
{
    constexpr QChar variantsSeparator(0x9c);
    if (!line.contains(variantsSeparator))
        return metrics.horizontalAdvance(line);
    QTextLayout layout(line, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine laidOut = layout.createLine();
    layout.endLayout();
    return laidOut.horizontalAdvance();
}

// Below this line height no glyph is bigger than Qt's glyph cache takes, and
// the text is Qt's to draw at once.
constexpr qreal bigTextHeight = 32.0;

// Measuring shapes the whole text, and a display measures its message and
// each of its lines in the same font every second. Texts keep their
// measures: shaping even a short line costs much where its glyphs are
// pictures (colour emoji are decoded to be measured).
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
Graphics::LinePlace placeOfLine(const QFontMetricsF &metrics, double baseline, int surfaceHeight)
{
    if (baseline + metrics.descent() + metrics.lineSpacing() < 0.0)
        return Graphics::LinePlace::Above;
    if (baseline - metrics.ascent() - metrics.lineSpacing() > surfaceHeight)
        return Graphics::LinePlace::Below;
    return Graphics::LinePlace::OnSurface;
}

bool lineReaches(const QFontMetricsF &metrics, double baseline, int surfaceHeight)
{
    return placeOfLine(metrics, baseline, surfaceHeight) == Graphics::LinePlace::OnSurface;
}

// The whole pixels Qt loads a font of this size at, in QFontDatabase's own
// steps. At 0 pixels Qt matches no font of the family asked for but any
// bitmap font, at that font's own size (Terminus at 12 pixels).
int pixelSizeOf(float points, int dpi)
{
    return qRound(std::floor(((qreal(points) * dpi) / 72) * 100 + 0.5) / 100);
}

QString measureKey(QChar kind, const QFont &font, const QPaintDevice *device, int wrapWidth, const QString &text)
{
    return kind + font.key() + QLatin1Char('|') + QString::number(device->logicalDpiX()) + QLatin1Char('|') +
           QString::number(device->logicalDpiY()) + QLatin1Char('|') + QString::number(wrapWidth) + QLatin1Char('|') +
           text;
}

} // namespace

Graphics::Graphics(QPainter *painter, int width, int height) : m_painter(painter), m_width(width), m_height(height)
{}

const Graphics::Text &Graphics::textState() const
{
    if (!m_text || m_text->font != TextFont || m_text->size != TextSize || m_text->bold != Bold ||
        m_text->italic != Italic) {
        const QFont font = currentFont();
        m_text.emplace(Text{TextFont, TextSize, Bold, Italic, font, QFontMetricsF(font, m_painter->device())});
    }
    return *m_text;
}

bool Graphics::hasText() const
{
    // No font of a size without pixels is made at all, so none is matched.
    return TextSize > 0.0f && pixelSizeOf(TextSize, m_painter->device()->logicalDpiY()) > 0;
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
    if (!hasText() || text.isEmpty())
        return;
    const Text &current = textState();
    const QFontMetricsF &metrics = current.metrics;
    m_painter->setFont(current.qfont);
    m_painter->setPen(ForeColor);
    const QStringList lines = splitLines(tabsAsBlanks(text));
    for (int i = 0; i < lines.size(); ++i) {
        const QPointF baseline(x, y + i * metrics.lineSpacing());
        if (!lineReaches(metrics, baseline.y(), m_height))
            continue;
        if (metrics.height() < bigTextHeight)
            m_painter->drawText(baseline, lines.at(i));
        else if (!GlyphImages::instance().draw(m_painter, lines.at(i), baseline))
            FontFaces::drawText(m_painter, baseline, lines.at(i));
    }
}

std::shared_ptr<const Paragraph> Graphics::LayOutParagraph(const QStringList &lines) const
{
    return std::make_shared<const Paragraph>(lines, currentFont(), m_painter->device());
}

void Graphics::DrawLine(const Paragraph &paragraph, qsizetype index, int x, int y)
{
    if (paragraph.isPlain()) {
        DrawString(paragraph.line(index), x, y);
        return;
    }
    if (!hasText())
        return;
    const Text &current = textState();
    const QPointF baseline(x, y);
    if (!lineReaches(current.metrics, baseline.y(), m_height))
        return;
    const QList<QGlyphRun> &runs = paragraph.glyphRuns(index);
    m_painter->setFont(current.qfont);
    m_painter->setPen(ForeColor);
    if (current.metrics.height() >= bigTextHeight && GlyphImages::instance().draw(m_painter, runs, baseline))
        return;
    FontFaces::drawRuns(m_painter, baseline, runs);
}

Graphics::LinePlace Graphics::PlaceOfLine(int y) const
{
    if (!hasText())
        return LinePlace::Below;
    return placeOfLine(textState().metrics, y, m_height);
}

double Graphics::StringWidth(const QString &text) const
{
    if (!hasText())
        return 0.0;
    const Text &current = textState();
    const QString measured = tabsAsBlanks(text);
    const QString key = measureKey(QLatin1Char('w'), current.qfont, m_painter->device(), 0, measured);
    if (const double *known = measures().object(key))
        return *known;
    double widest = 0.0;
    for (const QString &line : splitLines(measured))
        widest = qMax(widest, advanceOf(current.metrics, current.qfont, m_painter->device(), line));
    keepMeasure(key, widest);
    return widest;
}

int Graphics::StringHeight(const QString &text, int wrapWidth) const
{
    if (!hasText())
        return 0;
    const Text &current = textState();
    const QString key = measureKey(QLatin1Char('h'), current.qfont, m_painter->device(), wrapWidth, text);
    if (const double *known = measures().object(key))
        return int(*known);
    const QFontMetricsF &metrics = current.metrics;
    const QRectF box = metrics.boundingRect(QRectF(0, 0, wrapWidth, 1e9), Qt::TextWordWrap, text);
    const int height = qCeil(box.height());
    keepMeasure(key, height);
    return height;
}

double Graphics::TextAscent() const
{
    return hasText() ? textState().metrics.ascent() : 0.0;
}

double Graphics::TextDescent() const
{
    return hasText() ? textState().metrics.descent() : 0.0;
}

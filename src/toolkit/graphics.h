#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class Paragraph;
class QPainter;

// The drawing surface a Paint event receives: a fore colour, a font by
// name, size, bold and italic, rectangles and text at a baseline.
class Graphics
{
public:
    Graphics(QPainter *painter, int width, int height);

    QColor ForeColor = Qt::black;
    QString TextFont = QStringLiteral("System");
    // Points. A size too small for one pixel on the surface, 0 and less
    // among them, draws no text and measures 0.
    float TextSize = 0.0f;
    bool Bold = false;
    bool Italic = false;

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    void FillRect(int left, int top, int width, int height);
    // Draws at a baseline; a text that holds line breaks goes on below.
    // Lines that can't reach the surface aren't drawn. A tab is a blank.
    void DrawString(const QString &text, int x, int y);
    // Where one line of text drawn at this baseline lies: wholly above the
    // surface, wholly below it, or where it can fall on it. Every line is
    // below at a size that draws no text. Lines whose baselines never go up
    // can so be sought by bisection.
    enum class LinePlace { Above, OnSurface, Below };
    LinePlace PlaceOfLine(int y) const;
    // Lines laid out as one paragraph in the text settings as they stand,
    // each in the order the whole paragraph gives it (see Paragraph).
    std::shared_ptr<const Paragraph> LayOutParagraph(const QStringList &lines) const;
    // Draws a line of a paragraph laid out in the text settings as they
    // stand, its left end at x and its baseline at y, as DrawString draws
    // a line.
    void DrawLine(const Paragraph &paragraph, qsizetype index, int x, int y);
    // The width of the widest line of the text, as DrawString draws it: a
    // tab a blank, every other character as Qt draws it.
    double StringWidth(const QString &text) const;
    // The height of the text wrapped at the given width, in whole pixels.
    int StringHeight(const QString &text, int wrapWidth) const;
    // How far the font's glyphs reach above and below a baseline; 0 at a
    // size that draws no text.
    double TextAscent() const;
    double TextDescent() const;

    QFont currentFont() const;

private:
    // The font and its metrics for the text settings as they stand, made
    // again only when a setting changes: a paint measures many lines.
    struct Text
    {
        QString font;
        float size;
        bool bold;
        bool italic;
        QFont qfont;
        QFontMetricsF metrics;
    };
    const Text &textState() const;
    // Whether the size draws text on this surface at all.
    bool hasText() const;

    QPainter *m_painter;
    int m_width;
    int m_height;
    mutable std::optional<Text> m_text;
};

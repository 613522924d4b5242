#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

class ContainerView;
class QImage;
class QPainter;

// A yardstick for the display's paint: plain QPainter calls that draw the
// same texts at the same sizes and places, with nothing measured or fitted
// while they draw, and big text filled from faces of its own as the display
// fills it (FontFaces). Shared by the paint tests and the benchmarks.
namespace PaintReference {

// A countdown display with a three-line message and the preview frame,
// filling a window of the given size.
void configureCountdown(ContainerView &view, const QSize &size);

struct Text
{
    QFont font;
    QColor colour;
    QPoint at;
    QString text;
};

// The reference's calls, worked out once, outside any timing.
struct Reference
{
    QColor background;
    QRect area;
    std::vector<Text> texts;
    std::vector<QRect> bars; // the preview frame's, where it shows

    void draw(QPainter &p) const;
};

// Works out what the display's paint draws on an image like this one.
Reference plan(const ContainerView &view, QImage &image);

// One paint of the display, and one drawing of the reference, on the image.
void paintDisplay(ContainerView &view, QImage &image);
void paintReference(const Reference &reference, QImage &image);

// The reference's texts that show no ink on the image: fewer than one pixel
// in twenty of their box in their own colour. A paint that draws no text
// still draws what a reference that draws no text draws, so the two
// agreeing doesn't show that anything was drawn.
QStringList textsWithoutInk(const Reference &reference, const QImage &image);

} // namespace PaintReference

#pragma once

#include "display/ContainerView.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

// Reading what a display drew: grab the canvas and look at its pixels.
namespace Pixels {

inline QImage grab(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

inline QImage grab(ContainerView &view)
{
    return grab(view.CanvasTime());
}

// A display's two areas on its canvas, in whole pixels.
inline QRect timeArea(const ContainerView &view)
{
    return QRect(0, 0, int(view.TimeWidth), int(view.TimeHeight));
}

inline QRect messageArea(const ContainerView &view)
{
    return QRect(0, int(view.TimeHeight), int(view.TimeWidth), int(view.MessageHeight));
}

// Pixels of exactly this colour (opaque) inside the rectangle.
inline int count(const QImage &image, const QRect &area, QRgb colour)
{
    int n = 0;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x)
            n += line[x] == (colour | 0xff000000u) ? 1 : 0;
    }
    return n;
}

// The smallest rectangle holding every pixel that is not the background
// colour, inside the area; empty when there is none.
inline QRect inkBounds(const QImage &image, const QRect &area, QRgb background)
{
    QRect bounds;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) {
            if (line[x] != (background | 0xff000000u))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Runs of rows inside the area that hold ink: one per drawn line of text.
inline QList<QPair<int, int>> inkBands(const QImage &image, const QRect &area, QRgb background)
{
    QList<QPair<int, int>> bands;
    const QRect r = area & image.rect();
    bool inBand = false;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        bool ink = false;
        for (int x = r.left(); x <= r.right() && !ink; ++x)
            ink = line[x] != (background | 0xff000000u);
        if (ink && !inBand)
            bands.append({y, y});
        if (ink)
            bands.last().second = y;
        inBand = ink;
    }
    return bands;
}

// Where two images of one size differ: how many pixels, and within what
// rectangle; empty where they are the same.
inline QString difference(const QImage &a, const QImage &b)
{
    int differing = 0;
    QRect where;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++differing;
                where |= QRect(x, y, 1, 1);
            }
        }
    }
    if (differing == 0)
        return QString();
    return QStringLiteral("%1 pixels differ, within (%2, %3, %4 x %5)")
        .arg(differing)
        .arg(where.x())
        .arg(where.y())
        .arg(where.width())
        .arg(where.height());
}

// Runs of columns inside the area that hold ink, each going on over gaps of
// up to joinGap columns without ink: the words of a line of text, with a
// gap far narrower than a blank's.
inline QList<QPair<int, int>> inkRuns(const QImage &image, const QRect &area, QRgb background, int joinGap)
{
    QList<QPair<int, int>> runs;
    const QRect r = area & image.rect();
    for (int x = r.left(); x <= r.right(); ++x) {
        bool ink = false;
        for (int y = r.top(); y <= r.bottom() && !ink; ++y)
            ink = image.pixel(x, y) != (background | 0xff000000u);
        if (!ink)
            continue;
        if (runs.isEmpty() || x - runs.last().second - 1 > joinGap)
            runs.append({x, x});
        runs.last().second = x;
    }
    return runs;
}

} // namespace Pixels

#pragma once

#include <QSize>

// A display panel's time and message areas and where its canvas sits in the
// panel, apart from any window. Sizes are doubles computed from whole
// pixels; the canvas offsets are truncated from them.
struct DisplayAreas
{
    double timeWidth = 0;
    double timeHeight = 0;
    double messageHeight = 0;
    int canvasLeft = 0;
    int canvasTop = 0;

    // Each area half the height, the full width; the canvas at 0, 0.
    static DisplayAreas filling(int width, int height);

    // The areas of a mirror drawn in the Presenter window's proportions:
    // narrowed when the Presenter window is relatively taller, lowered when
    // it is relatively wider, and centred by the canvas offset. A size of
    // zero gives no ratio; the mirror is then filled.
    static DisplayAreas fittedToPresenter(const QSize &mirror, const QSize &presenter);
};

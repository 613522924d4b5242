/*
 * Computes a panel's time and message areas either to fill the panel or to match another window's
 * aspect ratio, with the canvas offset that centres the shrunk areas.
 */
#include "display/DisplayAreas.h"

#include "display/DisplayLayout.h"

DisplayAreas DisplayAreas::filling(int width, int height)
{
    DisplayAreas areas;
    areas.timeWidth = double(width);
    // Example: 472 × 344 gives a width of 472 and both heights 172.
    areas.timeHeight = double(height) / 2.0;
    areas.messageHeight = double(height) / 2.0;
    return areas;
}

DisplayAreas DisplayAreas::fittedToPresenter(const QSize &mirror, const QSize &presenter)
{
    DisplayAreas areas = filling(mirror.width(), mirror.height());
    // Any zero side would give a zero or infinite ratio, so such sizes keep the filled areas.
    if (presenter.width() == 0 || presenter.height() == 0 || mirror.width() == 0 || mirror.height() == 0)
        return areas;

    // The operations and their order are kept exactly: the fitted sizes are
    // inexact doubles, and the offsets are truncated from them.
    const double presenterRatio = double(presenter.height()) / double(presenter.width());
    const double mirrorRatio = double(mirror.height()) / double(mirror.width());
    if (presenterRatio > mirrorRatio) {
        // Example: for a 400 × 300 mirror and a 1080 × 1920 presenter, the ratios are 1.78 and
        // 0.75 and the factor is ≈ 2.370. The width becomes 168.75 and canvasLeft is the
        // truncation of 115.625, which is 115.
        const double factor = presenterRatio / mirrorRatio;
        areas.timeWidth = areas.timeWidth / factor;
        areas.canvasLeft = DisplayLayout::truncate((double(mirror.width()) - areas.timeWidth) / 2.0);
    } else if (mirrorRatio > presenterRatio) {
        // Example: for a 400 × 300 mirror and a 1920 × 1080 presenter, the factor is 0.75 / 0.5625
        // ≈ 1.333. Both heights become 112.5 and canvasTop is the truncation of (300 − 225) / 2,
        // which is 37. Equal ratios keep the filled areas.
        const double factor = mirrorRatio / presenterRatio;
        areas.timeHeight = areas.timeHeight / factor;
        areas.messageHeight = areas.messageHeight / factor;
        areas.canvasTop = DisplayLayout::truncate((double(mirror.height()) - areas.timeHeight * 2.0) / 2.0);
    }
    return areas;
}

/*
 * Reports the main screen's geometry: a size set by tests, placed at the origin, comes first, then
 * the primary screen, then a fixed size when no screen exists.
 */
#include "toolkit/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
QSize & override()
{
    static QSize size;
    return size;
}
} // namespace

namespace Screen {

QRect mainGeometry()
{
    if (override().isValid())
        return QRect(QPoint(0, 0), override());
    if (QScreen *screen = QGuiApplication::primaryScreen())
        return screen->geometry();
    return QRect(0, 0, 1024, 768);
}

// The index is ignored.
int Width(int)
{
    return mainGeometry().width();
}

int Height(int)
{
    return mainGeometry().height();
}

void overrideMainSize(const QSize &size)
{
    override() = size;
}

} // namespace Screen

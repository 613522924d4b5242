#include "toolkit/containercontrol.h"

#include "toolkit/guard.h"

#include <QResizeEvent>

namespace {
constexpr int settleMsecs = 100;
}

ContainerControl::ContainerControl(QWidget *parent) : RectControl<QWidget>(parent), m_host(this)
{
    m_resized.setSingleShot(true);
    m_resized.setInterval(settleMsecs);
    connect(&m_resized, &QTimer::timeout, this, [this] { guardedCall([this] { Event_Resized(); }); });
}

void ContainerControl::setDesignSize(int width, int height)
{
    resize(width, height);
    m_host.setLayoutSize(QSize(width, height));
}

void ContainerControl::setBackColor(bool hasBackColor, const QColor &color)
{
    setAutoFillBackground(hasBackColor);
    if (hasBackColor) {
        QPalette p = palette();
        p.setColor(QPalette::Window, color);
        setPalette(p);
    }
}

void ContainerControl::raiseOpen()
{
    m_host.openControls();
    m_open = true;
    guardedCall([this] { Event_Open(); });
    // Read once the panel and its controls have set it. A panel that doesn't
    // erase has nothing painted beneath it: on a full-screen display that
    // spares a fill of the whole screen every second. One with a back
    // colour paints that colour itself.
    setAttribute(Qt::WA_OpaquePaintEvent, !EraseBackground && !autoFillBackground());
}

void ContainerControl::resizeEvent(QResizeEvent *event)
{
    m_host.ownerResized(event->size());
    if (!m_open)
        return;
    guardedCall([this] { Event_Resizing(); });
    m_resized.start();
}

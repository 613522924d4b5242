/*
 * Holds a window's or panel's controls in creation order, placing each under the content widget
 * from its layout record. find matches name and array index together, ownerResized applies the
 * change of size to each control by its locks, and openControls and applyTabOrder walk the same
 * list.
 */
#include "toolkit/controlhost.h"

#include "toolkit/guard.h"

#include <algorithm>

ControlHost::ControlHost(QWidget *content) : m_content(content)
{}

void ControlHost::place(ControlBase *control, const LayoutRecord &record)
{
    control->locks = record.locks;
    control->TabIndex = record.tabIndex;
    control->Index = record.index;
    control->object()->setObjectName(record.name);
    // A control without a widget, such as a Timer, only gets the content as its QObject parent.
    if (QWidget *w = control->widget()) {
        w->setParent(m_content);
        w->setGeometry(record.left, record.top, record.width, record.height);
        w->show();
    } else {
        control->object()->setParent(m_content);
    }
    m_controls.push_back(control);
}

ControlBase *ControlHost::find(const QString &name, int index) const
{
    for (ControlBase *c : m_controls) {
        if (c->object()->objectName() == name && c->Index == index)
            return c;
    }
    return nullptr;
}

void ControlHost::ownerResized(const QSize &newSize)
{
    // The first size seen becomes the baseline, and nothing moves.
    if (!m_layoutSize.isValid()) {
        m_layoutSize = newSize;
        return;
    }
    const int dw = newSize.width() - m_layoutSize.width();
    const int dh = newSize.height() - m_layoutSize.height();
    m_layoutSize = newSize;
    if (dw == 0 && dh == 0)
        return;
    for (ControlBase *c : m_controls) {
        QWidget *w = c->widget();
        if (!w)
            continue;
        QRect r = w->geometry();
        // A Right lock alone moves the control; with Left as well it stretches, clamped at zero,
        // so a 100-wide control with dw of -150 becomes 0 wide.
        if (c->locks.Right) {
            if (c->locks.Left)
                r.setWidth(std::max(0, r.width() + dw));
            else
                r.moveLeft(r.left() + dw);
        }
        if (c->locks.Bottom) {
            if (c->locks.Top)
                r.setHeight(std::max(0, r.height() + dh));
            else
                r.moveTop(r.top() + dh);
        }
        w->setGeometry(r);
    }
}

void ControlHost::openControls()
{
    for (ControlBase *c : m_controls)
        guardedCall([c] { c->raiseOpen(); });
}

void ControlHost::applyTabOrder()
{
    std::vector<QWidget *> order;
    std::vector<ControlBase *> sorted(m_controls);
    // The stable sort keeps creation order among equal tab indexes.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](ControlBase *a, ControlBase *b) { return a->TabIndex < b->TabIndex; });
    for (ControlBase *c : sorted) {
        if (QWidget *w = c->widget())
            order.push_back(w);
    }
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

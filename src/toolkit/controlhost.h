#pragma once

#include "toolkit/controls.h"
#include "toolkit/exceptions.h"

#include <QSize>
#include <vector>

// One line of a window's or panel's layout: a control's name, its place in
// a control array, position, size, locks and tab order.
struct LayoutRecord
{
    QString name;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    Locks locks;
    int tabIndex = 0;
    int index = -1;
};

// The controls of one window or panel, in creation order: adding, finding
// by name (and index), moving them by their locks, opening them.
class ControlHost
{
public:
    explicit ControlHost(QWidget *content);

    // Adds a control under its record's name and gives it its place. A
    // control added here has no event bound yet.
    template <class T>
    T *add(T *control, const LayoutRecord &record)
    {
        place(control, record);
        return control;
    }

    ControlBase *find(const QString &name, int index = -1) const;

    // The control of that name as its class; a missing control or one of
    // another class raises NilObjectException.
    template <class T>
    T *control(const QString &name, int index = -1) const
    {
        T *typed = dynamic_cast<T *>(find(name, index));
        if (!typed)
            throw NilObjectException(QStringLiteral("There is no control named %1").arg(name));
        return typed;
    }

    const std::vector<ControlBase *> &all() const { return m_controls; }

    // Moves and stretches the controls for a change of the owner's size.
    void ownerResized(const QSize &newSize);
    // The size the controls are laid out for.
    void setLayoutSize(const QSize &size) { m_layoutSize = size; }
    QSize layoutSize() const { return m_layoutSize; }

    // Raises Open on every control, in creation order.
    void openControls();

    // Orders keyboard focus by ascending tab index.
    void applyTabOrder();

private:
    void place(ControlBase *control, const LayoutRecord &record);

    QWidget *m_content;
    std::vector<ControlBase *> m_controls;
    QSize m_layoutSize;
};

#pragma once

#include "toolkit/controlhost.h"

#include <QColor>
#include <QTimer>

// An embeddable panel with controls of its own. Its Open comes after the
// Open of each of its controls; Resizing on every change of size, Resized
// once a change has settled.
class ContainerControl : public RectControl<QWidget>
{
    Q_OBJECT
public:
    explicit ContainerControl(QWidget *parent = nullptr);

    ControlHost &controls() { return m_host; }
    const ControlHost &controls() const { return m_host; }

    void raiseOpen() override;
    bool isOpen() const { return m_open; }

    // Design values.
    void setDesignSize(int width, int height);
    void setBackColor(bool hasBackColor, const QColor &color = Qt::white);
    bool DoubleBuffer = false;
    // Whether what lies beneath is painted before the panel paints; taken
    // when the panel opens.
    bool EraseBackground = true;

    virtual void Event_Open() {}
    virtual void Event_Resizing() {}
    virtual void Event_Resized() {}

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    ControlHost m_host;
    QTimer m_resized;
    bool m_open = false;
};

#include "display/ContainerView.h"

// Placeholder until the display panel is built.
ContainerView::ContainerView(QWidget *parent) : ContainerControl(parent) {}
Canvas *ContainerView::CanvasTime() const { return controls().control<Canvas>(QStringLiteral("CanvasTime")); }
CustomTimer *ContainerView::TimerFlashing() const { return controls().control<CustomTimer>(QStringLiteral("TimerFlashing")); }
void ContainerView::CanvasTime_Paint(Canvas *, Graphics *) {}
void ContainerView::CanvasTime_Open(Canvas *) {}
void ContainerView::TimerFlashing_Action(CustomTimer *) {}
void ContainerView::Event_Open() {}
void ContainerView::Event_Resizing() {}
void ContainerView::Event_Resized() {}
void ContainerView::TimeRefresh() {}

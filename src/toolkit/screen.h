#pragma once

#include <QRect>
#include <QSize>

// The main screen (index 0). Tests may stand in a screen of a given size.
namespace Screen {
int Width(int index = 0);
int Height(int index = 0);
QRect mainGeometry();
void overrideMainSize(const QSize &size); // an invalid size removes it
} // namespace Screen

#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

// outer moved as little as it takes to lie within available; where it is
// larger, its top left edges are kept inside.
QRect keptOnScreen(QRect outer, const QRect& available);

// The frame a window manager draws around window: its outer size less its
// client size; empty where nothing (or nothing known) is drawn.
QSize frameOf(const QWidget* window);

} // namespace ui

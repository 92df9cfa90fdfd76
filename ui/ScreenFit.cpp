/*
 * Pure geometry on rectangles: one function moves a rectangle without resizing it, the other
 * subtracts two sizes.
 */
#include "ScreenFit.h"

#include <QWidget>

#include <algorithm>

namespace ui {

QRect keptOnScreen(QRect outer, const QRect& available)
{
    outer.moveRight(std::min(outer.right(), available.right()));
    outer.moveBottom(std::min(outer.bottom(), available.bottom()));
    // Left and top come last so that they win: 500 wide at 0 in an area of 0 to 399 goes to -100,
    // then back to 0.
    outer.moveLeft(std::max(outer.left(), available.left()));
    outer.moveTop(std::max(outer.top(), available.top()));
    return outer;
}

QSize frameOf(const QWidget* window)
{
    return window->frameGeometry().size() - window->geometry().size();
}

} // namespace ui

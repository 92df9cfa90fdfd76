/*
 * Turns each byte of a line into one Latin-1 character of the new item.
 */
#include "ListWidgetMoveList.h"

#include <QListWidget>

namespace ui {

void ListWidgetMoveList::append(const std::string& line)
{
    list_->addItem(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
}

} // namespace ui

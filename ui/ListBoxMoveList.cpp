/*
 * Decodes each line as Latin-1, one character per byte, before appending it.
 */
#include "ListBoxMoveList.h"

#include <QListWidget>

namespace ui {

void ListBoxMoveList::append(const std::string& line)
{
    listBox_->addItem(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
}

} // namespace ui

#pragma once

#include "MoveList.h"

class QListWidget;

namespace ui {

// The replay's move list as the window's list box: every line is appended
// at the end as a new item; nothing is ever removed.
class ListBoxMoveList : public race::MoveList {
public:
    explicit ListBoxMoveList(QListWidget* listBox) : listBox_(listBox) {}

    void append(const std::string& line) override;

private:
    QListWidget* listBox_;
};

} // namespace ui

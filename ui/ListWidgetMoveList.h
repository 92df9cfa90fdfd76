#pragma once

#include "MoveList.h"

class QListWidget;

namespace ui {

// The replay's move list as the window's list box: every line is appended
// at the end as a new item; nothing is ever removed.
class ListWidgetMoveList : public race::MoveList {
public:
    explicit ListWidgetMoveList(QListWidget* list) : list_(list) {}

    void append(const std::string& line) override;

private:
    QListWidget* list_;
};

} // namespace ui

#pragma once

#include <QStyledItemDelegate>

namespace ui {

// Draws items as usual but gives every item the same fixed height.
class ItemHeightDelegate : public QStyledItemDelegate {
public:
    ItemHeightDelegate(int itemHeight, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int itemHeight_;
};

} // namespace ui

/*
 * Paints the board's pixels into the widget and describes it to assistive technology. The
 * constructor installs a factory through which Qt gets an AccessibleBoard for the view; that
 * object stores no text but builds it from the widget's name and description on each query.
 * Painting likewise reads the board afresh each time, so whoever changes the board must call
 * update().
 */
#include "BoardView.h"

#include "Board.h"
#include "Color.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace ui {

namespace {

// The board to assistive technology: besides its name and description, a
// read-only text of one line, "<name>. <description>", which is what a
// screen reader's review of the screen reads (Orca reads an object's text
// there, not its description). Every character stands at the whole board.
class AccessibleBoard : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleBoard(QWidget* board) : QAccessibleWidget(board, QAccessible::Client) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast moves the pointer to the second base; returning plain this as void* would hand
        // out the wrong subobject.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(int startOffset, int endOffset) const override
    {
        const QString whole = summary();
        // The start is clamped first and then bounds the end, so (-3, 1000) gives the whole text
        // and (5, 2) an empty string.
        startOffset = std::clamp(startOffset, 0, static_cast<int>(whole.size()));
        endOffset = std::clamp(endOffset, startOffset, static_cast<int>(whole.size()));
        return whole.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(summary().size()); }
    QRect characterRect(int offset) const override
    {
        if (offset < 0 || offset >= characterCount())
            return {};
        return {widget()->mapToGlobal(QPoint(0, 0)), widget()->size()};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return characterRect(0).contains(point) ? 0 : -1;
    }
    // One run of no attributes over the whole text.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        // An offset outside the text gets an empty run at itself: with 10 characters, offset 4
        // gives 0 to 10, but offset 10 gives 10 to 10.
        const int count = characterCount();
        *startOffset = offset < 0 || offset >= count ? offset : 0;
        *endOffset = offset < 0 || offset >= count ? offset : count;
        return {};
    }
    // Nothing to select and no cursor: the text is not shown.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}

private:
    QString summary() const
    {
        return widget()->accessibleName() + QStringLiteral(". ") + widget()->accessibleDescription();
    }
};

QAccessibleInterface* accessibleBoard(const QString&, QObject* object)
{
    // BoardView declares no Q_OBJECT, so the class name passed in cannot tell it from a plain
    // QWidget; the cast can.
    if (auto* board = dynamic_cast<BoardView*>(object))
        return new AccessibleBoard(board);
    return nullptr;
}

} // namespace

BoardView::BoardView(const race::Board& board, QWidget* parent) : QWidget(parent), board_(board)
{
    QAccessible::installFactory(accessibleBoard);
    setObjectName(QStringLiteral("boardView"));
    setAccessibleName(QStringLiteral("Mapa"));
}

void BoardView::paintEvent(QPaintEvent*)
{
    if (!board_.hasBitmap())
        return;
    QImage image(board_.width(), board_.height(), QImage::Format_RGB32);
    const std::vector<race::Color>& pixels = board_.pixels();
    for (int y = 0; y < board_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Rows lie one after another, top first; y is widened before the multiplication so that
        // the product is not computed in int.
        const race::Color* source = pixels.data() + static_cast<std::size_t>(y) * board_.width();
        for (int x = 0; x < board_.width(); ++x)
            line[x] = qRgb(race::redOf(source[x]), race::greenOf(source[x]), race::blueOf(source[x]));
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The target is in logical pixels: at a ratio of 2 each board pixel covers 2 x 2 device
    // pixels.
    painter.drawImage(QRect(0, 0, board_.width(), board_.height()), image);
}

} // namespace ui

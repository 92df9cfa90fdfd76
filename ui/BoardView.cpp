#include "BoardView.h"

#include "Board.h"
#include "BoardGeometry.h"
#include "Color.h"
#include "MapText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ui {

namespace {

// The board to assistive technology: besides its name and description, the
// read-only text of BoardView, which is what a screen reader's review of the
// screen reads (Orca reads an object's text there, not its description),
// line by line, each line at its strip.
class AccessibleBoard : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleBoard(BoardView* board) : QAccessibleWidget(board, QAccessible::Client), board_(board)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast comes before the conversion to void*: with two base classes the text interface
        // lies at another address than the object's first base, and void* would lose that
        // difference.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = board_->readText().contains(u'\n');
        return state;
    }

    QString text(int startOffset, int endOffset) const override
    {
        const QString& whole = board_->readText();
        startOffset = std::clamp(startOffset, 0, static_cast<int>(whole.size()));
        // The end is clamped from the already clamped start, so a reversed range such as 5, 2
        // gives an empty string rather than a negative length.
        endOffset = std::clamp(endOffset, startOffset, static_cast<int>(whole.size()));
        return whole.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(board_->readText().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect place = board_->characterPlace(offset);
        // An empty place stays a null rectangle; moved to the screen position it would look like a
        // real spot of no size.
        return place.isEmpty() ? QRect() : place.translated(board_->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return board_->offsetAt(board_->mapFromGlobal(point));
    }

    // A line ends before its "\n", which stands at the line's strip and
    // starts the next line: Qt's bridge measures a range with the character
    // after it, which is then that "\n" and not the next line's first cell,
    // and a screen reader walks on from a line's end to the next line.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, type, startOffset, endOffset);
        return line(board_->lineAt(offset), startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, type, startOffset, endOffset);
        const auto [start, end] = board_->lineAt(offset);
        return line(start > 0 ? board_->lineAt(start - 2) : std::pair{-1, -1}, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override
    {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, type, startOffset, endOffset);
        const auto [start, end] = board_->lineAt(offset);
        // end is the offset of the "\n" that opens the next line, so lineAt(end) is that line; on
        // the last line end equals the character count and nothing follows.
        return line(end >= 0 && end < characterCount() ? board_->lineAt(end) : std::pair{-1, -1}, startOffset,
                    endOffset);
    }

    // One run of no attributes over the whole text.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        // An offset outside the text gets an empty run at itself, start equal to end.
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
    QString line(std::pair<int, int> range, int* startOffset, int* endOffset) const
    {
        *startOffset = range.first;
        *endOffset = range.second;
        return range.first < 0 ? QString() : text(range.first, range.second);
    }

    BoardView* board_;
};

QAccessibleInterface* accessibleBoard(const QString&, QObject* object)
{
    // BoardView declares no Q_OBJECT, so neither the class name passed in nor qobject_cast can
    // tell it from a plain QWidget. Null for other objects leaves them to Qt's other factories.
    if (auto* board = dynamic_cast<BoardView*>(object))
        return new AccessibleBoard(board);
    return nullptr;
}

// The map's byte as the text gives it.
char16_t readable(char byte)
{
    // Where char is signed, bytes from 0x80 up are negative, hence the unsigned code. A byte is
    // replaced and never dropped, so that a character's place in its line stays the cell's column.
    const auto code = static_cast<unsigned char>(byte);
    return code >= 0x20 && code < 0x7f ? code : u' ';
}

// Clips a rectangle with exclusive right and bottom edges to the board. With width 100, left -3
// and right 5 become x 0 and width 5; a rectangle wholly outside gives an empty QRect.
QRect pixels(const race::Rect& rect, int width, int height)
{
    const auto left = static_cast<int>(std::max<std::int64_t>(rect.left, 0));
    const auto top = static_cast<int>(std::max<std::int64_t>(rect.top, 0));
    const auto right = static_cast<int>(std::min<std::int64_t>(rect.right, width));
    const auto bottom = static_cast<int>(std::min<std::int64_t>(rect.bottom, height));
    return left < right && top < bottom ? QRect(left, top, right - left, bottom - top) : QRect();
}

} // namespace

BoardView::BoardView(const race::Board& board, const race::MapText& map, QWidget* parent)
    : QWidget(parent), board_(board), map_(map)
{
    QAccessible::installFactory(accessibleBoard);
    setObjectName(QStringLiteral("boardView"));
    setAccessibleName(QStringLiteral("Mapa"));
}

void BoardView::describe(const QString& description, bool mapShown)
{
    setAccessibleDescription(description);
    text_ = accessibleName() + QStringLiteral(". ") + description;
    lineStarts_.assign(1, 0);
    for (int k = 1; mapShown && k <= map_.lines(); ++k) {
        text_ += u'\n';
        lineStarts_.push_back(static_cast<int>(text_.size()));
        for (const char byte : map_.line(fileLineOf(k)))
            text_ += readable(byte);
    }
}

int BoardView::lineOf(int offset) const
{
    return static_cast<int>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) -
                            lineStarts_.begin()) -
           1;
}

int BoardView::fileLineOf(int k) const
{
    return map_.lines() - k;
}

std::pair<int, int> BoardView::lineAt(int offset) const
{
    if (offset < 0 || offset > text_.size())
        return {-1, -1};
    // The "\n" before a line is the first offset of it.
    const auto k = static_cast<std::size_t>(lineOf(offset + 1));
    // The end leaves out the "\n" before the next line. With starts 0, 8, 11, both offset 7 and
    // offset 9 give 8, 10.
    const int end = k + 1 < lineStarts_.size() ? lineStarts_[k + 1] - 1 : static_cast<int>(text_.size());
    return {lineStarts_[k], end};
}

QRect BoardView::characterPlace(int offset) const
{
    if (offset < 0 || offset >= text_.size())
        return {};
    const int k = lineOf(offset);
    if (k == 0)
        return {0, 0, board_.width(), board_.height()};
    const std::string_view cells = map_.line(fileLineOf(k));
    // An empty map line still has its "\n" to place, so the row is measured with at least one
    // cell.
    const auto length = static_cast<std::int32_t>(std::max<std::size_t>(cells.size(), 1));
    const race::MapRow row =
        race::mapRow(board_.width(), board_.height(), map_.lines(), fileLineOf(k), length);
    const int column = offset - lineStarts_[static_cast<std::size_t>(k)];
    if (static_cast<std::size_t>(column) < cells.size())
        return pixels(race::mapStrip(row, column), board_.width(), board_.height());
    // Only the "\n" after the line's cells gets here; it takes the full board width over the rows
    // of the strip.
    return pixels({0, row.top, board_.width(), std::int64_t{row.top} + row.lastRowOffset + 1}, board_.width(),
                  board_.height());
}

int BoardView::offsetAt(const QPoint& point) const
{
    if (!QRect(0, 0, board_.width(), board_.height()).contains(point))
        return -1;
    // The strip painted last wins where two overlap: the file's later line,
    // which is the upper one; in a strip, the later cell.
    for (int k = 1; k < static_cast<int>(lineStarts_.size()); ++k) {
        // k = 1 is the file's last line and columns run from the right, so the first hit is the
        // cell painted last.
        const auto cells = static_cast<int>(map_.line(fileLineOf(k)).size());
        for (int column = cells - 1; column >= 0; --column)
            if (characterPlace(lineStarts_[static_cast<std::size_t>(k)] + column).contains(point))
                return lineStarts_[static_cast<std::size_t>(k)] + column;
    }
    return 0;
}

void BoardView::paintEvent(QPaintEvent*)
{
    if (!board_.hasBitmap())
        return;
    QImage image(board_.width(), board_.height(), QImage::Format_RGB32);
    const std::vector<race::Color>& pixels = board_.pixels();
    for (int y = 0; y < board_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const race::Color* source = pixels.data() + static_cast<std::size_t>(y) * board_.width();
        for (int x = 0; x < board_.width(); ++x)
            line[x] = qRgb(race::redOf(source[x]), race::greenOf(source[x]), race::blueOf(source[x]));
    }
    QPainter painter(this);
    // Without smoothing, a scaled display repeats board pixels instead of blending neighbours.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, board_.width(), board_.height()), image);
}

} // namespace ui

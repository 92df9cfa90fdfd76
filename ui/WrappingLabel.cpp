/*
 * Measures and paints plain text itself, keeping QLabel for the text, font and palette. sizeHint()
 * and paintEvent() both go through layoutText() and layOut(), so lines break in the same places
 * when the label has its hinted width.
 */
#include "WrappingLabel.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace ui {

namespace {

// Wide enough for any text on one line, small enough for QTextLine's
// fixed-point widths.
constexpr int UnlimitedWidth = 1 << 20;

// QTextLayout breaks lines at U+2028, not at a newline character.
QString layoutText(const QString& text)
{
    QString lines = text;
    lines.replace(u'\n', QChar::LineSeparator);
    return lines;
}

} // namespace

WrappingLabel::WrappingLabel(const QString& text, int maximumTextWidth, QWidget* parent)
    : QLabel(parent), maximumTextWidth_(maximumTextWidth)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Stacks the lines from y = 0 and returns their total height. A line's width must be set before
// its height is read, since that is what fills it with text.
qreal WrappingLabel::layOut(QTextLayout& layout, qreal width)
{
    QTextOption option;
    // A word wider than the whole line is broken inside rather than running past the edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

QSize WrappingLabel::textSize(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(layoutText(text), font);
    const qreal height = layOut(layout, width);
    qreal widest = 0;
    for (int i = 0; i < layout.lineCount(); ++i)
        widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
    // Rounded up, as a width cut by a fraction could force another wrap.
    return QSize(static_cast<int>(std::ceil(widest)), static_cast<int>(std::ceil(height)));
}

QSize WrappingLabel::sizeHint() const
{
    // The text on as few lines as its line ends allow, then narrowed to the
    // maximum width.
    const QSize natural = textSize(text(), font(), UnlimitedWidth);
    // With a maximum of 300, text 500 wide is laid out again at 300 and grows taller, while text
    // 120 wide stays at 120.
    const int width = std::min(natural.width(), maximumTextWidth_);
    const QSize size = textSize(text(), font(), width);
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(), size.height() + margins.top() + margins.bottom());
}

void WrappingLabel::paintEvent(QPaintEvent*)
{
    const QRect area = contentsRect();
    QTextLayout layout(layoutText(text()), font());
    layOut(layout, area.width());
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, area.topLeft());
}

} // namespace ui

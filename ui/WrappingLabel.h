#pragma once

#include <QLabel>

class QTextLayout;

namespace ui {

// A label of plain text that breaks its lines between words where it can
// and inside a word that is wider than a line, so that every character
// stays in view however long a word is. Line ends ("\n") in the text break
// lines too.
//
// Its size hint, which is also its minimum, is the text's width on one line
// but at most maximumTextWidth, and the height all its lines take at that
// width. It paints the text in its whole contents rectangle.
class WrappingLabel : public QLabel {
public:
    WrappingLabel(const QString& text, int maximumTextWidth, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Lays text out in font with lines at most width pixels wide; returns the
    // size the lines take (at least one line's height for an empty text).
    static QSize textSize(const QString& text, const QFont& font, int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out into layout in lines of width pixels; returns the height.
    static qreal layOut(QTextLayout& layout, qreal width);

    int maximumTextWidth_;
};

} // namespace ui

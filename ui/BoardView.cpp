#include "BoardView.h"

#include "Board.h"
#include "Color.h"

#include <QImage>
#include <QPainter>

namespace ui {

BoardView::BoardView(const race::Board& board, QWidget* parent) : QWidget(parent), board_(board)
{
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
        const race::Color* source = pixels.data() + static_cast<std::size_t>(y) * board_.width();
        for (int x = 0; x < board_.width(); ++x)
            line[x] = qRgb(race::redOf(source[x]), race::greenOf(source[x]), race::blueOf(source[x]));
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, board_.width(), board_.height()), image);
}

} // namespace ui

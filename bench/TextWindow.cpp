// The start-up benchmark's second reference: the bare window (BareWindow.cpp)
// that also draws one line of text in the program's font, the least a window
// with a caption on it does. Its first frame needs what any text needs: the
// font configuration loaded, the font database filled and the font matched.
// Closing it ends the program.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class TextWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawText(24, 24, QStringLiteral("Načíst mapu"));
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    TextWindow window;
    window.setWindowTitle(QStringLiteral("Auto - automobil"));
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    window.setFont(font);
    window.move(200, 140);
    window.resize(401, 280);
    window.show();
    return QApplication::exec();
}

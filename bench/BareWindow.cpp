// The start-up benchmark's reference: the least a Qt Widgets program does to
// show a window like the program's, an empty QWidget with the same title and
// size at the same place. Closing it ends the program.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Auto - automobil"));
    window.move(200, 140);
    window.resize(401, 280);
    window.show();
    return QApplication::exec();
}

/*
 * Drives a real main window on the offscreen screen by mouse, keyboard and scripted dialog
 * answers, and checks what a user sees and what assistive technology hears. Each test starts with
 * a fresh window and an empty temporary folder, writes its map and track files there, then presses
 * a load button while a ModalDriver answers the file dialog and, where expected, the error box.
 * Since the dialogs run inside the press, the answers have to be queued before it and the outcome
 * is read after it. The board is compared pixel by pixel with a picture from the race library or
 * with a plain colour, the move list line by line. Places follow one scheme: file lines count from
 * 0, the list writes row as line count minus file line, so (5, 3) of 24 lines reads "5 , 21".
 */
#include "MainWindow.h"
#include "Board.h"
#include "Color.h"
#include "Fixtures.h"
#include "MapLoader.h"
#include "ModalDriver.h"
#include "PictureDifference.h"
#include "RaceState.h"
#include "ReferencePicture.h"
#include "TestMain.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

using ui::MainWindow;

namespace {

// Where the board sits in the window's client area. The layout test expects the same rectangle for
// boardView, and the picture helpers count on its 240 columns and 240 rows, so a moved or resized
// board needs all of them changed together.
const QRect BoardArea(136, 7, 240, 240);

// Reads the items' own text, which is what is painted. heardLines() goes through the accessibility
// interface instead, and the two differ on purpose: "5 , 21" on the screen is heard as "5 , 21,
// tah 1, nová trať".
QStringList listLines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// The list's lines as assistive technology reads them.
QStringList heardLines(QListWidget* list)
{
    // The list is read as a table of one column, so cell (row, 0) is the line at that row. The
    // interface is used without a null check: the list has to offer a table interface.
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(list)->tableInterface();
    QStringList lines;
    for (int row = 0; row < table->rowCount(); ++row)
        lines << table->cellAt(row, 0)->text(QAccessible::Name);
    return lines;
}

} // namespace

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// The announcements the window sends, in order, while recording.
struct Announced {
    // Kept for comparing addresses with the button that should have sent the announcement; it is
    // not dereferenced here.
    QObject* object;
    QString message;
    QAccessible::AnnouncementPoliteness politeness;
};
// Global because QAccessible takes a plain function pointer as its update handler, which can carry
// no pointer to the test object. It outlives each test and data row, so a test that records has to
// clear it first.
QList<Announced> announced;

// Installed in place of Qt's own update handler while a test records. It sees every accessibility
// event the program sends, focus and name changes included, so it filters by type before the cast.
void recordAnnouncement(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Announcement) {
        // The cast is valid only after the type check above. Message and politeness are stored by
        // value, because the event belongs to its sender and need not outlive this call.
        const auto* announcement = static_cast<QAccessibleAnnouncementEvent*>(event);
        announced.append({event->object(), announcement->message(), announcement->politeness()});
    }
}
#endif

// Qt Test runs init() before and cleanup() after each test function, and again for every data row,
// so no row sees the window, list or files of another. A function named x_data() fills the table
// for x(); the column names and types there must match the QFETCH lines of x().
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Made anew by init(). The helpers below use it without a check, so they can be called only
    // between init() and cleanup().
    std::unique_ptr<MainWindow> form;
    // Holds every file a test writes; destroying it removes the folder and its content from the
    // disk.
    std::unique_ptr<QTemporaryDir> dir;

    // Creates or overwrites the named file in the test's folder and returns its full path. A
    // failure ends the whole program through qFatal, since a test going on with a missing or
    // shortened file would fail for a misleading reason. The data is on disk when the path is
    // returned, because the QFile closes as it goes out of scope.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Looks the button up by its object name, which thereby is part of what the window promises to
    // its tests. An unknown name gives null, which the callers do not check for.
    QPushButton* button(const char* name) const { return form->findChild<QPushButton*>(name); }
    QListWidget* moveList() const { return form->findChild<QListWidget*>("moveList"); }

    // The window's picture at boardView's place.
    QImage boardArea() const { return form->grab(BoardArea).toImage().convertToFormat(QImage::Format_RGB32); }

    // The window's background at every pixel of the board's place.
    std::string boardAreaIsBackground() const
    {
        // Taken from the form's palette rather than written as a number, so the comparison holds
        // under whatever style and palette the test runs with. The result is empty when the
        // board's place shows nothing but this colour, otherwise it describes the difference.
        const QRgb background = form->palette().color(QPalette::Window).rgb();
        const std::vector<race::Color> backgroundOnly(
            240 * 240, race::rgb(qRed(background), qGreen(background), qBlue(background)));
        return pictureDifference(fixtures::picture(boardArea()), backgroundOnly, 240);
    }

    // Clicks button with the given steps answering its modal dialogs; fails
    // the test when a step is left over, an unexpected dialog appears or a
    // popup is left on screen afterwards.
    bool click(QPushButton* button, std::vector<ModalDriver::Step> stepList, ModalDriver** keep = nullptr)
    {
        // Counted before the next line moves the list away; afterwards its size could not be
        // relied on.
        const int expected = static_cast<int>(stepList.size());
        // The driver has to exist before the click, because the dialogs open and are answered
        // inside it: mouseClick() returns only when they have closed.
        auto driver = std::make_unique<ModalDriver>(std::move(stepList));
        QTest::mouseClick(button, Qt::LeftButton);
        driver->stop();
        // Lets pending events run, such as deferred closes and hides, so that a popup on its way
        // out is not taken for one left behind.
        QCoreApplication::processEvents();
        QWidget* popup = popupOnScreen();
        const bool ok = driver->stepsRun() == expected && driver->unexpected().isEmpty() && popup == nullptr;
        // Tells the details here, since the caller's QVERIFY reports no more than that click()
        // returned false.
        if (!ok)
            qWarning() << "steps run" << driver->stepsRun() << "of" << expected << "unexpected"
                       << driver->unexpected() << "popup left" << popup;
        // Hands the driver to the caller, who then has to delete it, whether the result is true or
        // false. Without keep the driver ends with this call.
        if (keep)
            *keep = driver.release();
        return ok;
    }

    // Loads path through loadMapButton and its dialog; no error box may show.
    bool loadMapThroughDialog(const QString& path)
    {
        // Exactly one step is given, so an error box would arrive as an unexpected dialog and make
        // click() return false.
        return click(button("loadMapButton"), {steps::typeFileName(path)});
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // The window is built after the folder and shown at once; waiting for its exposure matters
        // because several tests grab its picture or send it keys straight away.
        form = std::make_unique<MainWindow>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup()
    {
        // The window goes before the folder, so it does not outlive the files it was given.
        form.reset();
        dir.reset();
    }

    void layout_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("accessibleName"); // what a screen reader hears
        // The empty caption of boardView and moveList is a filler: layout() compares captions for
        // push buttons only.
        QTest::newRow("boardView") << "boardView" << QRect(136, 7, 240, 240) << "" << true << "Mapa";
        QTest::newRow("loadMapButton")
            << "loadMapButton" << QRect(24, 8, 75, 25) << "Načíst mapu" << true << "Načíst mapu";
        QTest::newRow("quitButton") << "quitButton" << QRect(24, 72, 75, 25) << "Konec" << true << "Konec";
        QTest::newRow("loadTrackButton")
            << "loadTrackButton" << QRect(24, 40, 75, 25) << "Načíst trať" << true << "Načíst trať";
        QTest::newRow("moveList") << "moveList" << QRect(8, 104, 121, 145) << "" << true << "Seznam tahů";
    }

    void layout()
    {
        QFETCH(QString, control);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(bool, visible);
        QFETCH(QString, accessibleName);
        auto* widget = form->findChild<QWidget*>(control);
        QVERIFY(widget);
        // Geometry is relative to the parent, so the expected rectangles mean client coordinates
        // only while each control is a direct child of the form.
        QCOMPARE(widget->parentWidget(), form.get());
        QCOMPARE(widget->geometry(), geometry);
        QCOMPARE(widget->isVisible(), visible);
        if (auto* button = qobject_cast<QPushButton*>(widget))
            QCOMPARE(button->text(), caption);
        if (visible)
            QVERIFY2(form->rect().contains(geometry), "the client area holds every visible control");
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
    }

    void window()
    {
        QCOMPARE(form->windowTitle(), QString("Auto - automobil"));
        // The offscreen platform draws a frame of its own, as a window
        // manager would: the outer size is 401 x 280 with the client inside.
        const QMargins frame = form->windowHandle()->frameMargins();
        // The outer rectangle is fixed and the client size follows from it: whatever margins the
        // platform reports are subtracted from 401 x 280, so the test does not depend on how thick
        // the frame is.
        QCOMPARE(form->frameGeometry(), QRect(200, 140, 401, 280));
        QCOMPARE(form->size(), QSize(401 - frame.left() - frame.right(), 280 - frame.top() - frame.bottom()));
        // Family and size are those the form asked for, not those of the font Qt found for it, so
        // this passes on a machine without that font. The style hint is what steers the choice of
        // a substitute.
        QCOMPARE(form->font().family(), QString("MS Sans Serif"));
        QCOMPARE(form->font().pointSize(), 8);
        QCOMPARE(form->font().styleHint(), QFont::SansSerif);
        QCOMPARE(form->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
        // A sorting list would reorder the moves, which have to stand in the order they were
        // driven.
        QVERIFY(!moveList()->isSortingEnabled());
    }

    // To assistive technology the window is a frame named by its title
    // holding the four controls and the board, and no text field.
    void accessibleWindow()
    {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
        QVERIFY(window != nullptr);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QString("Auto - automobil"));
        QStringList children;
        // Each child becomes one string of role number and name. Comparing complete lists also
        // catches an extra child, such as a text field, which a search for the expected ones would
        // miss.
        for (int i = 0; i < window->childCount(); ++i)
            children << QString::number(window->child(i)->role()) + " " +
                            window->child(i)->text(QAccessible::Name);
        // Both lists are sorted as text, so the test fixes which children there are but not the
        // order in which the window reports them.
        children.sort();
        QStringList expected = {QString::number(QAccessible::PushButton) + " Načíst mapu",
                                QString::number(QAccessible::PushButton) + " Načíst trať",
                                QString::number(QAccessible::PushButton) + " Konec",
                                QString::number(QAccessible::List) + " Seznam tahů",
                                QString::number(QAccessible::Client) + " Mapa"};
        expected.sort();
        QCOMPARE(children, expected);
    }

    void fileDialogSettings()
    {
        // The starting values differ from the expected ones, so the checks below fail if the step
        // never gets to read the dialog. Everything is copied out because the dialog no longer
        // exists once click() returns.
        bool nativeOff = false;
        QFileDialog::FileMode mode = QFileDialog::Directory;
        QStringList filters;
        QString name;
        QWidget* parent = nullptr;
        QVERIFY(click(button("loadMapButton"), {steps::inspectFileDialog([&](QDialog* modal) {
                          auto* dialog = qobject_cast<QFileDialog*>(modal);
                          // Inside the step a failed QVERIFY records the failure but returns from
                          // the lambda only; the test function itself goes on.
                          QVERIFY(dialog);
                          nativeOff = dialog->testOption(QFileDialog::DontUseNativeDialog);
                          mode = dialog->fileMode();
                          filters = dialog->nameFilters();
                          name = dialog->objectName();
                          parent = dialog->parentWidget();
                      })}));
        QVERIFY(nativeOff);
        QCOMPARE(mode, QFileDialog::AnyFile);
        QCOMPARE(filters, QStringList{"All Files (*)"});
        QCOMPARE(name, QString("fileDialog"));
        QCOMPARE(parent, form.get());
    }

    // To assistive technology the dialog is named for what it asks for; on
    // the screen its title is Qt's, as a plain file dialog's.
    void fileDialogNamedForWhatItAsks_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("name");
        QTest::newRow("Načíst mapu") << "loadMapButton"
                                     << "Otevřít mapu";
        QTest::newRow("Načíst trať") << "loadTrackButton"
                                     << "Otevřít trať";
    }

    void fileDialogNamedForWhatItAsks()
    {
        QFETCH(QString, opener);
        QFETCH(QString, name);
        QString heard;
        QString title;
        QVERIFY(click(button(qPrintable(opener)), {steps::inspectFileDialog([&](QDialog* dialog) {
                          heard = QAccessible::queryAccessibleInterface(dialog)->text(QAccessible::Name);
                          title = dialog->windowTitle();
                      })}));
        QCOMPARE(heard, name);
        // A second dialog, never shown, supplies the title Qt gives by itself, so the test holds
        // no wording that would change with Qt or its translation. It needs the same options and
        // accept mode, since Qt derives the title from the mode.
        QFileDialog plain;
        plain.setOption(QFileDialog::DontUseNativeDialog);
        plain.setAcceptMode(QFileDialog::AcceptOpen);
        QCOMPARE(title, plain.windowTitle());
    }

    // Every label the dialog shows labels a control: a screen reader reads a
    // label of none, of three words or more, as the dialog's own text as it
    // opens ("Files of type:").
    void fileDialogLabelsLabelControls()
    {
        // Collects the text of each visible label without a relation to another object, so a
        // failure names the labels at fault instead of only counting them.
        QStringList alone;
        int labels = 0;
        QVERIFY(click(button("loadMapButton"), {steps::inspectFileDialog([&](QDialog* dialog) {
                          for (QLabel* label : dialog->findChildren<QLabel*>()) {
                              // Hidden and empty labels are left out, as there is nothing in them
                              // for a screen reader to read.
                              if (!label->isVisible() || label->text().isEmpty())
                                  continue;
                              ++labels;
                              if (QAccessible::queryAccessibleInterface(label)->relations().isEmpty())
                                  alone << label->text();
                          }
                      })}));
        // Guards against an empty check: if the dialog showed no labels, the list of lone ones
        // would be empty too and the test would pass without having looked at anything.
        QVERIFY(labels >= 3);
        QVERIFY2(alone.isEmpty(), qPrintable(alone.join(" | ")));
    }

    // The dialog costs start-up nothing and leaves nothing behind (its
    // completer's popup included): it exists only while a command asks.
    void fileDialogExistsOnlyWhileAsking()
    {
        QVERIFY(QApplication::topLevelWidgets().size() >= 1);
        QVERIFY(form->findChildren<QFileDialog*>().isEmpty());
        const QString map = writeFile("24x30.map", fixtures::file("start-and-wall-24x30.map"));
        QVERIFY(loadMapThroughDialog(map));
        QVERIFY(form->findChildren<QFileDialog*>().isEmpty());
        // Hidden top-level widgets may remain, since Qt can keep some of its own; only a visible
        // one other than the form counts as left behind.
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY2(top == form.get() || !top->isVisible(),
                     qPrintable(QString("left on screen: %1").arg(top->metaObject()->className())));
    }

    void tabOrder()
    {
        // As the Tab key walks it, from "Načíst mapu" round to it again.
        form->activateWindow();
        // Key events move the focus only in an active window, so the wait has to come before the
        // first Tab.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        button("loadMapButton")->setFocus();
        // Ending the walk on the button it started from proves that the chain is closed and that
        // nothing else, the board included, takes a stop in it.
        const QList<QWidget*> walk = {button("quitButton"), button("loadTrackButton"), moveList(),
                                      button("loadMapButton")};
        for (QWidget* expected : walk) {
            // The key goes to whatever has the focus at that moment, as on a real keyboard, so
            // each step starts from where the last one ended.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), expected);
        }
    }

    void boardBeforeDrawing()
    {
        // The window colour must differ from white, or a board that shows nothing yet could not be
        // told from one that shows an empty white bitmap, a state errorBox() checks for.
        QVERIFY(form->palette().color(QPalette::Window).rgb() != fixtures::qtRgb(reference::White));
        QCOMPARE(boardArea().size(), QSize(240, 240));
        const std::string difference = boardAreaIsBackground();
        QVERIFY2(difference.empty(), difference.c_str());
        QCOMPARE(moveList()->count(), 0);
    }

    void boardAfterMapLoad()
    {
        const QString path = writeFile("two.map", fixtures::file("two-lines.map"));
        QVERIFY(loadMapThroughDialog(path));
        // The window shows the board as the race library paints it ...
        race::RaceState state;
        race::Board board;
        // The library takes the path as bytes, so it is encoded the way Qt encodes file names for
        // the system.
        race::loadMap(state, board, QFile::encodeName(path).toStdString());
        const QImage area = boardArea();
        const std::string difference = pictureDifference(fixtures::picture(area), board.pixels(), 240);
        QVERIFY2(difference.empty(), difference.c_str());
        // ... which is, at probes worked out by hand (see two-lines.map in tests/data/README.md).
        struct Probe {
            int x, y;
            QRgb colour;
        };
        const QRgb aqua = fixtures::qtRgb(reference::Aqua), red = fixtures::qtRgb(reference::Red),
                   lime = fixtures::qtRgb(reference::Lime), black = fixtures::qtRgb(reference::Black),
                   green = fixtures::qtRgb(reference::Green);
        // The probes stand on both sides of the colour borders, where a shift by one pixel shows:
        // in row 127 column 79 is still aqua and column 80 already red, and in column 239 row 127
        // is lime while the last row is green. The corners check that the picture fills the whole
        // area.
        const Probe probes[] = {{0, 0, aqua},      {79, 127, aqua},  {80, 127, red},  {159, 0, red},
                                {160, 0, lime},    {239, 127, lime}, {0, 128, black}, {119, 239, black},
                                {120, 128, green}, {239, 239, green}};
        for (const Probe& p : probes)
            QVERIFY2(area.pixel(p.x, p.y) == p.colour, qPrintable(QString("pixel %1,%2").arg(p.x).arg(p.y)));
    }

    void replayWorkedExample()
    {
        QVERIFY(loadMapThroughDialog(writeFile("24x30.map", fixtures::file("start-and-wall-24x30.map"))));
        QVERIFY(click(
            button("loadTrackButton"),
            {steps::typeFileName(writeFile("worked.trk", fixtures::file("start-and-wall-24x30.track")))}));
        // The car's place is (5, 3): the column is listed as it is, the row as 24 - 3 = 21.
        QCOMPARE(listLines(moveList()), QStringList{"5 , 21"});
        // Lines are 13 pixels high; listShowsNewestLine() uses the same number to show that its
        // lines cannot all fit.
        QCOMPARE(moveList()->visualItemRect(moveList()->item(0)).height(), 13);
        const QImage area = boardArea();
        const QRgb yellow = fixtures::qtRgb(reference::Yellow), white = fixtures::qtRgb(reference::White),
                   aqua = fixtures::qtRgb(reference::Aqua);
        // The square of place (5, 3) starts at x = 8 * 5 = 40 and y = 10 * (3 - 1) = 20 and is 9
        // wide and 11 tall, hence columns 40 to 48 and rows 20 to 30, both ends included.
        for (int y = 20; y <= 30; ++y)
            for (int x = 40; x <= 48; ++x)
                QCOMPARE(area.pixel(x, y), yellow);
        // One pixel beyond each of the four sides the board is white, so the square is neither
        // larger nor shifted.
        QCOMPARE(area.pixel(39, 25), white);
        QCOMPARE(area.pixel(49, 25), white);
        QCOMPARE(area.pixel(44, 19), white);
        QCOMPARE(area.pixel(44, 31), white);
        // The start cell (2, 1): top 220, columns 16..24, rows 220..230.
        // Row 2, painted later, covers pixel row 220 and cell 3 (from
        // column 24) the strip's last column.
        QCOMPARE(area.pixel(16, 221), aqua);
        QCOMPARE(area.pixel(23, 230), aqua);
        QCOMPARE(area.pixel(24, 225), white);
        QCOMPARE(area.pixel(20, 220), white);
    }

    // What a load tells through its button's description (until the focus
    // leaves the button) and what the board's description says: before any
    // map, after the map, after a replay. The start (2, 1) and the wall at
    // (0, 23) of the 24-row map; positions as the list writes them.
    void loadsTold_data()
    {
        QTest::addColumn<QByteArray>("track");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("board");
        const QString map = "Řádků: 24, sloupců: 30, start: 2 , 23.";
        // Each track line changes the speed, and the speed then moves the car: (2, 1) + (3, 2) =
        // (5, 3), and with no change (3, 2) again gives (8, 5), listed as "8 , 19". Two places,
        // hence two squares.
        QTest::newRow("no wall")
            << QByteArray("3 , 2\n0 , 0\n")
            << "Trať přehrána. Přidáno tahů: 2, auto skončilo na 8 , 19, zastavení na zdi: 0."
            << map + " Auto: 8 , 19, čtverců: 2.";
        // (2, 1) + (-2, 22) = (0, 23) is the wall, which takes the speed away. So the change (1,
        // 0) leads to (1, 23), listed as "1 , 1", and not on by the old speed.
        QTest::newRow("stops on the wall, drives on")
            << QByteArray("-2 , 22\n1 , 0\n")
            << "Trať přehrána. Přidáno tahů: 2, auto skončilo na 1 , 1, zastavení na zdi: 1."
            << map + " Auto: 1 , 1, čtverců: 2.";
        // With the speed gone and no change, the second move stays on the wall cell. It counts as
        // a second stop there, but both moves share one place and so one square.
        QTest::newRow("stays on the wall") << QByteArray("-2 , 22\n0 , 0\n")
                                           << "Trať přehrána. Přidáno tahů: 2, auto skončilo na 0 , 1, "
                                              "zastavení na zdi: 2."
                                           << map + " Auto: 0 , 1, čtverců: 1.";
        // Without a move there is no car to speak of: the outcome names no place and the board's
        // description stays as the map left it.
        QTest::newRow("empty track") << QByteArray() << "Trať přehrána. Přidáno tahů: 0." << map;
    }

    void loadsTold()
    {
        QFETCH(QByteArray, track);
        QFETCH(QString, told);
        QFETCH(QString, board);
        QWidget* boardView = form->findChild<QWidget*>("boardView");
        QCOMPARE(boardView->accessibleName(), QString("Mapa"));
        QCOMPARE(boardView->accessibleDescription(), QString("Zatím není načtena žádná mapa."));
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // Cleared because the list is global and would still hold the announcements of the data
        // row before.
        announced.clear();
        QAccessible::installUpdateHandler(recordAnnouncement);
        // A failing QVERIFY or QCOMPARE returns from the middle of the function; the guard still
        // restores Qt's own handler, so later tests do not go on recording.
        const auto uninstall = qScopeGuard([] { QAccessible::installUpdateHandler(nullptr); });
#endif
        QVERIFY(loadMapThroughDialog(writeFile("24x30.map", fixtures::file("start-and-wall-24x30.map"))));
        QCOMPARE(button("loadMapButton")->accessibleDescription(),
                 QString("Mapa načtena. Řádků: 24, sloupců: 30."));
        QCOMPARE(boardView->accessibleDescription(), QString("Řádků: 24, sloupců: 30, start: 2 , 23."));
        QVERIFY(click(button("loadTrackButton"), {steps::typeFileName(writeFile("t.trk", track))}));
        QCOMPARE(button("loadTrackButton")->accessibleDescription(), told);
        QCOMPARE(boardView->accessibleDescription(), board);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // Each outcome is also a polite announcement from its button, once.
        QCOMPARE(announced.size(), 2);
        // The announcements are expected in the order of the two loads, each sent by the button
        // that was pressed, not by the window.
        QCOMPARE(announced[0].object, button("loadMapButton"));
        QCOMPARE(announced[0].message, QString("Mapa načtena. Řádků: 24, sloupců: 30."));
        QCOMPARE(announced[1].object, button("loadTrackButton"));
        QCOMPARE(announced[1].message, told);
        for (const Announced& each : announced)
            QCOMPARE(each.politeness, QAccessible::AnnouncementPoliteness::Polite);
#endif
        // The captions stay.
        QCOMPARE(button("loadMapButton")->text(), QString("Načíst mapu"));
        QCOMPARE(button("loadTrackButton")->text(), QString("Načíst trať"));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        button("loadTrackButton")->setFocus();
        // Tab takes the focus off the button, and with it goes the outcome: the description is
        // empty again, while the caption checked above never changed.
        QTest::keyClick(button("loadTrackButton"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), moveList());
        QCOMPARE(button("loadTrackButton")->accessibleDescription(), QString());
    }

    // The board reads as a text (what a screen reader's review of the screen
    // reads): its name and description on a line standing at the whole
    // board, then the map's lines, top strip first, so that the start the
    // summary gives ("2 , 23") is column 2 of text line 23.
    void boardReadsAsText()
    {
        QWidget* boardView = form->findChild<QWidget*>("boardView");
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(boardView);
        QCOMPARE(board->role(), QAccessible::Client);
        QAccessibleTextInterface* text = board->textInterface();
        QVERIFY(text != nullptr);
        // Reads the text anew at each call, since loading a map changes both its length and its
        // content.
        const auto whole = [text] { return text->text(0, text->characterCount()); };
        QCOMPARE(whole(), QString("Mapa. Zatím není načtena žádná mapa."));
        QVERIFY(loadMapThroughDialog(writeFile("24x30.map", fixtures::file("start-and-wall-24x30.map"))));
        const QString told = "Mapa. Řádků: 24, sloupců: 30, start: 2 , 23.";
        const QStringList lines = whole().split(u'\n');
        // One line for name and summary and 24 for the map, so text line n is the row the list
        // writes as n.
        QCOMPARE(lines.size(), 25);
        QCOMPARE(lines[0], told);
        QCOMPARE(lines[1], QString("X") + QString(29, u' '));
        QCOMPARE(lines[23], QString("  S") + QString(27, u' '));
        QCOMPARE(lines[24], QString(30, u' '));
        int start = -1;
        int end = -1;
        // Asked at the last character of the summary, so a line that ran on into the map or lost
        // its end would show. The line comes without its line end.
        QCOMPARE(text->textAtOffset(told.size() - 1, QAccessible::LineBoundary, &start, &end), told);
        const QRect onScreen(boardView->mapToGlobal(QPoint(0, 0)), QSize(240, 240));
        // First, middle and last character of the summary all report the whole board as their
        // place, as no single cell belongs to them. The attribute run is empty and spans the
        // complete text.
        for (int offset : {0, 7, static_cast<int>(told.size()) - 1}) {
            QCOMPARE(text->characterRect(offset), onScreen);
            QCOMPARE(text->attributes(offset, &start, &end), QString());
            QCOMPARE(start, 0);
            QCOMPARE(end, whole().size());
        }
        // Column 2 of line 23: file line 1 of 24, whose strip is 11 rows
        // tall from 10 * 22, its cells 9 wide from 8 * 2.
        const int startCell = static_cast<int>(whole().indexOf(lines[23])) + 2;
        QCOMPARE(text->characterRect(startCell), QRect(onScreen.topLeft() + QPoint(16, 220), QSize(9, 11)));
        // The offset just past the last character has no place on the screen, so its rectangle is
        // empty.
        QCOMPARE(text->characterRect(whole().size()), QRect());
        QCOMPARE(text->selectionCount(), 0);
    }

    // After a track, the board's description counts the squares it shows:
    // one for each place on it, none off it; and it says when the car's place
    // is off the map's grid, Cols x Rows, as the replay's outcome does. The start is
    // (2, 1) of 24 lines of 30 cells; squares are 9 wide and 11 tall from
    // (8 x, 10 (y - 1)), so file line 0 and column -1 show a sliver.
    void boardCountsShownSquares_data()
    {
        QTest::addColumn<QByteArray>("track");
        QTest::addColumn<QString>("car");
        QTest::addColumn<bool>("offBoard");
        // (2, 1) + (1, 0) = (3, 1), listed as "3 , 23": on the grid, and its square lies fully on
        // the board.
        QTest::newRow("on the board") << QByteArray("1 , 0\n") << "Auto: 3 , 23, čtverců: 1." << false;
        // The second line takes the speed back to 0, so the car stays at (3, 1): two moves, one
        // place, one square.
        QTest::newRow("twice at one place")
            << QByteArray("1 , 0\n-1 , 0\n") << "Auto: 3 , 23, čtverců: 1." << false;
        // Column 2 + 30 = 32 is past the last column 29, and its square would start at x = 8 * 32
        // = 256, right of the board's 240 columns.
        QTest::newRow("off to the right")
            << QByteArray("30 , 0\n") << "Auto: 32 , 23 mimo desku, čtverců: 0." << true;
        // The speed goes from 30 to 30 - 60 = -30, which brings the car from column 32 back to
        // column 2. Only the second place shows a square.
        QTest::newRow("off and back")
            << QByteArray("30 , 0\n-60 , 0\n") << "Auto: 2 , 23, čtverců: 1." << false;
        QTest::newRow("file line 0, a sliver")
            << QByteArray("0 , -1\n") << "Auto: 2 , 24, čtverců: 1." << false;
        QTest::newRow("past the last line, square shown")
            << QByteArray("0 , 23\n") << "Auto: 2 , 0 mimo desku, čtverců: 1." << true;
        // Column -1 starts at x = -8 and is 9 wide, so pixel column 0 still shows it. Column -2,
        // in the next row, covers -16 to -8 and shows nothing.
        QTest::newRow("column -1, a sliver")
            << QByteArray("-3 , 0\n") << "Auto: -1 , 23 mimo desku, čtverců: 1." << true;
        QTest::newRow("column -2") << QByteArray("-4 , 0\n") << "Auto: -2 , 23 mimo desku, čtverců: 0."
                                   << true;
    }

    void boardCountsShownSquares()
    {
        QFETCH(QByteArray, track);
        QFETCH(QString, car);
        QFETCH(bool, offBoard);
        QVERIFY(loadMapThroughDialog(writeFile("24x30.map", fixtures::file("start-and-wall-24x30.map"))));
        QVERIFY(click(button("loadTrackButton"), {steps::typeFileName(writeFile("t.trk", track))}));
        QWidget* boardView = form->findChild<QWidget*>("boardView");
        QCOMPARE(boardView->accessibleDescription(), "Řádků: 24, sloupců: 30, start: 2 , 23. " + car);
        // The button's outcome has to agree with the board's description on whether the car is off
        // the grid; both are checked against the same table row.
        QCOMPARE(button("loadTrackButton")->accessibleDescription().contains(" mimo desku,"), offBoard);
        // A new map takes the squares and the car away.
        QVERIFY(loadMapThroughDialog(writeFile("24x30.map", fixtures::file("start-and-wall-24x30.map"))));
        // The same map loaded again gives the description of a fresh load, so nothing of the
        // earlier replay is carried over.
        QCOMPARE(boardView->accessibleDescription(), QString("Řádků: 24, sloupců: 30, start: 2 , 23."));
    }

    // Entering the list, its current line carries the list's description
    // until the current line moves or the list loses the focus.
    void listLineDescribedOnEntry()
    {
        QVERIFY(loadMapThroughDialog(writeFile("24x30.map", fixtures::file("start-and-wall-24x30.map"))));
        QVERIFY(
            click(button("loadTrackButton"), {steps::typeFileName(writeFile("t.trk", "3 , 2\n0 , 0\n"))}));
        QListWidget* list = moveList();
        QCOMPARE(list->count(), 2);
        QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(list)->tableInterface();
        QVERIFY(table != nullptr);
        // The accessible description of every line at the moment of the call; the checks below
        // compare the complete set, so a description left on a second line shows as well.
        const auto described = [table, list] {
            QStringList lines;
            for (int row = 0; row < list->count(); ++row)
                lines << table->cellAt(row, 0)->text(QAccessible::Description);
            return lines;
        };
        // Read only after the replay, because the description of an empty list starts with a
        // notice that it is empty.
        const QString own = list->accessibleDescription();
        QVERIFY(!own.isEmpty());
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // A cancelled dialog tells nothing, so no outcome goes along with the focus.
        QVERIFY(click(button("loadTrackButton"), {steps::cancelFileDialog()}));
        button("loadTrackButton")->setFocus();
        // The inner parentheses are needed: the preprocessor would otherwise split the braces at
        // their comma and see too many macro arguments.
        QCOMPARE(described(), (QStringList{"", ""}));
        QTest::keyClick(button("loadTrackButton"), Qt::Key_Tab);
        // The newest line is current after a replay, so the second of the two lines carries the
        // description. Retried, as it need not be there the moment the key has been handled.
        QTRY_COMPARE(described(), (QStringList{"", own}));
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(described(), (QStringList{"", ""}));
        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button("loadMapButton"));
        QTest::keyClick(button("loadMapButton"), Qt::Key_Tab, Qt::ShiftModifier);
        // Coming back from the other side finds the first line still current from the Up key, so
        // the description now stands on that one.
        QTRY_COMPARE(described(), (QStringList{own, ""}));
        QTest::keyClick(list, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(described(), (QStringList{"", ""}));
        QCOMPARE(listLines(list), (QStringList{"5 , 21", "8 , 19"}));
    }

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Before Qt 6.8: a focus moved on within two seconds of an outcome takes
    // it along as the next control's description, and gives each control
    // its own description back as it moves on; later it takes nothing.
    void outcomeGoesAlongWithFocus()
    {
        // Taken while the list is still empty; the map load adds no line, so the same text is
        // expected at the end.
        const QString listOwn = moveList()->accessibleDescription();
        const QString told = "Mapa načtena. Řádků: 24, sloupců: 30.";
        QVERIFY(loadMapThroughDialog(writeFile("24x30.map", fixtures::file("start-and-wall-24x30.map"))));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(QApplication::focusWidget(), button("loadMapButton"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button("quitButton"));
        QCOMPARE(button("quitButton")->accessibleDescription(), told);
        QCOMPARE(button("loadMapButton")->accessibleDescription(), QString());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(button("loadTrackButton")->accessibleDescription(), told);
        QCOMPARE(button("quitButton")->accessibleDescription(), QString());
        // Just over the two seconds for which an outcome follows the focus, so the next Tab has to
        // leave the list's own description alone.
        QTest::qWait(2100);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), moveList());
        QCOMPARE(moveList()->accessibleDescription(), listOwn);
        // The button still gives up the outcome it had borrowed, although too late to pass it on.
        QCOMPARE(button("loadTrackButton")->accessibleDescription(), QString());
    }
#endif

    // Each line heard with its move number in its track, a new track's start
    // and a stop on the wall at (0, 23); the list heard empty until a line
    // comes; a replay that fails part-way tells after its box what it did.
    void listHeard_data()
    {
        QTest::addColumn<QList<QByteArray>>("tracks");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<QString>("told"); // by Načíst trať after the last track
        QTest::newRow("two tracks")
            << QList<QByteArray>{"3 , 2\n0 , 0\n", "3 , 2\n"} << QStringList{"5 , 21", "8 , 19", "5 , 21"}
            << QStringList{"5 , 21, tah 1, nová trať", "8 , 19, tah 2", "5 , 21, tah 1, nová trať"}
            << "Trať přehrána. Přidáno tahů: 1, auto skončilo na 5 , 21, zastavení na zdi: 0.";
        // (2, 1) + (-2, 22) -> (0, 23); + (1, 0) -> (1, 23); + (1 - 2, 0) -> (0, 23).
        QTest::newRow("wall stops")
            << QList<QByteArray>{"-2 , 22\n1 , 0\n-2 , 0\n"} << QStringList{"0 , 1", "1 , 1", "0 , 1"}
            << QStringList{"0 , 1, tah 1, nová trať, zastavení na zdi", "1 , 1, tah 2",
                           "0 , 1, tah 3, zastavení na zdi"}
            << "Trať přehrána. Přidáno tahů: 3, auto skončilo na 0 , 1, zastavení na zdi: 2.";
        QTest::newRow("fails part-way")
            << QList<QByteArray>{"3 , 2\n", "3 , 2\n0 , 0\n1 , x\n4 , 4\n"}
            << QStringList{"5 , 21", "5 , 21", "8 , 19"}
            << QStringList{"5 , 21, tah 1, nová trať", "5 , 21, tah 1, nová trať", "8 , 19, tah 2"}
            << "Trať přehrána jen zčásti. Přidáno tahů: 2, auto skončilo na 8 , 19, zastavení na zdi: 0.";
        // The first line is bad already, so no move is made and the button's description stays
        // empty, unlike after a track that fails part-way.
        QTest::newRow("fails at once") << QList<QByteArray>{"x\n"} << QStringList{} << QStringList{} << "";
        QTest::newRow("empty track") << QList<QByteArray>{""} << QStringList{} << QStringList{}
                                     << "Trať přehrána. Přidáno tahů: 0.";
    }

    void listHeard()
    {
        QFETCH(QList<QByteArray>, tracks);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, heard);
        QFETCH(QString, told);
        const QString lines = "Místo auta po každém tahu: sloupec , řádek na desce počítaný shora.";
        QCOMPARE(moveList()->accessibleDescription(), "Zatím prázdný. " + lines);
        QVERIFY(loadMapThroughDialog(writeFile("24x30.map", fixtures::file("start-and-wall-24x30.map"))));
        for (const QByteArray& track : tracks) {
            // In this table an "x" in the track marks a failing replay and decides whether an
            // error box is waited for. A new row that fails in another way needs this test
            // extended.
            const bool fails = track.contains('x');
            // The reading step stores through this pointer during the click, so the variable has
            // to outlive the click; it does, as both belong to the same round of the loop.
            ErrorBoxSeen seen;
            std::vector<ModalDriver::Step> answers{steps::typeFileName(writeFile("t.trk", track))};
            if (fails)
                answers.push_back(steps::readErrorBox(&seen));
            QVERIFY(click(button("loadTrackButton"), answers));
        }
        QCOMPARE(listLines(moveList()), shown);
        QCOMPARE(heardLines(moveList()), heard);
        QCOMPARE(button("loadTrackButton")->accessibleDescription(), told);
        QCOMPARE(moveList()->accessibleDescription(), shown.isEmpty() ? "Zatím prázdný. " + lines : lines);
    }

    void replayTwiceAppendsSecondCopy()
    {
        QVERIFY(loadMapThroughDialog(writeFile("24x30.map", fixtures::file("start-and-wall-24x30.map"))));
        const QString track = writeFile("two.trk", "3 , 2\n0 , 0\n");
        // Each replay starts again from the map's start with no speed. Were the first one carried
        // on, the third line would differ from the first.
        QVERIFY(click(button("loadTrackButton"), {steps::typeFileName(track)}));
        QVERIFY(click(button("loadTrackButton"), {steps::typeFileName(track)}));
        // (2,1) +(3,2) -> (5,3); +(3,2) again -> (8,5): listed as 24 - 5 = 19.
        QCOMPARE(listLines(moveList()), (QStringList{"5 , 21", "8 , 19", "5 , 21", "8 , 19"}));
    }

    void trackDialogOpensOnMapName()
    {
        const QString map = writeFile("24x30.map", fixtures::file("start-and-wall-24x30.map"));
        QVERIFY(loadMapThroughDialog(map));
        QString selected, typed, highlighted, directory;
        bool focused = false;
        QVERIFY(click(button("loadTrackButton"), {steps::inspectFileDialog([&](QDialog* modal) {
                          auto* dialog = qobject_cast<QFileDialog*>(modal);
                          // An existing file's path is already selected as the dialog opens,
                          // before anything is typed.
                          selected = dialog->selectedFiles().value(0);
                          auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
                          typed = edit->text();
                          // Focused and selected, so that typing replaces the name.
                          focused = QTest::qWaitFor([edit] { return edit->hasFocus(); }, 3000);
                          highlighted = edit->selectedText();
                          directory = dialog->directory().absolutePath();
                      })}));
        QCOMPARE(selected, map);
        QCOMPARE(typed, QString("24x30.map"));
        QVERIFY(focused);
        QCOMPARE(highlighted, QString("24x30.map"));
        QCOMPARE(directory, QDir(dir->path()).absolutePath());
        // The proposed file was the map itself. Looking at the dialog without accepting it must
        // replay nothing.
        QCOMPARE(moveList()->count(), 0);
    }

    // Enter and Space both press the focused button; for the two load
    // buttons that opens the file dialog, for Konec it closes the window.
    void keysPressFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        for (const char* button : {"loadMapButton", "loadTrackButton", "quitButton"}) {
            QTest::addRow("%s Return", button) << button << int(Qt::Key_Return);
            QTest::addRow("%s Enter", button) << button << int(Qt::Key_Enter);
            QTest::addRow("%s Space", button) << button << int(Qt::Key_Space);
        }
    }

    void keysPressFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        // The fetched name hides the helper button() inside this function, so the control is
        // looked up directly.
        auto* target = form->findChild<QPushButton*>(button);
        QVERIFY(target);
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        const bool quits = button == "quitButton";
        // Konec must bring up no dialog, so its driver has no steps and records whatever appears;
        // a load button gets one step that cancels its file dialog.
        ModalDriver driver(quits ? std::vector<ModalDriver::Step>{}
                                 : std::vector<ModalDriver::Step>{steps::cancelFileDialog()});
        QTest::keyClick(target, Qt::Key(key));
        driver.stop();
        QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(", ")));
        if (quits) {
            QVERIFY(!form->isVisible());
        } else {
            QCOMPARE(driver.stepsRun(), 1);
            QVERIFY(form->isVisible());
        }
    }

    // Once the dialog has closed, chosen or cancelled, the keyboard focus is
    // back on the button that opened it, whatever had it before.
    void focusReturnsToOpener_data()
    {
        QTest::addColumn<bool>("trackButton");
        QTest::addColumn<bool>("choose");
        QTest::newRow("Načíst mapu, chosen") << false << true;
        QTest::newRow("Načíst mapu, cancelled") << false << false;
        QTest::newRow("Načíst trať, chosen") << true << true;
        QTest::newRow("Načíst trať, cancelled") << true << false;
    }

    void focusReturnsToOpener()
    {
        QFETCH(bool, trackButton);
        QFETCH(bool, choose);
        const QString map = writeFile("24x30.map", fixtures::file("start-and-wall-24x30.map"));
        const QString track = writeFile("worked.trk", fixtures::file("start-and-wall-24x30.track"));
        // The map load gives the focus to its own button; the test then moves it to the list, so
        // that the opener has to win it back.
        if (trackButton)
            QVERIFY(loadMapThroughDialog(map));
        QPushButton* opener = button(trackButton ? "loadTrackButton" : "loadMapButton");
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        moveList()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), moveList());
        // Installed before the click, which does not return until the dialog is answered.
        ModalDriver driver(
            {choose ? steps::typeFileName(trackButton ? track : map) : steps::cancelFileDialog()});
        opener->click(); // by code, so the focus stays on the list until the dialog
        driver.stop();
        QCOMPARE(driver.stepsRun(), 1);
        QVERIFY(driver.unexpected().isEmpty());
        // The window becomes active again only some time after the dialog is gone, and until then
        // the application may report no focus widget; hence the retry before the next check.
        QTRY_COMPARE(QApplication::activeWindow(), form.get());
        QCOMPARE(QApplication::focusWidget(), opener);
        // Only a track that was chosen adds a line; a map load and both cancelled dialogs leave
        // the list empty.
        QCOMPARE(moveList()->count(), trackButton && choose ? 1 : 0);
    }

    // The client area never gets smaller than the controls need; larger, the
    // controls keep their places.
    void minimumSize_data()
    {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("got");
        QTest::newRow("tiny") << QSize(10, 10) << QSize(377, 250);
        // Width and height are limited separately: 200 is raised to 377 while 400 stays. The next
        // row shows the opposite case.
        QTest::newRow("narrow") << QSize(200, 400) << QSize(377, 400);
        QTest::newRow("low") << QSize(500, 100) << QSize(500, 250);
        QTest::newRow("just fits") << QSize(377, 250) << QSize(377, 250);
        QTest::newRow("larger") << QSize(800, 600) << QSize(800, 600);
    }

    void minimumSize()
    {
        QFETCH(QSize, asked);
        QFETCH(QSize, got);
        QCOMPARE(form->minimumSize(), QSize(377, 250));
        QList<QRect> places;
        const QList<QWidget*> controls = {form->findChild<QWidget*>("boardView"), button("loadMapButton"),
                                          button("loadTrackButton"), button("quitButton"), moveList()};
        // The places are noted before the resize and compared after it, so a layout that stretched
        // or moved a control would show.
        for (QWidget* control : controls)
            places << control->geometry();
        form->resize(asked);
        QTRY_COMPARE(form->size(), got);
        for (int i = 0; i < controls.size(); ++i) {
            QCOMPARE(controls[i]->geometry(), places[i]);
            QVERIFY(form->rect().contains(controls[i]->geometry()));
        }
    }

    // After each replay, failed or not, the newest line of the list is in
    // view: behind the error box already, when there is one.
    void listShowsNewestLine_data()
    {
        QTest::addColumn<QByteArray>("track");
        QTest::addColumn<int>("replays");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("fails");
        // Back and forth by one row from the start (2, 1): no wall on the way.
        const auto moves = [](int count) {
            QByteArray track;
            for (int move = 0; move < count; ++move)
                track += move % 2 ? "0 , -1\n" : "0 , 1\n";
            return track;
        };
        QTest::newRow("30 moves") << moves(30) << 1 << 30 << false;
        QTest::newRow("30 moves twice") << moves(30) << 2 << 60 << false;
        // The 25 good moves stay in the list although the replay then fails, so there is a newest
        // line to show behind the error box.
        QTest::newRow("25 moves, then a bad line") << moves(25) + "x , 1\n" << 1 << 25 << true;
    }

    void listShowsNewestLine()
    {
        QFETCH(QByteArray, track);
        QFETCH(int, replays);
        QFETCH(int, lines);
        QFETCH(bool, fails);
        QVERIFY(loadMapThroughDialog(writeFile("24x30.map", fixtures::file("start-and-wall-24x30.map"))));
        const QString path = writeFile("long.trk", track);
        QListWidget* list = moveList();
        const QRect viewport = list->viewport()->rect();
        // Both rectangles are in the viewport's coordinates, and contains() asks for the whole
        // line, so one cut off at the lower edge does not count. An empty list gives false.
        const auto newestInView = [&] {
            const int count = list->count();
            return count > 0 && viewport.contains(list->visualItemRect(list->item(count - 1)));
        };
        for (int replay = 0; replay < replays; ++replay) {
            ErrorBoxSeen seen;
            bool inViewBehindBox = false;
            const ModalDriver::Step readBox = steps::readErrorBox(&seen);
            std::vector<ModalDriver::Step> answers = {steps::typeFileName(path)};
            if (fails)
                answers.push_back([&](QDialog* modal) {
                    // Measured before the box is read, because reading it also closes it;
                    // afterwards a list scrolled too late could no longer be told from one
                    // scrolled in time.
                    inViewBehindBox = newestInView();
                    readBox(modal);
                });
            QVERIFY(click(button("loadTrackButton"), answers));
            if (fails)
                QVERIFY2(inViewBehindBox, "the list scrolled only after the error box closed");
        }
        QCOMPARE(list->count(), lines);
        // Without this the test could pass with no scrolling at all: already the 25 lines take 25
        // * 13 = 325 pixels, more than the list's height of 145.
        QVERIFY2(list->count() * 13 > list->viewport()->height(), "more lines than fit");
        QListWidgetItem* newest = list->item(lines - 1);
        QTRY_VERIFY(viewport.contains(list->visualItemRect(newest)));
        // The newest line is the current one, which the list reads first as
        // it takes the focus, and nothing is selected.
        QCOMPARE(list->currentRow(), lines - 1);
        QVERIFY(list->selectedItems().isEmpty());
        // The first line being out of view proves that the list really scrolled.
        QVERIFY(!viewport.intersects(list->visualItemRect(list->item(0))));
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<bool>("trackButton");
        QTest::newRow("Načíst mapu") << false;
        QTest::newRow("Načíst trať") << true;
    }

    void cancelChangesNothing()
    {
        QFETCH(bool, trackButton);
        QVERIFY(loadMapThroughDialog(writeFile("24x30.map", fixtures::file("start-and-wall-24x30.map"))));
        const QString track = writeFile("worked.trk", fixtures::file("start-and-wall-24x30.track"));
        QVERIFY(click(button("loadTrackButton"), {steps::typeFileName(track)}));
        // Picture and list are taken after a complete map load and replay, so the cancelled dialog
        // has something it could spoil.
        const QImage picture = boardArea();
        const QStringList lines = listLines(moveList());

        QVERIFY(
            click(button(trackButton ? "loadTrackButton" : "loadMapButton"), {steps::cancelFileDialog()}));

        QCOMPARE(boardArea(), picture);
        QCOMPARE(listLines(moveList()), lines);
        // The next run opens on the name chosen last, and the same replay
        // adds the same line: the car starts where it started before.
        QString selected;
        QVERIFY(click(button("loadTrackButton"), {[&](QDialog* modal) {
                          // The proposed name has to be read before typing replaces it. The
                          // ready-made step is then called by hand with the same dialog.
                          selected = qobject_cast<QFileDialog*>(modal)->selectedFiles().value(0);
                          steps::typeFileName(track)(modal);
                      }}));
        QCOMPARE(selected, track);
        // If cancelling had moved the start or left a speed behind, the second half would differ
        // from the first.
        QCOMPARE(listLines(moveList()), lines + lines);
    }

    void errorBox_data()
    {
        QTest::addColumn<QByteArray>("map");     // loaded first when not empty
        QTest::addColumn<bool>("trackButton");   // else Načíst mapu
        QTest::addColumn<QString>("file");       // "missing", "fifo", an absolute path or a new file's name
        QTest::addColumn<QByteArray>("content"); // of the new file
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");

        const QByteArray map = fixtures::file("start-and-wall-24x30.map");
        QTest::newRow("missing map") << QByteArray() << false << "missing" << QByteArray()
                                     << "File not found." << QStringList{};
        QTest::newRow("missing track")
            << map << true << "missing" << QByteArray() << "File not found." << QStringList{};
        // No map is loaded here. This is also the one row for which errorBox() checks the board's
        // picture: it has turned white although the replay failed.
        QTest::newRow("replay before any map") << QByteArray() << true << "t.trk" << QByteArray("1 , 1\n")
                                               << "Division by zero." << QStringList{};
        // The good lines before the bad one are replayed and stay listed, while the line after it
        // is not reached.
        QTest::newRow("bad line after good ones")
            << map << true << "t.trk" << QByteArray("3 , 2\n0 , 0\n1 , x\n4 , 4\n")
            << "'x' is not a valid integer value." << QStringList{"5 , 21", "8 , 19"};
        // Shown literally, tags included: the box must not take text from a file for markup.
        QTest::newRow("markup field") << map << true << "t.trk" << QByteArray("<b>x</b> , 1\n")
                                      << "'<b>x</b>' is not a valid integer value." << QStringList{};
        // The message holds the first 200 of the 300 characters and an ellipsis, so a long field
        // cannot make the box grow without bound.
        QTest::newRow("300-character field")
            << map << true << "t.trk" << QByteArray(300, '7') + " , 1\n"
            << "'" + QString(200, u'7') + "…' is not a valid integer value." << QStringList{};
        // Opening a FIFO for reading normally waits until somebody writes to it, and nobody does
        // here. It has to be refused instead, or the window would hang.
        QTest::newRow("FIFO as map") << QByteArray() << false << "fifo" << QByteArray()
                                     << "File access denied." << QStringList{};
        QTest::newRow("FIFO as track")
            << map << true << "fifo" << QByteArray() << "File access denied." << QStringList{};
        QTest::newRow("unreadable map") << QByteArray() << false << "unreadable" << QByteArray()
                                        << "File access denied." << QStringList{};
        QTest::newRow("unreadable track")
            << map << true << "unreadable" << QByteArray() << "File access denied." << QStringList{};
        // This device delivers bytes without end, so reading it to its end would never finish; it
        // has to be refused like the FIFO.
        QTest::newRow("/dev/zero as map")
            << QByteArray() << false << "/dev/zero" << QByteArray() << "File access denied." << QStringList{};
        QTest::newRow("/dev/zero as track")
            << map << true << "/dev/zero" << QByteArray() << "File access denied." << QStringList{};
    }

    void errorBox()
    {
        QFETCH(QByteArray, map);
        QFETCH(bool, trackButton);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, text);
        QFETCH(QStringList, lines);

        // An empty map means that none is loaded, not that an empty file is.
        if (!map.isEmpty())
            QVERIFY(loadMapThroughDialog(writeFile("24x30.map", map)));
        QString path;
        if (file == "missing") {
            // Only the path is formed; no file is created under it.
            path = dir->filePath("missing.txt");
        } else if (file == "fifo") {
            // writeFile() cannot be used for a FIFO: opening it for writing would wait for a
            // reader.
            path = dir->filePath("fifo");
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (file == "unreadable") {
            // Root reads any file: this case runs as an ordinary user (see
            // the test's unprivileged run).
            if (::geteuid() == 0)
                QSKIP("running as root, who may read any file");
            path = writeFile("secret.txt", "S\n");
            // Takes all permissions away, the owner's too. The folder can still be removed
            // afterwards, as deleting a file needs rights on its folder only.
            QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        } else if (file.startsWith('/')) {
            path = file;
        } else {
            path = writeFile(file, content);
        }

        ErrorBoxSeen seen;
        ModalDriver* driver = nullptr;
        // The two steps come in this order: the file dialog is step 0 and the error box step 1,
        // which is how shownAt() is asked below. The driver is kept for these times.
        QVERIFY(click(button(trackButton ? "loadTrackButton" : "loadMapButton"),
                      {steps::typeFileName(path), steps::readErrorBox(&seen)}, &driver));
        // Takes over the driver that click() released, so that it is deleted even when a check
        // below returns early.
        const std::unique_ptr<ModalDriver> owned(driver);
        QCOMPARE(seen.text, text);
        // The test program's file is "MainWindowTest": every letter after
        // the first in lower case.
        QCOMPARE(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), QString("MainWindowTest"));
        QCOMPARE(seen.caption, QString("Mainwindowtest"));
        QVERIFY(seen.criticalIcon);
        QVERIFY(seen.okOnly);
        QCOMPARE(seen.labelFormat, Qt::PlainText);
        // Every character in view, the box no wider than half the screen.
        QVERIFY2(seen.size.width() <= seen.maximumWidth, qPrintable(QString::number(seen.size.width())));
        QVERIFY(QRect(QPoint(0, 0), seen.size).contains(seen.textArea));
        // The label must have at least the room its text asks for in both directions; otherwise
        // part of the message would be cut off.
        QVERIFY2(seen.textWants.width() <= seen.textArea.width() &&
                     seen.textWants.height() <= seen.textArea.height(),
                 qPrintable(QString("text wants %1 x %2 in %3 x %4")
                                .arg(seen.textWants.width())
                                .arg(seen.textWants.height())
                                .arg(seen.textArea.width())
                                .arg(seen.textArea.height())));
        // At once: within 2 s, or four times what the file dialog took to
        // come on this machine, where that is longer (an emulated one).
        QVERIFY2(
            owned->shownAt(1) - owned->shownAt(0) < std::max<qint64>(2000, 4 * owned->shownAt(0)),
            qPrintable(QString("the error box comes at once: %1 ms after the dialog, which came in %2 ms")
                           .arg(owned->shownAt(1) - owned->shownAt(0))
                           .arg(owned->shownAt(0))));
        // After a failure the list holds just the moves made before it, which for most rows is
        // none.
        QCOMPARE(listLines(moveList()), lines);
        // True only for the replay without a map. In the other rows the board shows a loaded map
        // or is still undrawn.
        if (map.isEmpty() && trackButton) {
            // The replay's first pen colour created the white bitmap.
            const std::vector<race::Color> white(240 * 240, reference::White);
            const std::string difference = pictureDifference(fixtures::picture(boardArea()), white, 240);
            QVERIFY2(difference.empty(), difference.c_str());
        }
        // The program goes on: the window still loads a map afterwards.
        QVERIFY(loadMapThroughDialog(writeFile("after.map", fixtures::file("two-lines.map"))));
        // The last pixel of the board is green in this map, as boardAfterMapLoad() checks too, so
        // one probe is enough to tell that the new map was painted.
        QCOMPARE(boardArea().pixel(239, 239), fixtures::qtRgb(reference::Green));
    }

    void typedDirectoryIsOpenedNotChosen()
    {
        QString shown;
        QVERIFY(click(button("loadMapButton"), {[&](QDialog* modal) {
                          // After a folder's name is entered the dialog has to stay open and show
                          // that folder, so the test then cancels it itself, or the click would
                          // not return.
                          steps::typeFileName(dir->path(), false)(modal);
                          QVERIFY(modal->isVisible());
                          shown = qobject_cast<QFileDialog*>(modal)->directory().absolutePath();
                          steps::cancelFileDialog()(modal);
                      }}));
        QCOMPARE(shown, QDir(dir->path()).absolutePath());
        // Nothing was chosen, so the board is still undrawn.
        const std::string difference = boardAreaIsBackground();
        QVERIFY2(difference.empty(), difference.c_str());
    }

    void closing_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Konec") << false;
        QTest::newRow("close box") << true;
    }

    void closing()
    {
        QFETCH(bool, closeBox);
        // No steps are given, so a dialog of any kind raised by the closing counts as unexpected.
        ModalDriver driver({});
        if (closeBox)
            QVERIFY(form->windowHandle()->close());
        else
            QTest::mouseClick(button("quitButton"), Qt::LeftButton);
        QVERIFY(!form->isVisible());
        // Together with the next check this says that closing the window ends the program: Qt
        // quits when the last window with this attribute has closed, provided the application-wide
        // setting is on.
        QVERIFY(form->testAttribute(Qt::WA_QuitOnClose));
        QVERIFY(QApplication::quitOnLastWindowClosed());
        // A question posted by the close would come up here, for the driver to record.
        QCoreApplication::processEvents();
        QVERIFY2(driver.unexpected().isEmpty(), "no question is asked");
    }
};

// The test class is declared in a source file, not in a header, so the code moc generates for it
// has to be included here, after the class is complete.
AUTO_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"

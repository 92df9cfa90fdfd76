// The board's accessible text, from small maps loaded by the race library:
// its lines, where each character stands and which line each offset is in.
#include "BoardView.h"
#include "Board.h"
#include "MapLoader.h"
#include "RaceState.h"
#include "TestMain.h"
#include "TextFile.h"

#include <QAccessible>
#include <QTest>

#include <memory>

using ui::BoardView;

namespace {

// A cell by its text line (0 the summary, k the strip the list counts as k)
// and its column.
struct Cell {
    int line;
    int column;
};

} // namespace

Q_DECLARE_METATYPE(Cell)

class BoardViewTest : public QObject {
    Q_OBJECT

private:
    race::RaceState state;
    race::Board board;
    std::unique_ptr<QWidget> window;
    BoardView* view = nullptr;

    QAccessibleTextInterface* text() const
    {
        return QAccessible::queryAccessibleInterface(view)->textInterface();
    }
    QRect global(const QRect& rect) const { return rect.translated(view->mapToGlobal(QPoint(0, 0))); }
    // The offset of cell in whole, whose lines end with "\n".
    static int offsetOf(const QString& whole, Cell cell)
    {
        int offset = 0;
        for (int k = 0; k < cell.line; ++k)
            offset = static_cast<int>(whole.indexOf(u'\n', offset)) + 1;
        return offset + cell.column;
    }

private slots:
    void init()
    {
        state = race::RaceState();
        board = race::Board();
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        view = new BoardView(board, state.Text, window.get());
        view->setGeometry(136, 7, 240, 240);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup() { window.reset(); }

    // Each case: the map file, the whole text, each text line's place (the
    // characters of a line with its "\n", as AT-SPI measures a line), some
    // cells' places and the cell shown at some points. Strips of R rows are
    // 255 div R + 1 pixel rows tall from ((R - r - 1) * 240) div R for file
    // line r; cell i of L spans 240 div L + 1 columns from (i * 240) div L.
    void readsAsTheMap_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QList<QRect>>("lines");
        QTest::addColumn<QList<Cell>>("cells");
        QTest::addColumn<QList<QRect>>("places");
        QTest::addColumn<QList<QPoint>>("points");
        QTest::addColumn<QList<Cell>>("shown");
        const QRect all(0, 0, 240, 240);
        // R = 2: strips 128 rows tall, file line 1 from 0, line 0 from 120,
        // clipped at 240; the upper strip, painted last, wins on rows 120..127.
        QTest::newRow("two lines, the later on top")
            << QByteArray("X.\nSC:\n") << "Mapa. d\nSC:\nX."
            << QList<QRect>{all, {0, 0, 240, 128}, {0, 120, 240, 120}}
            << QList<Cell>{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 1}}
            << QList<QRect>{{0, 0, 81, 128},  {80, 0, 81, 128},   {160, 0, 80, 128},
                            {0, 0, 240, 128}, {0, 120, 121, 120}, {120, 120, 120, 120}}
            << QList<QPoint>{{10, 10}, {120, 125}, {130, 130}, {239, 239}, {-1, 0}, {240, 5}}
            << QList<Cell>{{1, 0}, {1, 1}, {2, 1}, {2, 1}, {-1, 0}, {-1, 0}};
        // R = 1, L = 7: one strip over the whole board, cells 35 wide; bytes
        // outside printable ASCII (UTF-8 of "á", tab, DEL) are spaces.
        QTest::newRow("bytes outside printable ASCII")
            << QByteArray("A\xc3\xa1\tb\x7f~\n") << "Mapa. d\nA   b ~" << QList<QRect>{all, all}
            << QList<Cell>{{1, 0}, {1, 1}, {1, 6}}
            << QList<QRect>{{0, 0, 35, 240}, {34, 0, 35, 240}, {205, 0, 35, 240}}
            << QList<QPoint>{{0, 0}, {34, 100}, {239, 0}} << QList<Cell>{{1, 0}, {1, 1}, {1, 6}};
        // R = 3: strips 86 rows tall from 0, 80 and 160. The empty line has no
        // cell, its "\n" stands at its strip, and a point there shows the
        // line below it, painted first.
        QTest::newRow("an empty line and short lines")
            << QByteArray("S\n\nXX\n") << "Mapa. d\nXX\n\nS"
            << QList<QRect>{all, {0, 0, 240, 86}, {0, 80, 240, 86}, {0, 160, 240, 80}}
            << QList<Cell>{{1, 0}, {1, 1}, {2, 0}, {3, 0}}
            << QList<QRect>{{0, 0, 121, 86}, {120, 0, 120, 86}, {0, 80, 240, 86}, {0, 160, 240, 80}}
            << QList<QPoint>{{5, 5}, {200, 85}, {100, 120}, {100, 165}}
            << QList<Cell>{{1, 0}, {1, 1}, {0, 0}, {3, 0}};
        QTest::newRow("an empty file") << QByteArray() << "Mapa. d" << QList<QRect>{all} << QList<Cell>{}
                                       << QList<QRect>{} << QList<QPoint>{{100, 100}} << QList<Cell>{{0, 0}};
    }

    void readsAsTheMap()
    {
        QFETCH(QByteArray, map);
        QFETCH(QString, whole);
        QFETCH(QList<QRect>, lines);
        QFETCH(QList<Cell>, cells);
        QFETCH(QList<QRect>, places);
        QFETCH(QList<QPoint>, points);
        QFETCH(QList<Cell>, shown);
        race::loadMap(state, board, "m.map",
                      [&map](const std::string&) { return race::TextFile::fromBytes(map.toStdString()); });
        view->describe("d", true);
        QAccessibleTextInterface* text = this->text();
        QCOMPARE(text->text(0, text->characterCount()), whole);
        QVERIFY(QAccessible::queryAccessibleInterface(view)->state().readOnly);
        QCOMPARE(QAccessible::queryAccessibleInterface(view)->state().multiLine, lines.size() > 1);

        // A line ends before its "\n", and the "\n" before it is in it, so
        // that a screen reader walks on from a line's end to the next line;
        // the end of the text is in the last line.
        const QStringList wholeLines = whole.split(u'\n');
        QCOMPARE(wholeLines.size(), lines.size());
        for (int k = 0, start = 0; k < wholeLines.size(); start += wholeLines[k].size() + 1, ++k) {
            const int end = start + static_cast<int>(wholeLines[k].size());
            const int last = k + 1 < wholeLines.size() ? end - 1 : end;
            for (int offset = k > 0 ? start - 1 : start; offset <= last; ++offset) {
                int from = -2;
                int to = -2;
                QCOMPARE(text->textAtOffset(offset, QAccessible::LineBoundary, &from, &to), wholeLines[k]);
                QCOMPARE(from, start);
                QCOMPARE(to, end);
                const QString before = text->textBeforeOffset(offset, QAccessible::LineBoundary, &from, &to);
                QCOMPARE(before, k > 0 ? wholeLines[k - 1] : QString());
                const QString after = text->textAfterOffset(offset, QAccessible::LineBoundary, &from, &to);
                QCOMPARE(after, k + 1 < wholeLines.size() ? wholeLines[k + 1] : QString());
            }
            // What a screen reader gets for the line's extents: its
            // characters and the one after it, its "\n".
            QRect measured = text->characterRect(start);
            for (int offset = start + 1; offset <= end; ++offset)
                measured |= text->characterRect(offset);
            QCOMPARE(measured, global(lines[k]));
        }
        for (int i = 0; i < cells.size(); ++i)
            QCOMPARE(text->characterRect(offsetOf(whole, cells[i])), global(places[i]));
        QCOMPARE(text->characterRect(-1), QRect());
        QCOMPARE(text->characterRect(text->characterCount()), QRect());
        for (int i = 0; i < points.size(); ++i)
            QCOMPARE(text->offsetAtPoint(view->mapToGlobal(points[i])),
                     shown[i].line < 0 ? -1 : offsetOf(whole, shown[i]));
    }

    // Without a map shown, the text is the name and description alone.
    void noMapNoLines()
    {
        race::loadMap(state, board, "m.map",
                      [](const std::string&) { return race::TextFile::fromBytes("SX\n"); });
        view->describe("none", false);
        QAccessibleTextInterface* text = this->text();
        QCOMPARE(text->text(0, text->characterCount()), QString("Mapa. none"));
        QVERIFY(!QAccessible::queryAccessibleInterface(view)->state().multiLine);
        QCOMPARE(view->accessibleDescription(), QString("none"));
    }
};

AUTO_TEST_MAIN(BoardViewTest)
#include "BoardViewTest.moc"

#pragma once

#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

class QDialog;
class QWidget;

// Answers, in order, the modal dialogs that appear while a test clicks a
// button: each step gets the next modal dialog that shows up and must close
// it. A modal dialog beyond the steps is rejected and recorded, and one that
// a step leaves open for more than a few seconds is rejected too, so a test
// never hangs on a dialog.
class ModalDriver : public QObject {
public:
    using Step = std::function<void(QDialog* modal)>;

    explicit ModalDriver(std::vector<Step> steps);

    // Stops answering dialogs.
    void stop() { timer_.stop(); }
    // Steps that have been given their dialog.
    int stepsRun() const { return next_; }
    // Milliseconds since the driver was made at which step i got its dialog.
    qint64 shownAt(int step) const { return shownAt_.at(step); }
    // Descriptions (class and text) of dialogs that no step expected.
    const QStringList& unexpected() const { return unexpected_; }

private:
    void poll();

    std::vector<Step> steps_;
    std::vector<qint64> shownAt_;
    int next_ = 0;
    QStringList unexpected_;
    QDialog* current_ = nullptr;
    qint64 currentSince_ = 0;
    QElapsedTimer clock_;
    QTimer timer_;
};

// What an error box showed.
struct ErrorBoxSeen {
    QString caption;
    QString text;
    bool criticalIcon = false; // the style's critical icon, as its message boxes show it
    Qt::TextFormat labelFormat = Qt::AutoText;
    int buttonCount = 0;
    bool okOnly = false;
    QSize size;           // of the box
    QRect textArea;       // the text label's place in the box
    QSize textWants;      // the text label's own size hint
    int maximumWidth = 0; // half the box's screen, at most 600
};

// A popup window on screen (such as a completer's list), or null. Nothing
// closes one for the tests: a popup that outlives its dialog would take the
// next click.
QWidget* popupOnScreen();

// Steps for the usual dialogs.
namespace steps {

// Types path into the file dialog's file name field and presses Return.
// When accepted, the dialog must choose exactly path and close.
ModalDriver::Step typeFileName(const QString& path, bool accepted = true);
// Presses Return in the file dialog's name field as it opened, choosing the
// name it holds (the one chosen last).
ModalDriver::Step acceptFileDialog();
// Clicks the file dialog's Cancel button.
ModalDriver::Step cancelFileDialog();
// Hands the file dialog to inspect, then clicks Cancel.
ModalDriver::Step inspectFileDialog(std::function<void(QDialog*)> inspect);
// Records the error box into seen, then clicks its OK button.
ModalDriver::Step readErrorBox(ErrorBoxSeen* seen);

} // namespace steps

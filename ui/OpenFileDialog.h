#pragma once

#include <QByteArray>
#include <QFileDialog>
#include <QPointer>
#include <QSize>
#include <QString>

class QWidget;

namespace ui {

// The window's open-file dialog, shared by both load commands: Qt's own
// dialog (object name "fileDialog"), no filter, the standard title, starting
// in the current directory, accepting a typed name of a file that does not exist. Each run
// opens on the file name chosen last, whichever command chose it, with the
// size, view and folder history the previous run left.
//
// The Qt dialog is built when a run starts and destroyed when it ends, so
// nothing of it (its file system model, its completer's popup) exists at
// start-up or outlives the run; only where a screen reader listens with Qt
// 6.8 to 6.10 does the closed dialog stay, hidden, until the next run starts.
class OpenFileDialog {
public:
    explicit OpenFileDialog(QWidget* parent) : parent_(parent) {}
    OpenFileDialog(const OpenFileDialog&) = delete;
    OpenFileDialog& operator=(const OpenFileDialog&) = delete;

    // Runs the dialog modally over the parent; true when the user pressed
    // OK, and then fileName() is the chosen path. On cancel fileName()
    // keeps its value. To assistive technology the dialog is named asking;
    // its title stays Qt's.
    bool execute(const QString& asking);
    QString fileName() const { return fileName_; }

private:
    QWidget* parent_;
    QString fileName_;
    // What the previous run leaves to the next: QFileDialog::saveState()
    // and the dialog's size.
    QByteArray state_;
    QSize size_;
    // The closed dialog kept for assistive technology, if any.
    QPointer<QFileDialog> closed_;
};

} // namespace ui

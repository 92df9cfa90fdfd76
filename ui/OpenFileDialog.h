#pragma once

#include <QFileDialog>
#include <QPointer>
#include <QString>

namespace ui {

// The window's one open-file dialog (fileDialog), shared by both load
// commands: Qt's own dialog, no filter, the standard title, starting in the
// current directory, accepting a typed name of a file that does not exist.
// Each run opens on the file name chosen last. It reads and writes no
// settings file.
class OpenFileDialog {
public:
    explicit OpenFileDialog(QWidget* parent);
    ~OpenFileDialog();
    OpenFileDialog(const OpenFileDialog&) = delete;
    OpenFileDialog& operator=(const OpenFileDialog&) = delete;

    // Runs the dialog modally; true when the user pressed OK, and then
    // fileName() is the chosen path. On cancel fileName() keeps its value.
    bool execute();
    QString fileName() const { return fileName_; }

    // The Qt dialog itself, created once with this object.
    QFileDialog* dialog() const { return dialog_; }

private:
    QPointer<QFileDialog> dialog_;
    QString fileName_;
};

} // namespace ui

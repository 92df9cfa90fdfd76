#pragma once

#include <QByteArray>
#include <QFileDialog>
#include <QPointer>
#include <QSize>
#include <QString>

class QWidget;

namespace ui {

// The file dialog both load commands share: Qt's own, opening on the name
// chosen last with the size and history the last run left. It exists only
// while it runs (but see compat/ClosedDialog.h).
class OpenFileDialog {
public:
    explicit OpenFileDialog(QWidget* parent) : parent_(parent) {}
    OpenFileDialog(const OpenFileDialog&) = delete;
    OpenFileDialog& operator=(const OpenFileDialog&) = delete;

    // Runs the dialog, named asking to assistive technology; true when a file
    // was chosen, then fileName(). On cancel fileName() keeps its value.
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

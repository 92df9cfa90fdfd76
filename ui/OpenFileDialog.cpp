#include "OpenFileDialog.h"

#include "WaylandCompositor.h"

#include <QFileDialog>

#include <memory>

namespace ui {

bool OpenFileDialog::execute()
{
    // QFileDialog reads its history in its constructor and writes it in its
    // destructor: the application keeps it from finding or making a file.
    const auto dialog = std::make_unique<QFileDialog>(parent_);
    dialog->setObjectName(QStringLiteral("fileDialog"));
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    markModalDialog(dialog.get());
#endif
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!state_.isEmpty())
        dialog->restoreState(state_);
    if (size_.isValid())
        dialog->resize(size_);
    if (!fileName_.isEmpty())
        dialog->selectFile(fileName_);

    const bool accepted = dialog->exec() == QDialog::Accepted;

    state_ = dialog->saveState();
    size_ = dialog->size();
    if (accepted) {
        const QStringList files = dialog->selectedFiles();
        fileName_ = files.isEmpty() ? QString() : files.first();
    }
    return accepted;
}

} // namespace ui

#include "OpenFileDialog.h"

#include "NoSettings.h"

#include <QFileDialog>

namespace ui {

OpenFileDialog::OpenFileDialog(QWidget* parent)
{
    // QFileDialog reads its history in its constructor and writes it in its
    // destructor; no settings file may be found or created by either.
    disableSettingsFiles();
    dialog_ = new QFileDialog(parent);
    dialog_->setOption(QFileDialog::DontUseNativeDialog);
    dialog_->setFileMode(QFileDialog::AnyFile);
    dialog_->setAcceptMode(QFileDialog::AcceptOpen);
}

OpenFileDialog::~OpenFileDialog()
{
    delete dialog_;
}

bool OpenFileDialog::execute()
{
    if (!fileName_.isEmpty())
        dialog_->selectFile(fileName_);
    if (dialog_->exec() != QDialog::Accepted)
        return false;
    const QStringList files = dialog_->selectedFiles();
    fileName_ = files.isEmpty() ? QString() : files.first();
    return true;
}

} // namespace ui

#include "OpenFileDialog.h"

#include "ScreenFit.h"
#include "compat/ClosedDialog.h"
#include "compat/Wayland.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QScreen>

#include <memory>
#include <utility>

namespace ui {

namespace {

// Keeps a dialog, with a frame such as its parent window's, within the
// available area of the parent's screen as it is shown, though never below
// the dialog's minimum.
class FitToScreen : public QObject {
public:
    FitToScreen(QWidget* dialog, const QWidget* parent) : QObject(dialog), dialog_(dialog), parent_(parent)
    {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dialog_ && event->type() == QEvent::Show) {
            const QWidget* window = parent_->window();
            const QSize frame = frameOf(window);
            const QRect available = window->screen()->availableGeometry();
            const QSize fitted =
                dialog_->size().boundedTo(available.size() - frame).expandedTo(dialog_->minimumSizeHint());
            if (fitted != dialog_->size())
                dialog_->resize(fitted);
            // Qt placed the dialog for its size before; its frame moves in.
            const QPoint kept = keptOnScreen(QRect(dialog_->pos(), fitted + frame), available).topLeft();
            if (kept != dialog_->pos())
                dialog_->move(kept);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* dialog_;
    const QWidget* parent_;
};

// Qt's own dialog leaves its "Look in:" and "Files of type:" labels without
// the combo box each names as buddy: a screen reader then reads the one of
// three words as what the dialog says as it opens. A label of no mnemonic
// draws the same with a buddy.
void labelComboBoxes(const QFileDialog& dialog)
{
    for (const auto& [labelName, comboName] :
         {std::pair{"lookInLabel", "lookInCombo"}, std::pair{"fileTypeLabel", "fileTypeCombo"}}) {
        auto* label = dialog.findChild<QLabel*>(QLatin1String(labelName));
        auto* combo = dialog.findChild<QComboBox*>(QLatin1String(comboName));
        if (label != nullptr && combo != nullptr && label->buddy() == nullptr &&
            !label->text().contains(u'&'))
            label->setBuddy(combo);
    }
}

} // namespace

bool OpenFileDialog::execute(const QString& asking)
{
    delete closed_;
    // QFileDialog reads its history in its constructor and writes it in its
    // destructor: the application keeps it from finding or making a file.
    auto dialog = std::make_unique<QFileDialog>(parent_);
    dialog->setObjectName(QStringLiteral("fileDialog"));
    dialog->setAccessibleName(asking);
    compat::markModalDialog(dialog.get());
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    labelComboBoxes(*dialog);
    if (!state_.isEmpty())
        dialog->restoreState(state_);
    if (size_.isValid())
        dialog->resize(size_);
    new FitToScreen(dialog.get(), parent_);
    if (!fileName_.isEmpty())
        dialog->selectFile(fileName_);

    const bool accepted = dialog->exec() == QDialog::Accepted;

    state_ = dialog->saveState();
    size_ = dialog->size();
    if (accepted) {
        const QStringList files = dialog->selectedFiles();
        fileName_ = files.isEmpty() ? QString() : files.first();
    }
    if (compat::keepsClosedDialog())
        closed_ = dialog.release();
    return accepted;
}

} // namespace ui

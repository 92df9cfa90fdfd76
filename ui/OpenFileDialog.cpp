#include "OpenFileDialog.h"

#include "WaylandShell.h"

#include <QAccessible>
#include <QEvent>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QScreen>
#include <QVersionNumber>

#include <algorithm>
#include <memory>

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
            const QSize frame = window->frameGeometry().size() - window->geometry().size();
            const QRect available = window->screen()->availableGeometry();
            const QSize fitted =
                dialog_->size().boundedTo(available.size() - frame).expandedTo(dialog_->minimumSizeHint());
            if (fitted != dialog_->size())
                dialog_->resize(fitted);
            // Qt placed the dialog for its size before; its frame moves in.
            QRect outer(dialog_->pos(), fitted + frame);
            outer.moveLeft(
                std::max(available.left(), std::min(outer.left(), available.right() - outer.width() + 1)));
            outer.moveTop(
                std::max(available.top(), std::min(outer.top(), available.bottom() - outer.height() + 1)));
            if (outer.topLeft() != dialog_->pos())
                dialog_->move(outer.topLeft());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* dialog_;
    const QWidget* parent_;
};

// Whether the closed dialog is kept until the next run: on Qt 6.8 to 6.10
// (Debian 13, Orca 48) while a screen reader listens. Catching up with the
// dialog's events, Orca 48 asks the dialog again and again; destroyed, it
// answers each with an error, Orca falls seconds behind and drops the
// button's description (destroyed on a timer instead, it stalled Orca as
// long again). The Qt that runs decides: a Debian 12 build runs on 13's Qt
// after an upgrade.
bool keepsClosedDialog()
{
    const QVersionNumber running = QLibraryInfo::version();
    return running >= QVersionNumber(6, 8) && running < QVersionNumber(6, 11) && QAccessible::isActive();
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
    if (keepsClosedDialog())
        closed_ = dialog.release();
    return accepted;
}

} // namespace ui

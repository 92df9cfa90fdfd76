/*
 * Drives modal dialogs from inside their own event loops: while a test is blocked in the click
 * that opened a dialog, a 1 ms timer keeps firing and poll() looks for the active modal dialog. A
 * dialog not met before is either passed to the next step or, when the steps have run out,
 * recorded and rejected. The functions in the steps namespace build those steps as lambdas that
 * work on the dialog with simulated input. Their QVERIFY and QCOMPARE checks return from the
 * lambda alone, so after a failed check the dialog stays open until poll() times it out.
 */
#include "ModalDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>

namespace {
constexpr qint64 StepTimeoutMs = 5000;
// The mark lives on the dialog itself, so a new dialog that reuses a freed one's address still
// counts as unseen.
const char* const SeenProperty = "modalDriverSeen";
} // namespace

ModalDriver::ModalDriver(std::vector<Step> steps) : steps_(std::move(steps))
{
    clock_.start();
    connect(&timer_, &QTimer::timeout, this, &ModalDriver::poll);
    timer_.start(1);
}

void ModalDriver::poll()
{
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!modal || !modal->isVisible())
        return;
    if (modal->property(SeenProperty).toBool()) {
        // Counts from the moment the dialog was handed over: one met at 1200 ms is rejected at the
        // first tick past 6200 ms. current_ is only compared, never dereferenced, so it may
        // outlive its dialog.
        if (modal == current_ && clock_.elapsed() - currentSince_ > StepTimeoutMs) {
            unexpected_
                << QStringLiteral("left open: %1").arg(QString::fromLatin1(modal->metaObject()->className()));
            modal->reject();
        }
        return;
    }
    modal->setProperty(SeenProperty, true);
    // Clearing the mark lets the same dialog object, shown again later, take another step. Each
    // showing makes a new connection, hence the single shot.
    connect(
        modal, &QDialog::finished, modal, [modal] { modal->setProperty(SeenProperty, false); },
        Qt::SingleShotConnection);
    current_ = modal;
    currentSince_ = clock_.elapsed();
    if (next_ >= static_cast<int>(steps_.size())) {
        QString text;
        if (auto* label = modal->findChild<QLabel*>(QStringLiteral("errorText")))
            text = label->text();
        unexpected_ << QStringLiteral("%1: %2").arg(QString::fromLatin1(modal->metaObject()->className()),
                                                    text);
        modal->reject();
        return;
    }
    shownAt_.push_back(currentSince_);
    // next_ goes up before the step's body runs, so stepsRun() also counts a step that fails or is
    // still running.
    steps_[next_++](modal);
}

QWidget* popupOnScreen()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    // Catches a popup that is visible without being the application's active popup.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowType() == Qt::Popup)
            return top;
    return nullptr;
}

namespace steps {

// With accepted, path must be absolute, since it is compared with selectedFiles(), which reports
// absolute paths. Without it, neither the selection nor the closing is checked.
ModalDriver::Step typeFileName(const QString& path, bool accepted)
{
    return [path, accepted](QDialog* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY2(dialog, "expected the file dialog");
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        // As a user would: the dialog active and the field focused (the
        // dialog lets a typed name replace the list's selection only then).
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->clear();
        QTest::keyClicks(edit, path);
        if (accepted) {
            QTRY_COMPARE_WITH_TIMEOUT(dialog->selectedFiles(), QStringList{path}, 3000);
        }
        // Return goes to the field also while the completer's popup is up.
        QTest::keyClick(edit, Qt::Key_Return);
        if (accepted) {
            QTRY_VERIFY2(!dialog->isVisible(), "the dialog took the typed name");
        }
    };
}

ModalDriver::Step inspectFileDialog(std::function<void(QDialog*)> inspect)
{
    return [inspect](QDialog* modal) {
        inspect(modal);
        // Runs even when a check inside inspect fails, because that failure returns from inspect
        // alone.
        cancelFileDialog()(modal);
    };
}

ModalDriver::Step acceptFileDialog()
{
    return [](QDialog* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY2(dialog, "expected the file dialog");
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

ModalDriver::Step cancelFileDialog()
{
    return [](QDialog* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY2(dialog, "expected the file dialog");
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QVERIFY(buttons && buttons->button(QDialogButtonBox::Cancel));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    };
}

// The step keeps the bare pointer, so seen must outlive the driver's run. Fields after a failed
// check keep their earlier values.
ModalDriver::Step readErrorBox(ErrorBoxSeen* seen)
{
    return [seen](QDialog* modal) {
        QCOMPARE(modal->objectName(), QString("errorBox"));
        QVERIFY2(!qobject_cast<QFileDialog*>(modal), "expected the error box");
        seen->caption = modal->windowTitle();
        auto* label = modal->findChild<QLabel*>(QStringLiteral("errorText"));
        QVERIFY(label);
        seen->text = label->text();
        seen->labelFormat = label->textFormat();
        seen->textArea = label->geometry();
        seen->textWants = label->sizeHint();
        seen->size = modal->size();
        // A 1920 pixel wide area gives min(960, 600) = 600, a 1000 pixel one gives 500.
        seen->maximumWidth = std::min(modal->screen()->availableGeometry().width() / 2, 600);
        auto* icon = modal->findChild<QLabel*>(QStringLiteral("errorIcon"));
        QVERIFY(icon);
        const QPixmap shown = icon->pixmap();
        // Rendered at the shown icon's logical size and pixel ratio, as the images could not
        // compare equal at different resolutions.
        const QPixmap critical =
            modal->style()
                ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, modal)
                .pixmap(shown.deviceIndependentSize().toSize(), shown.devicePixelRatio());
        seen->criticalIcon = !shown.isNull() && shown.toImage() == critical.toImage();
        auto* buttons = modal->findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        seen->buttonCount = static_cast<int>(buttons->buttons().size());
        QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
        seen->okOnly = seen->buttonCount == 1 && ok != nullptr;
        QVERIFY(ok);
        // Clicked last, so that everything above is read while the box is still laid out on
        // screen.
        QTest::mouseClick(ok, Qt::LeftButton);
    };
}

} // namespace steps

#include "ErrorBox.h"

#include "ApplicationTitle.h"
#include "WrappingLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>

namespace ui {

namespace {
constexpr int WidestBox = 600;
constexpr int Spacing = 12;
} // namespace

QString ErrorBox::textFor(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

int ErrorBox::maximumWidth(const QScreen* screen)
{
    const int half = screen != nullptr ? screen->availableGeometry().width() / 2 : WidestBox;
    return std::min(half, WidestBox);
}

void ErrorBox::show(QWidget* parent, const QString& message)
{
    QDialog box(parent);
    box.setObjectName(QStringLiteral("errorBox"));
    box.setWindowTitle(applicationTitle());
    box.setModal(true);

    auto* icon = new QLabel(&box);
    icon->setObjectName(QStringLiteral("errorIcon"));
    const int iconSize = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    icon->setPixmap(box.style()
                        ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, &box)
                        .pixmap(QSize(iconSize, iconSize), box.devicePixelRatio()));
    icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    buttons->setCenterButtons(box.style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, &box) !=
                              0);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);

    auto* layout = new QGridLayout(&box);
    layout->setHorizontalSpacing(Spacing);
    layout->setVerticalSpacing(Spacing);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const QMargins margins = layout->contentsMargins();
    // What the box needs beside its text: margins, icon and spacing.
    const int besideText = margins.left() + margins.right() + icon->sizeHint().width() + Spacing;
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const int textWidth = std::max(maximumWidth(screen) - besideText, 1);

    auto* text = new WrappingLabel(textFor(message), textWidth, &box);
    text->setObjectName(QStringLiteral("errorText"));
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addWidget(text, 0, 1, Qt::AlignVCenter);
    layout->addWidget(buttons, 1, 0, 1, 2);

    auto* copy = new QShortcut(QKeySequence::Copy, &box);
    QObject::connect(copy, &QShortcut::activated, &box,
                     [text] { QGuiApplication::clipboard()->setText(text->text()); });

    ok->setFocus();
    box.exec();
    // The keyboard goes back to the window, also with no window manager to
    // hand it back.
    if (parent != nullptr)
        parent->window()->activateWindow();
}

} // namespace ui

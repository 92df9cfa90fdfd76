#include "ErrorBox.h"

#include "Application.h"
#include "compat/Wayland.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace ui {

namespace {

constexpr int WidestBox = 600;
constexpr int Spacing = 12;
// Wide enough for any text on one line, small enough for QTextLine's
// fixed-point widths.
constexpr int UnlimitedWidth = 1 << 20;

// A label of plain text that breaks its lines between words where it can
// and inside a word that is wider than a line, so that every character
// stays in view however long a word is; "\n" breaks a line too. Its size
// hint, also its minimum, is the text's width on one line but at most
// maximumTextWidth, and the height its lines take at that width.
class WrappingLabel : public QLabel {
public:
    WrappingLabel(const QString& text, int maximumTextWidth, QWidget* parent)
        : QLabel(parent), maximumTextWidth_(maximumTextWidth)
    {
        setTextFormat(Qt::PlainText);
        setText(text);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const int width = std::min(textSize(UnlimitedWidth).width(), maximumTextWidth_);
        const QMargins margins = contentsMargins();
        return QSize(width + margins.left() + margins.right(),
                     textSize(width).height() + margins.top() + margins.bottom());
    }

    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRect area = contentsRect();
        QTextLayout layout(layoutText(), font());
        layOut(layout, area.width());
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        layout.draw(&painter, area.topLeft());
    }

private:
    QString layoutText() const
    {
        QString lines = text();
        lines.replace(u'\n', QChar::LineSeparator);
        return lines;
    }

    // Lays the text out in lines of width pixels; returns the height.
    static qreal layOut(QTextLayout& layout, qreal width)
    {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        qreal height = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        return height;
    }

    // The size the text's lines take at most width pixels wide (one line's
    // height for an empty text).
    QSize textSize(int width) const
    {
        QTextLayout layout(layoutText(), font());
        const qreal height = layOut(layout, width);
        qreal widest = 0;
        for (int i = 0; i < layout.lineCount(); ++i)
            widest = std::max(widest, layout.lineAt(i).naturalTextWidth());
        return QSize(static_cast<int>(std::ceil(widest)), static_cast<int>(std::ceil(height)));
    }

    int maximumTextWidth_;
};

// The box's role is alert (QMessageBox's), not a plain QDialog's dialog.
QAccessibleInterface* accessibleBox(const QString&, QObject* object)
{
    if (auto* box = dynamic_cast<ErrorBox*>(object))
        return new QAccessibleWidget(box, QAccessible::AlertMessage);
    return nullptr;
}

QString boxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

} // namespace

ErrorBox::ErrorBox(QWidget* parent, const QString& message) : QDialog(parent)
{
    QAccessible::installFactory(accessibleBox);
    setObjectName(QStringLiteral("errorBox"));
    setWindowTitle(applicationTitle(QCoreApplication::applicationFilePath()));
    setModal(true);
    compat::markModalDialog(this);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("errorIcon"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()
                        ->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this)
                        .pixmap(QSize(iconSize, iconSize), devicePixelRatio()));
    icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    icon->setAccessibleName(QStringLiteral("Chyba"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this) != 0);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);

    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(Spacing);
    layout->setVerticalSpacing(Spacing);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const QMargins margins = layout->contentsMargins();
    // The box's widest is half its screen, at most WidestBox; the text gets
    // what the margins, the icon and the spacing leave of that.
    const QScreen* boxScreen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    const int widest =
        std::min(boxScreen != nullptr ? boxScreen->availableGeometry().width() / 2 : WidestBox, WidestBox);
    const int besideText = margins.left() + margins.right() + icon->sizeHint().width() + Spacing;

    auto* text = new WrappingLabel(boxText(message), std::max(widest - besideText, 1), this);
    text->setObjectName(QStringLiteral("errorText"));
    layout->addWidget(icon, 0, 0, Qt::AlignTop);
    layout->addWidget(text, 0, 1, Qt::AlignVCenter);
    layout->addWidget(buttons, 1, 0, 1, 2);

    auto* copy = new QShortcut(QKeySequence::Copy, this);
    connect(copy, &QShortcut::activated, this,
            [text] { QGuiApplication::clipboard()->setText(text->text()); });

    ok->setFocus();
}

void ErrorBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace ui

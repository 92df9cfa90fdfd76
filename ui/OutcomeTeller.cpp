#include "OutcomeTeller.h"

#include "compat/Announcement.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QListWidget>

namespace ui {

namespace {

// How long after a command's outcome a moving focus takes it along, where it
// was not announced: Orca 43 reads a control's description when it presents
// the control, and falls up to seconds behind after a dialog.
constexpr qint64 CarriedFor = 2000; // ms

// Qt's accessibility bridge reaches the accessibility bus only after the
// event loop has started, and drops every event before that: a window
// already active by then is told again, once, as activated and with its
// focus, so that a screen reader says where the keyboard is.
class FocusRetold : public QObject, public QAccessible::ActivationObserver {
public:
    FocusRetold(QWidget* window, QObject* owner) : QObject(owner), window_(window)
    {
        QAccessible::installActivationObserver(this);
    }
    ~FocusRetold() override { QAccessible::removeActivationObserver(this); }
    FocusRetold(const FocusRetold&) = delete;
    FocusRetold& operator=(const FocusRetold&) = delete;
    FocusRetold(FocusRetold&&) = delete;
    FocusRetold& operator=(FocusRetold&&) = delete;

    void accessibilityActiveChanged(bool active) override
    {
        if (!active || told_)
            return;
        told_ = true;
        // Queued: the bridge starts sending only after this call returns.
        QMetaObject::invokeMethod(
            window_,
            [window = window_] {
                QWidget* focus = QApplication::focusWidget();
                if (!window->isActiveWindow() || focus == nullptr)
                    return;
                QAccessible::State activated;
                activated.active = true;
                QAccessibleStateChangeEvent active(window, activated);
                QAccessible::updateAccessibility(&active);
                QAccessibleEvent told(focus, QAccessible::Focus);
                QAccessible::updateAccessibility(&told);
            },
            Qt::QueuedConnection);
    }

private:
    QWidget* window_;
    bool told_ = false;
};

} // namespace

OutcomeTeller::OutcomeTeller(QWidget* window, QListWidget* list)
    : window_(window), list_(list), listLines_(list->accessibleDescription())
{
    new FocusRetold(window, this);
    describe(list, listOwn());
    connect(list->model(), &QAbstractItemModel::rowsInserted, this, [this] { linesAdded(); });
    list->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &OutcomeTeller::focusChanged);
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &OutcomeTeller::forgetDescribedLine);
}

void OutcomeTeller::tell(QWidget* opener, const QString& told)
{
    if (carrier_ != opener) {
        if (carrier_ != nullptr)
            describe(carrier_, carrierOwn_);
        carrier_ = opener;
        carrierOwn_ = opener->accessibleDescription();
    }
    describe(opener, told);
    carried_.clear();
    if (!told.isEmpty() && !compat::announce(opener, told)) {
        carried_ = told;
        toldAt_.start();
    }
}

QString OutcomeTeller::heardLine(const QString& shown, int move, bool wallStop)
{
    QString heard = shown + QStringLiteral(", tah %1").arg(move);
    if (move == 1)
        heard += QStringLiteral(", nová trať");
    if (wallStop)
        heard += QStringLiteral(", zastavení na zdi");
    return heard;
}

QString OutcomeTeller::listOwn() const
{
    // Said first while the list has no line.
    return list_->count() == 0 ? QStringLiteral("Zatím prázdný. ") + listLines_ : listLines_;
}

void OutcomeTeller::linesAdded()
{
    // Qt tells a list's new rows as a change of its table, if at all, and
    // Orca 48 keeps a list's lines as it first counted them (its count of the
    // lines, a line's place in it): every line gets a new identity.
    QAccessibleTableModelChangeEvent renewed(list_, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&renewed);
    // The list carrying an outcome gets its own description back later.
    if (carrier_ == list_)
        carrierOwn_ = listOwn();
    else
        describe(list_, listOwn());
}

void OutcomeTeller::focusChanged(QWidget* old, QWidget* now)
{
    // Another window taking the keyboard (a dialog), or the window taking it
    // back, moves nothing.
    if (now == nullptr || now->window() != window_ || old == nullptr || old->window() != window_)
        return;
    if (carrier_ != nullptr)
        describe(carrier_, carrierOwn_);
    carrier_ = nullptr;
    if (carried_.isEmpty() || toldAt_.elapsed() > CarriedFor)
        return;
    carrier_ = now;
    carrierOwn_ = now->accessibleDescription();
    describe(now, carried_);
}

void OutcomeTeller::describe(QWidget* control, const QString& description)
{
    control->setAccessibleDescription(description);
}

bool OutcomeTeller::eventFilter(QObject* watched, QEvent* event)
{
    // The list tells assistive technology of its current line once it has
    // taken the focus (after its own focus event), as it does when the
    // current line changes while it has the focus (QListView::
    // currentChanged), so that entering the list reads that line.
    if (watched == list_ && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(this, &OutcomeTeller::tellCurrentLine, Qt::QueuedConnection);
    if (watched == list_ && event->type() == QEvent::FocusOut)
        forgetDescribedLine();
    return QObject::eventFilter(watched, event);
}

void OutcomeTeller::tellCurrentLine()
{
    if (!list_->hasFocus() || !list_->currentIndex().isValid())
        return;
    forgetDescribedLine();
    describedLine_ = list_->currentIndex();
    list_->model()->setData(describedLine_, list_->accessibleDescription(), Qt::AccessibleDescriptionRole);
    QAccessibleEvent focus(list_, QAccessible::Focus);
    focus.setChild(list_->currentIndex().row());
    QAccessible::updateAccessibility(&focus);
}

void OutcomeTeller::forgetDescribedLine()
{
    if (describedLine_.isValid())
        list_->model()->setData(describedLine_, QVariant(), Qt::AccessibleDescriptionRole);
    describedLine_ = QPersistentModelIndex();
}

} // namespace ui

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>

class QListWidget;
class QWidget;

namespace ui {

// Tells assistive technology what the window's commands did, and is the one
// writer of the descriptions that carry it. An outcome is the description of
// the button that asked, announced where Qt can; elsewhere (Orca 43 may
// present a control late after a dialog) a focus moving on within two
// seconds takes it along as the next control's description. It goes when
// the focus moves to another control of the window, not when another window
// takes the keyboard. The move list's current line carries the list's
// description while the list has the focus, so that entering it reads that
// line and what the lines are; while the list is empty, its description
// says so first; each line added is told as a new child of the list.
class OutcomeTeller : public QObject {
public:
    OutcomeTeller(QWidget* window, QListWidget* list);

    // opener, just given the focus back, tells told (if not empty).
    void tell(QWidget* opener, const QString& told);

    // What a listener hears of a move list line shown as shown: the line, the
    // move's number in its track, a stop on a wall, and on a track's first
    // move that a new track starts.
    static QString heardLine(const QString& shown, int move, bool wallStop);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusChanged(QWidget* old, QWidget* now);
    void describe(QWidget* control, const QString& description);
    void tellCurrentLine();
    void forgetDescribedLine();
    // The list's own description as it is now: empty or not.
    QString listOwn() const;
    void linesAdded(int first, int last);

    QWidget* window_;
    QListWidget* list_;
    // The control whose description is an outcome now, and its own.
    QPointer<QWidget> carrier_;
    QString carrierOwn_;
    // The outcome that a focus moving on takes along until toldAt_ is two
    // seconds old; empty where it was announced.
    QString carried_;
    QElapsedTimer toldAt_;
    // The list's line that carries the list's description, if any.
    QPersistentModelIndex describedLine_;
    // What the list's lines are, as the window describes the list.
    QString listLines_;
};

} // namespace ui

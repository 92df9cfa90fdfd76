#pragma once

#include <QDialog>
#include <QString>

namespace ui {

// The modal box that reports a failed command (object name "errorBox"):
// the critical icon ("errorIcon"), the message as plain text ("errorText")
// followed by "." when its last character sorts after ".", one OK button,
// the application title as caption. The box is at most half as wide as its
// screen and never wider than 600 pixels; a text that does not fit on one
// line breaks between words, and inside a word (a long field of a track
// line) that is wider than a line, so every character is in view. Enter,
// Space (on OK) and Escape close it; Ctrl+C copies its text. To assistive
// technology it is an alert, as a message box is, with the alert event as
// it shows; its icon is an image named "Chyba".
class ErrorBox : public QDialog {
public:
    ErrorBox(QWidget* parent, const QString& message);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace ui

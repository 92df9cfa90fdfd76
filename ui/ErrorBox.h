#pragma once

#include <QDialog>
#include <QString>

namespace ui {

// The modal box that reports a failed command: the critical icon, the
// message as plain text, wrapped inside long words, at most half the screen
// and 600 pixels wide, and one OK button; an alert to assistive technology.
class ErrorBox : public QDialog {
public:
    ErrorBox(QWidget* parent, const QString& message);

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace ui

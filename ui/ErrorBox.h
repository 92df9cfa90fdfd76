#pragma once

#include <QString>

class QWidget;

namespace ui {

// The modal box that reports a failed command: critical icon, one OK
// button, the application title as caption, the message as plain text.
class ErrorBox {
public:
    // The message followed by "." when its last character sorts after ".".
    static QString textFor(const QString& message);

    // Shows the box over parent and returns once it is dismissed.
    static void show(QWidget* parent, const QString& message);
};

} // namespace ui

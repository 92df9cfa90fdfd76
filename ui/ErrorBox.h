#pragma once

#include <QString>

class QScreen;
class QWidget;

namespace ui {

// The modal box that reports a failed command (object name "errorBox"):
// the critical icon, the message as plain text, one OK button, the
// application title as caption. The box is at most half as wide as the
// screen and never wider than 600 pixels; a text that does not fit on one
// line breaks between words, and inside a word (a long field of a track
// line) that is wider than a line, so every character is in view. Enter,
// Space (on OK) and Escape close it; Ctrl+C copies its text.
class ErrorBox {
public:
    // The message followed by "." when its last character sorts after ".".
    static QString textFor(const QString& message);

    // The widest the box gets on screen: half its width, at most 600.
    static int maximumWidth(const QScreen* screen);

    // Shows the box over parent and returns once it is dismissed; then
    // parent's window is the active one again.
    static void show(QWidget* parent, const QString& message);
};

} // namespace ui

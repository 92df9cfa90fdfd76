#pragma once

class QCoreApplication;

namespace ui {

// Loads Qt's own translations (the file dialog's labels and buttons) for the
// user's language from Qt's translations folder, where they are installed.
// Returns false, changing nothing, when there are none for that language.
bool installQtTranslations(QCoreApplication& application);

} // namespace ui

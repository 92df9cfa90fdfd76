#include "ErrorBox.h"

#include "ApplicationTitle.h"

#include <QMessageBox>

namespace ui {

QString ErrorBox::textFor(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

void ErrorBox::show(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, applicationTitle(), textFor(message), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace ui

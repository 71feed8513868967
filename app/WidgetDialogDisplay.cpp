// app/WidgetDialogDisplay.cpp
// The message boxes and the save-file dialog that core asks for, shown with Qt widgets.
#include "app/WidgetDialogDisplay.h"

#include <QFileDialog>
#include <QMessageBox>

int WidgetDialogDisplay::ShowMessageBox(const MessageBox& box)
{
    // The icon and button numbers of DialogDisplay are Qt's own.
    QMessageBox dialog(static_cast<QMessageBox::Icon>(box.icon), box.caption, box.body,
                       QMessageBox::StandardButtons(box.buttons), box.parent);
    // A page's text with tags in it is shown as it is, never as rich text.
    if (box.plainText)
        dialog.setTextFormat(Qt::PlainText);
    if (m_answerHook)
        m_answerHook(dialog);
    else
        dialog.exec();
    return dialog.standardButton(dialog.clickedButton());
}

QString WidgetDialogDisplay::AskSaveFileName(QWidget* parent, const QString& startName)
{
    QFileDialog dialog(parent, QString(), startName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!startName.isEmpty())
        dialog.selectFile(startName);
    int result = QDialog::Rejected;
    if (m_answerHook) {
        m_answerHook(dialog);
        result = dialog.result();
    } else {
        result = dialog.exec();
    }
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

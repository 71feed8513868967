// app/WidgetPasswordPrompt.cpp
// The program's security password prompt: a masked text dialog over the main window.
#include "app/WidgetPasswordPrompt.h"

#include "ssl/vectors/SSLByteVector.h"
#include "ui/main/MainWindow.h"
#include "ui/prefs/AskTextDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

bool WidgetPasswordPrompt::AskPassword(int, const char* label, SSLByteVector& out)
{
    AskTextDialog dialog(MainWindow::instance(), "password", true);
    dialog.setWindowTitle(QCoreApplication::translate("WidgetPasswordPrompt", "Password"));
    // A null label is shown as empty text.
    dialog.label()->setText(QString::fromUtf8(label ? label : ""));
    dialog.lineEdit()->setEchoMode(QLineEdit::Password);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (accepted) {
        QByteArray bytes = dialog.lineEdit()->text().toUtf8();
        // Marked before the first byte goes in, so that the password is not added to a vector
        // still unmarked. On Cancel the output is left untouched.
        out.SetSecret(true);
        out.AppendBytes(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<uint32_t>(bytes.size()));
        bytes.fill('\0');
    }
    // Runs after Cancel as well as after OK, because the typed text is still in the field either
    // way.
    dialog.wipe();
    return accepted;
}

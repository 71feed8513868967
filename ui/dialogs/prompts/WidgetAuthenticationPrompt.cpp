// ui/dialogs/prompts/WidgetAuthenticationPrompt.cpp
// The program's password prompt: an AskPasswordFrame on the asking load's document window.
#include "ui/dialogs/prompts/WidgetAuthenticationPrompt.h"

#include "core/messages/MessageHandler.h"
#include "core/messages/WindowHooks.h"
#include "ui/dialogs/prompts/AskPasswordFrame.h"
#include "ui/document/DocumentWindow.h"
#include "ui/main/MainWindow.h"

#include <QPointer>

// Asks for a name and password in a frame and hands the result back to the waiting caller.
// ParentFor picks the window, then ShowAuthenticationPrompt fills the frame, registers it with a
// document window, runs it and copies the answer out. Events are processed while the frame runs,
// so window and frame may vanish before exec returns.
WidgetAuthenticationPrompt::WidgetAuthenticationPrompt() = default;

WidgetAuthenticationPrompt::~WidgetAuthenticationPrompt() = default;

// Any missing link in the chain from handler to owner to document window falls back to the main
// window.
QWidget* WidgetAuthenticationPrompt::ParentFor(const AuthPromptBlock& block)
{
    if (block.handler) {
        if (WindowHooks* owner = block.handler->GetOwner()) {
            if (QWidget* window = owner->GetDocumentWindow())
                return window;
        }
    }
    return MainWindow::instance();
}

bool WidgetAuthenticationPrompt::ShowAuthenticationPrompt(const AuthPromptBlock& block, std::string& userName,
                                                          SecretText& password)
{
    // Guarded pointers turn null when their object is destroyed, which is what makes the checks
    // after exec possible.
    QPointer<QWidget> parent = ParentFor(block);
    QPointer<DocumentWindow> documentWindow = qobject_cast<DocumentWindow*>(parent.data());
    QPointer<AskPasswordFrame> frame = new AskPasswordFrame(parent);
    if (documentWindow)
        documentWindow->setPasswordFrame(frame);

    frame->setMessage(QString::fromLatin1(block.realm.data(), static_cast<qsizetype>(block.realm.size())));
    frame->setTitle(QString::fromLatin1(block.address.data(), static_cast<qsizetype>(block.address.size())));
    if (!block.IsFtp() && block.server)
        frame->setUserName(QString::fromLatin1(userName.data(), static_cast<qsizetype>(userName.size())));
    if (m_watcher)
        m_watcher(frame);

    const bool accepted = frame->exec();
    if (!frame) {
        // Its window went while it was open: a cancel, the name unknown.
        return false;
    }
    userName = frame->userName().toLatin1().toStdString();
    if (accepted) {
        QByteArray bytes = frame->password().toLatin1();
        password.Assign(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        // Overwrites this temporary copy of the password before its memory is released.
        bytes.fill('\0');
    }
    frame->clearFields();
    // The window must drop its pointer before the frame is deleted, or it would keep a dangling
    // one.
    if (documentWindow)
        documentWindow->setPasswordFrame(nullptr);
    delete frame;
    return accepted;
}

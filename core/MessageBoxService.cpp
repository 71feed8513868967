// core/MessageBoxService.cpp
// Modal message boxes with classic button sets and result codes, and their texts by id.
#include "core/MessageBoxService.h"

#include "core/MessageBoxHost.h"
#include "core/StringRoutines.h"
#include "core/Window.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

// Builds modal Qt boxes from text ids or given texts and turns the pressed button into a result
// code. Bodies and captions are translated first, then Run shows the box or asks the answer hook
// in its place. The service built last is the one Instance returns. ScriptErrorBox takes another
// path: the host decides whether script errors are shown and runs that dialog itself.
MessageBoxService* g_messageBoxService = nullptr;
// Shared by the whole process, so it outlives any one service. Setting an empty hook brings the
// real boxes back.
MessageBoxService::AnswerHook g_answerHook;

constexpr int kInsecureFormId = 20111;

// Translates a Latin-1 literal; without a translation the literal is kept as it is.
QString Translate(const char* context, const char* text)
{
    if (!text)
        return QString();
    QString translated = QCoreApplication::translate(context, text);
    // Qt hands back the source text decoded as UTF-8 when it has no translation. Equality with
    // that form reveals the case, and the bytes are then decoded as Latin-1: a lone byte 0xE9
    // becomes an accented e instead of a replacement character.
    if (translated == QString::fromUtf8(text))
        return QString::fromLatin1(text);
    return translated;
}

QMessageBox::StandardButtons ButtonSet(int typeCode)
{
    // Only the low four bits choose the buttons: 0x34 gives 4, so Yes and No. Values without a
    // case of their own, such as 6, get the three buttons of 3.
    switch (typeCode & 0x0F) {
    case 0:
        return QMessageBox::Ok;
    case 1:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case 2:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case 4:
        return QMessageBox::Yes | QMessageBox::No;
    case 5:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case 3:
    default:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
}

// Shows the box modally, or lets the answer hook press a button.
int Run(QMessageBox::Icon icon, const QString& caption, const QString& body, QMessageBox::StandardButtons buttons,
        QWidget* parent)
{
    QMessageBox box(icon, caption, body, buttons, parent);
    if (g_answerHook)
        return g_answerHook(box);
    box.exec();
    // The clicked button is asked for, not the result of exec. Without a clicked standard button
    // this is NoButton, which the callers take in their last branch.
    return box.standardButton(box.clickedButton());
}

}  // namespace

MessageBoxService::MessageBoxService(MessageBoxHost* host) : m_host(host)
{
    SafeStrCopy(m_defaultText, sizeof m_defaultText,
                "Internal program error. Please note situation and contact support");
    g_messageBoxService = this;
}

MessageBoxService::~MessageBoxService()
{
    // A newer service may have taken the place already, and it must stay reachable.
    if (g_messageBoxService == this)
        g_messageBoxService = nullptr;
}

MessageBoxService* MessageBoxService::Instance()
{
    return g_messageBoxService;
}

void MessageBoxService::SetAnswerHook(AnswerHook hook)
{
    g_answerHook = std::move(hook);
}

// The insecure form text wins over a given default. With neither, the id is appended to the
// general error text, so id 42 ends in " - 42".
QString MessageBoxService::GetMessageText(int textId, const char* defaultText) const
{
    if (textId == kInsecureFormId)
        return Translate("Insecure Form", "This form is being submitted without encryption. Do you want to continue?");
    if (defaultText)
        return Translate("message", defaultText);
    return QStringLiteral("%1 - %2").arg(Translate("message", m_defaultText)).arg(textId);
}

QString MessageBoxService::CutCaption(const QString& caption)
{
    // A caption of exactly kMaxCaption characters stays whole; a longer one ends up with
    // kCutLength characters plus three dots.
    if (caption.size() > kMaxCaption)
        return caption.left(kCutLength) + QStringLiteral("...");
    return caption;
}

QString MessageBoxService::DetailPrefix(const QString& detail)
{
    if (detail.size() > kMaxCaption)
        return detail.left(kCutLength) + QStringLiteral("...\n\n");
    return detail + QStringLiteral("\n\n");
}

QWidget* MessageBoxService::ParentFor(Window* owner) const
{
    if (owner)
        return owner->GetDocumentWindow();
    return m_host ? m_host->MainWindow() : nullptr;
}

// The owner is ignored and the box gets no parent. The detail, if given, goes in front of the text
// for the id.
void MessageBoxService::InfoBox(Window*, int textId, const char* caption, const char* detail)
{
    QString body = GetMessageText(textId, nullptr);
    if (detail)
        body.prepend(DetailPrefix(Translate("message", detail)));
    Run(QMessageBox::Critical, CutCaption(Translate("message", caption)), body, QMessageBox::Ok, nullptr);
}

void MessageBoxService::OkBox(Window*, int textId, const char* caption)
{
    Run(QMessageBox::Information, CutCaption(Translate("message", caption)), GetMessageText(textId, nullptr),
        QMessageBox::Ok, nullptr);
}

int MessageBoxService::OkCancelBox(Window*, int textId, const char* caption)
{
    int button = Run(QMessageBox::Information, CutCaption(Translate("message", caption)),
                     GetMessageText(textId, nullptr), QMessageBox::Ok | QMessageBox::Cancel, nullptr);
    // Whatever is not Ok counts as cancel, also an unexpected value from the hook.
    return button == QMessageBox::Ok ? ResultOk : ResultCancel;
}

int MessageBoxService::YesNoBox(Window*, int textId, const char* caption)
{
    int button = Run(QMessageBox::Question, CutCaption(Translate("message", caption)), GetMessageText(textId, nullptr),
                     QMessageBox::Yes | QMessageBox::No, nullptr);
    return button == QMessageBox::Yes ? ResultYes : ResultNo;
}

int MessageBoxService::YesNoCancelBox(Window*, int textId, const char* caption, const char* detail)
{
    QString body = GetMessageText(textId, nullptr);
    if (detail)
        body.prepend(DetailPrefix(Translate("message", detail)));
    int button = Run(QMessageBox::Question, CutCaption(Translate("message", caption)), body,
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, nullptr);
    if (button == QMessageBox::Yes)
        return ResultYes;
    if (button == QMessageBox::No)
        return ResultNo;
    return ResultCancel;
}

int MessageBoxService::MessageBox(Window* owner, int bodyId, int captionId, int typeCode, const char* body,
                                  const char* caption)
{
    // A given text wins over its id. As a default is passed along, the general error text with the
    // number does not appear here, and the caption is not shortened.
    QString captionText = caption ? Translate("message", caption) : GetMessageText(captionId, "Tirel");
    QString bodyText = body ? Translate("message", body) : GetMessageText(bodyId, "Warning");
    int button = Run(QMessageBox::Information, captionText, bodyText, ButtonSet(typeCode), ParentFor(owner));
    switch (button) {
    case QMessageBox::Ok:
        return ResultOk;
    case QMessageBox::Cancel:
        return ResultCancel;
    case QMessageBox::Yes:
        return ResultYes;
    case QMessageBox::No:
        return ResultNo;
    case QMessageBox::Abort:
        return ResultAbort;
    case QMessageBox::Retry:
        return ResultRetry;
    // Takes Ignore as well as NoButton.
    default:
        return ResultIgnore;
    }
}

// Returns 1 only if the user chose to stop; without a host or with script errors disabled, the
// answer is 0 and no dialog appears.
int MessageBoxService::ScriptErrorBox(Window* owner, const char* message, const char* source)
{
    if (!m_host || !m_host->ScriptErrorsEnabled())
        return 0;
    bool stop =
        m_host->RunScriptErrorDialog(ParentFor(owner), QString::fromLatin1(message), QString::fromLatin1(source));
    return stop ? 1 : 0;
}

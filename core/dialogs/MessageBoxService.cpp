// core/dialogs/MessageBoxService.cpp
// Modal message boxes with classic button sets and result codes, and their texts by id.
#include "core/dialogs/MessageBoxService.h"

#include "core/dialogs/DialogDisplay.h"
#include "core/dialogs/MessageBoxHost.h"
#include "core/text/StringRoutines.h"
#include "core/messages/WindowHooks.h"

#include <QCoreApplication>

namespace {

// Turns text ids, captions and button sets into modal boxes, and the pressed button into a result
// code. The box methods build their strings through Translate and GetMessageText and hand them to
// Run, which needs an installed DialogDisplay; those that offer a choice then map the returned
// button. ScriptErrorBox goes to the MessageBoxHost instead. This pointer names the service
// constructed last, until that one is destroyed.
MessageBoxService* g_messageBoxService = nullptr;

// Kept out of kIdTexts because its text is translated under a context of its own.
constexpr int kInsecureFormId = 20111;

// The boxes whose text is kept here: the mail form's question and the security page's reports.
struct IdText {
    int id;
    const char* text;
};
constexpr IdText kIdTexts[] = {
    {20108, "This form will be sent by e-mail, with your e-mail address as the sender. Do you want to continue?"},
    {21285, "The security password could not be set."},
    {21332, "SSL is not available: no security protocol is on, or SSL could not be set up."},
    {21334, "The public-key algorithm that certificates need is not available."},
};

// Translates a Latin-1 literal; without a translation the literal is kept as it is.
QString Translate(const char* context, const char* text)
{
    if (!text)
        return QString();
    // Without a translation Qt returns the source text decoded as UTF-8, which the comparison
    // detects. The literal is then decoded again as Latin-1, so a lone byte 0xE9 becomes an e with
    // acute accent and not a replacement character.
    QString translated = QCoreApplication::translate(context, text);
    if (translated == QString::fromUtf8(text))
        return QString::fromLatin1(text);
    return translated;
}

int ButtonSet(int typeCode)
{
    // Only the low four bits choose the buttons: 0x2030 gives 0 and so OK alone, 0x24 gives 4 and
    // so Yes and No. Values 6 to 15 get the same three buttons as 3.
    switch (typeCode & 0x0F) {
    case 0:
        return DialogDisplay::Ok;
    case 1:
        return DialogDisplay::Ok | DialogDisplay::Cancel;
    case 2:
        return DialogDisplay::Abort | DialogDisplay::Retry | DialogDisplay::Ignore;
    case 4:
        return DialogDisplay::Yes | DialogDisplay::No;
    case 5:
        return DialogDisplay::Retry | DialogDisplay::Cancel;
    case 3:
    default:
        return DialogDisplay::Yes | DialogDisplay::No | DialogDisplay::Cancel;
    }
}

// Shows the box through the installed display; without one nothing is shown.
int Run(DialogDisplay::Icon icon, const QString& caption, const QString& body, int buttons, QWidget* parent, int textId,
        bool plainText = false)
{
    DialogDisplay* display = DialogDisplay::Installed();
    // The callers turn NoButton into their own fallback: Cancel in OkCancelBox and YesNoCancelBox,
    // No in YesNoBox, Ignore in MessageBox.
    if (!display)
        return DialogDisplay::NoButton;
    DialogDisplay::MessageBox box;
    box.icon = icon;
    box.caption = caption;
    box.body = body;
    box.buttons = buttons;
    box.parent = parent;
    box.textId = textId;
    box.plainText = plainText;
    return display->ShowMessageBox(box);
}

}  // namespace

MessageBoxService::MessageBoxService()
{
    SafeStrCopy(m_defaultText, sizeof m_defaultText,
                "Internal program error. Please note situation and contact support");
    g_messageBoxService = this;
}

MessageBoxService::~MessageBoxService()
{
    // A service constructed later has replaced this one and must stay registered.
    if (g_messageBoxService == this)
        g_messageBoxService = nullptr;
}

MessageBoxService* MessageBoxService::Instance()
{
    return g_messageBoxService;
}

QString MessageBoxService::GetMessageText(int textId, const char* defaultText) const
{
    if (textId == kInsecureFormId)
        return Translate("Insecure Form", "This form is being submitted without encryption. Do you want to continue?");
    // A listed id wins over defaultText, which serves only ids without a text here.
    for (const IdText& row : kIdTexts) {
        if (row.id == textId)
            return Translate("message", row.text);
    }
    if (defaultText)
        return Translate("message", defaultText);
    // The id is appended so that an unlisted text can be traced: 20000 gives the default text
    // followed by " - 20000".
    return QStringLiteral("%1 - %2").arg(Translate("message", m_defaultText)).arg(textId);
}

QString MessageBoxService::CutCaption(const QString& caption)
{
    // A caption of exactly kMaxCaption characters is kept whole; a longer one becomes kCutLength
    // characters plus three dots.
    if (caption.size() > kMaxCaption)
        return caption.left(kCutLength) + QStringLiteral("...");
    return caption;
}

QString MessageBoxService::DetailPrefix(const QString& detail)
{
    if (detail.size() > kMaxCaption)
        return detail.left(kCutLength) + QStringLiteral("...\n\n");
    // The blank line sets the detail apart from the body it is prepended to.
    return detail + QStringLiteral("\n\n");
}

QWidget* MessageBoxService::ParentFor(WindowHooks* owner) const
{
    // The owner's window is returned as it is; the main window stands in only when there is no
    // owner.
    if (owner)
        return owner->GetDocumentWindow();
    MessageBoxHost* host = MessageBoxHost::Installed();
    return host ? host->MainWindow() : nullptr;
}

void MessageBoxService::InfoBox(WindowHooks*, int textId, const char* caption, const char* detail)
{
    // With no default text, an unlisted id shows the internal error text and its number.
    QString body = GetMessageText(textId, nullptr);
    if (detail)
        body.prepend(DetailPrefix(Translate("message", detail)));
    Run(DialogDisplay::Critical, CutCaption(Translate("message", caption)), body, DialogDisplay::Ok, nullptr, textId);
}

void MessageBoxService::OkBox(WindowHooks*, int textId, const char* caption)
{
    Run(DialogDisplay::Information, CutCaption(Translate("message", caption)), GetMessageText(textId, nullptr),
        DialogDisplay::Ok, nullptr, textId);
}

int MessageBoxService::OkCancelBox(WindowHooks*, int textId, const char* caption)
{
    int button = Run(DialogDisplay::Information, CutCaption(Translate("message", caption)),
                     GetMessageText(textId, nullptr), DialogDisplay::Ok | DialogDisplay::Cancel, nullptr, textId);
    // Anything but OK counts as Cancel, including NoButton when no box was shown.
    return button == DialogDisplay::Ok ? ResultOk : ResultCancel;
}

int MessageBoxService::YesNoBox(WindowHooks*, int textId, const char* caption)
{
    int button = Run(DialogDisplay::Question, CutCaption(Translate("message", caption)),
                     GetMessageText(textId, nullptr), DialogDisplay::Yes | DialogDisplay::No, nullptr, textId);
    // Only an explicit Yes agrees; NoButton is taken as No.
    return button == DialogDisplay::Yes ? ResultYes : ResultNo;
}

int MessageBoxService::YesNoCancelBox(WindowHooks*, int textId, const char* caption, const char* detail)
{
    QString body = GetMessageText(textId, nullptr);
    if (detail)
        body.prepend(DetailPrefix(Translate("message", detail)));
    int button = Run(DialogDisplay::Question, CutCaption(Translate("message", caption)), body,
                     DialogDisplay::Yes | DialogDisplay::No | DialogDisplay::Cancel, nullptr, textId);
    if (button == DialogDisplay::Yes)
        return ResultYes;
    if (button == DialogDisplay::No)
        return ResultNo;
    // Reached by Cancel and by NoButton alike, so an unanswered box never passes for a No.
    return ResultCancel;
}

int MessageBoxService::MessageBox(WindowHooks* owner, int bodyId, int captionId, int typeCode, const char* body,
                                  const char* caption)
{
    // A given caption takes precedence over captionId, and neither is shortened here, unlike in
    // the other boxes.
    QString captionText = caption ? Translate("message", caption) : GetMessageText(captionId, "Tirel");
    const bool plain = (typeCode & kPlainTextBody) != 0;
    // With the plain flag a given body is neither looked up for translation nor decoded as UTF-8;
    // each byte becomes one Latin-1 character. Without a body the text comes from bodyId, yet the
    // flag still reaches the display.
    QString bodyText =
        body ? (plain ? QString::fromLatin1(body) : Translate("message", body)) : GetMessageText(bodyId, "Warning");
    int button =
        Run(DialogDisplay::Information, captionText, bodyText, ButtonSet(typeCode), ParentFor(owner), bodyId, plain);
    switch (button) {
    case DialogDisplay::Ok:
        return ResultOk;
    case DialogDisplay::Cancel:
        return ResultCancel;
    case DialogDisplay::Yes:
        return ResultYes;
    case DialogDisplay::No:
        return ResultNo;
    case DialogDisplay::Abort:
        return ResultAbort;
    case DialogDisplay::Retry:
        return ResultRetry;
    // Ignore has no case of its own and shares this result with NoButton.
    default:
        return ResultIgnore;
    }
}

int MessageBoxService::ScriptErrorBox(WindowHooks* owner, const char* message, const char* source)
{
    MessageBoxHost* host = MessageBoxHost::Installed();
    // The result 0 means that the scripts go on, so a box that is not shown never stops them.
    if (!host || !host->ScriptErrorsEnabled())
        return 0;
    bool stop = host->RunScriptErrorDialog(ParentFor(owner), QString::fromLatin1(message), QString::fromLatin1(source));
    return stop ? 1 : 0;
}

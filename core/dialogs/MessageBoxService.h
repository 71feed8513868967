// core/dialogs/MessageBoxService.h
// Modal message boxes with classic button sets and result codes, and their texts by id.
#pragma once

#include <QString>

class QWidget;
class WindowHooks;

// One instance for the program. Texts are translated in the context "message";
// text ids are 16-bit numbers.
class MessageBoxService {
public:
    // Result codes.
    enum Result {
        ResultOk = 1,
        ResultCancel = 2,
        ResultAbort = 3,
        ResultRetry = 4,
        ResultIgnore = 5,
        ResultYes = 6,
        ResultNo = 7,
    };
    // A type-code flag: the body is a page's own text, shown as it is (plain text, not
    // translated).
    static constexpr int kPlainTextBody = 0x1000;
    // Captions longer than this are cut to kCutLength characters and "...".
    static constexpr int kMaxCaption = 52;
    static constexpr int kCutLength = 50;

    MessageBoxService();
    ~MessageBoxService();

    MessageBoxService(const MessageBoxService&) = delete;
    MessageBoxService& operator=(const MessageBoxService&) = delete;

    // The instance made last, or null.
    static MessageBoxService* Instance();

    // The body text for an id: the insecure-form question for 20111, the security page's texts
    // for 21285, 21332 and 21334; else the
    // default text, or the internal error text followed by " - " and the id.
    QString GetMessageText(int textId, const char* defaultText) const;

    // A critical box with OK; the body is the detail (when given) and the id's text.
    void InfoBox(WindowHooks* owner, int textId, const char* caption, const char* detail);
    void OkBox(WindowHooks* owner, int textId, const char* caption);
    // 1 for OK, else 2.
    int OkCancelBox(WindowHooks* owner, int textId, const char* caption);
    // 6 for Yes, else 7.
    int YesNoBox(WindowHooks* owner, int textId, const char* caption);
    // 6, 7, or 2 for anything else.
    int YesNoCancelBox(WindowHooks* owner, int textId, const char* caption, const char* detail);
    // The general box: buttons from the low four bits of `typeCode`; texts given or by id.
    int MessageBox(WindowHooks* owner, int bodyId, int captionId, int typeCode, const char* body, const char* caption);
    // 0 without showing anything when script errors are not to be shown; else
    // nonzero when the user chose to stop the page's scripts.
    int ScriptErrorBox(WindowHooks* owner, const char* message, const char* source);

    // Caption and detail as the boxes show them.
    static QString CutCaption(const QString& caption);
    static QString DetailPrefix(const QString& detail);

private:
    QWidget* ParentFor(WindowHooks* owner) const;

    char m_defaultText[300];
};

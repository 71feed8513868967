// core/dialogs/MessageBoxRequest.h
// One message box waiting in a MessageHandler's queue until MSG_SHOW_MESSAGE_BOX shows it.
#pragma once

#include "core/containers/ListElement.h"

#include <QtGlobal>

#include <cstdint>
#include <memory>

class MessageBoxContext;

class MessageBoxRequest : public ListElement {
public:
    // The kinds of box a request shows.
    enum Type {
        InfoBox = 0,         // caption text1, detail text2, body from the text id
        AlertBox = 1,        // body text1, caption text2, OK (type code 0x2030)
        OkCancelBox = 2,     // caption text1, body from the text id
        YesNoCancelBox = 3,  // caption text1, detail text2, body from the text id
        ScriptErrorBox = 5,  // source text1, message text2, context
    };

    MessageBoxRequest(int type, const char* text1, const char* text2, int textId, uint16_t replyMsg, quintptr serial);
    ~MessageBoxRequest() override;

    int Type() const { return m_type; }
    const char* Text1() const { return m_text1; }
    const char* Text2() const { return m_text2; }
    int TextId() const { return m_textId; }
    uint16_t ReplyMsg() const { return m_replyMsg; }
    quintptr Serial() const { return m_serial; }
    bool IsFinished() const { return m_finished; }
    void SetFinished() { m_finished = true; }
    bool IsShowing() const { return m_showing; }
    void SetShowing(bool showing) { m_showing = showing; }
    void SetFlag() { m_flag = 1; }

    void SetContext(MessageBoxContext* context);
    // The context while it lives, else null.
    MessageBoxContext* Context() const;

private:
    int m_type;
    char* m_text2;
    char* m_text1;
    std::weak_ptr<MessageBoxContext*> m_context;
    uint16_t m_replyMsg;
    quintptr m_serial;
    int m_textId;
    bool m_finished = false;
    bool m_showing = false;
    int m_flag = 0;
};

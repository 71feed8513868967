// core/dialogs/MessageBoxRequest.cpp
// One message box waiting in a MessageHandler's queue until MSG_SHOW_MESSAGE_BOX shows it.
#include "core/dialogs/MessageBoxRequest.h"

#include "core/dialogs/MessageBoxContext.h"
#include "core/text/StringRoutines.h"

// Holds one queued box: its own copies of the two texts, freed with it, and a weak token for its
// context.
MessageBoxRequest::MessageBoxRequest(int type, const char* text1, const char* text2, int textId, uint16_t replyMsg,
                                     quintptr serial)
    : m_type(type),
      m_text2(StrDup(text2)),
      m_text1(StrDup(text1)),
      m_replyMsg(replyMsg),
      m_serial(serial),
      m_textId(textId)
{
}

MessageBoxRequest::~MessageBoxRequest()
{
    delete[] m_text1;
    delete[] m_text2;
}

void MessageBoxRequest::SetContext(MessageBoxContext* context)
{
    // A null context drops an earlier reference.
    m_context = context ? context->WeakReference() : std::weak_ptr<MessageBoxContext*>();
}

MessageBoxContext* MessageBoxRequest::Context() const
{
    // Locking keeps only the token alive, not the context, so callers must not hold on to the
    // returned pointer.
    std::shared_ptr<MessageBoxContext*> alive = m_context.lock();
    return alive ? *alive : nullptr;
}

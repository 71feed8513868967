// core/messages/MessageHandlerList.cpp
// The handlers that a URL load reports to, each with its filter words, and the broadcast over them.
#include "core/messages/MessageHandlerList.h"

#include "core/messages/DelayedMessage.h"
#include "core/containers/ListElement.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/WindowHooks.h"

#include <QPointer>

// Holds the receivers of a URL load, each a weak handler pointer with three filter words.
// BroadcastMessage compares the words with its mask and queues one post for each entry served,
// while ReportProgress calls the owner windows directly. An entry whose handler was destroyed
// stays in the list and is passed over by both, but it still counts as the first entry where the
// list is asked about that one.
class MessageHandlerListEntry : public ListElement {
public:
    QPointer<MessageHandler> handler;
    quintptr inlineLoad = 0;
    quintptr second = 0;
    quintptr third = 0;
};

namespace {

MessageHandlerListEntry* AsEntry(ListElement* e)
{
    return static_cast<MessageHandlerListEntry*>(e);
}

}  // namespace

MessageHandlerList::~MessageHandlerList()
{
    Clear();
}

MessageHandlerListEntry* MessageHandlerList::FindEntry(const MessageHandler* handler) const
{
    for (ListElement* e = First(); e; e = e->NextElement()) {
        // A null argument would match an entry whose handler is gone, which is why Remove and
        // HasHandler test for null before asking.
        if (AsEntry(e)->handler == handler)
            return AsEntry(e);
    }
    return nullptr;
}

void MessageHandlerList::Add(MessageHandler* handler, quintptr inlineLoad, quintptr second, quintptr third,
                             bool addAlways, bool atFront)
{
    if (!handler)
        return;
    // With addAlways a handler can be listed several times, and it then gets a broadcast once for
    // each entry that the mask serves.
    if (!addAlways) {
        if (MessageHandlerListEntry* entry = FindEntry(handler)) {
            entry->inlineLoad = inlineLoad;
            entry->second = second;
            entry->third = third;
            return;
        }
    }
    auto* entry = new MessageHandlerListEntry;
    entry->handler = handler;
    entry->inlineLoad = inlineLoad;
    entry->second = second;
    entry->third = third;
    if (atFront && !Empty())
        entry->PrependTo(this);
    else
        entry->AppendTo(this);
}

void MessageHandlerList::Remove(MessageHandler* handler)
{
    if (!handler)
        return;
    // Only the first entry goes; further entries of the same handler keep receiving.
    if (MessageHandlerListEntry* entry = FindEntry(handler)) {
        entry->Unlink();
        delete entry;
    }
}

void MessageHandlerList::Clear()
{
    // The qualifier selects the base class's function; without it this one would call itself
    // without end.
    LinkedList::Clear();
}

// Each receiver gets the same par1 and par2, so a parameter that its receiver deletes, as with
// MSG_OPEN_URL_IN_NEW_WINDOW, must not go to more than one. Posting runs no receiver, so the list
// does not change under the walk.
int MessageHandlerList::BroadcastMessage(uint16_t msg, quintptr par1, quintptr par2, int mask, int delayMs)
{
    for (ListElement* e = First(); e; e = e->NextElement()) {
        MessageHandlerListEntry* entry = AsEntry(e);
        if (!entry->handler)
            continue;
        // With mask 5 (InlineLoads and SkipThirdWordSet), an entry with inlineLoad 7 and third 0
        // is served, one with inlineLoad 0 is skipped here, and one with third 1 is skipped below.
        if (mask & (InlineLoads | MainLoads)) {
            bool wanted = entry->inlineLoad ? (mask & InlineLoads) : (mask & MainLoads);
            if (!wanted)
                continue;
        }
        if ((mask & SkipThirdWordSet) && entry->third)
            continue;
        if ((mask & SkipSecondWordSet) && entry->second)
            continue;
        if (delayMs)
            PostDelayedMessage(entry->handler, msg, par1, par2, delayMs);
        else
            PostMessage(entry->handler, msg, par1, par2);
    }
    return 1;
}

MessageHandler* MessageHandlerList::FirstHandler() const
{
    ListElement* e = First();
    // Null means either an empty list or a first entry whose handler is gone; later entries are
    // not tried.
    return e ? AsEntry(e)->handler.data() : nullptr;
}

bool MessageHandlerList::FirstIsQuiet() const
{
    ListElement* e = First();
    return e && AsEntry(e)->third != 0;
}

std::vector<MessageHandler*> MessageHandlerList::Handlers() const
{
    // A handler listed twice appears twice. The pointers are plain ones, good only while the
    // handlers live.
    std::vector<MessageHandler*> handlers;
    for (ListElement* e = First(); e; e = e->NextElement()) {
        if (AsEntry(e)->handler)
            handlers.push_back(AsEntry(e)->handler.data());
    }
    return handlers;
}

bool MessageHandlerList::Contains(const MessageHandler* handler, quintptr inlineLoad, quintptr second,
                                  quintptr third) const
{
    for (ListElement* e = First(); e; e = e->NextElement()) {
        MessageHandlerListEntry* entry = AsEntry(e);
        if (entry->handler == handler && entry->inlineLoad == inlineLoad && entry->second == second &&
            entry->third == third)
            return true;
    }
    return false;
}

bool MessageHandlerList::HasHandler(const MessageHandler* handler) const
{
    return handler && FindEntry(handler) != nullptr;
}

void MessageHandlerList::SetSecondWordAll(quintptr value)
{
    // After a nonzero value, broadcasts with SkipSecondWordSet reach none of the present entries;
    // entries added later bring their own word.
    for (ListElement* e = First(); e; e = e->NextElement())
        AsEntry(e)->second = value;
}

void MessageHandlerList::ReportProgress(int code, qint64 value, const char* text)
{
    ListElement* next = nullptr;
    for (ListElement* e = First(); e; e = next) {
        // Noted first because the window is called at once and might remove the current entry. The
        // following entry must stay in place during the call.
        next = e->NextElement();
        MessageHandlerListEntry* entry = AsEntry(e);
        WindowHooks* window = entry->handler ? entry->handler->GetOwner() : nullptr;
        if (!window)
            continue;
        // Codes without a case, such as 5 or 11, are ignored. Most others reach the window
        // unchanged.
        switch (code) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 6:
        case 7:
        case 8:
        case 12:
        case 14:
        case 15:
        case 16:
        case 0x8243:
            window->SetProgressText(code, text);
            break;
        case 17:
            // Only the low byte of the value is the state: 0x0103 is passed on as 3.
            window->SetSecurityState(static_cast<int>(value & 0xFF), static_cast<int>(entry->inlineLoad), text);
            break;
        case 18:
            // Codes 18 and 19 both set their text under code 11. Code 18 also counts bytes, and
            // code 20 counts bytes without setting a progress text.
            window->AddBytesReceived(value, 1, text);
            window->SetProgressText(11, text);
            break;
        case 19:
            window->SetProgressText(11, text);
            break;
        case 20:
            window->AddBytesReceived(value, 0, text);
            break;
        default:
            break;
        }
    }
}

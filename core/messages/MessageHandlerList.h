// core/messages/MessageHandlerList.h
// The handlers that a URL load reports to, each with its filter words, and the broadcast over them.
#pragma once

#include "core/containers/LinkedList.h"

#include <QtGlobal>

#include <cstdint>
#include <vector>

class MessageHandler;
class MessageHandlerListEntry;

// Entries hold their handler weakly: a handler destroyed while listed is skipped.
class MessageHandlerList : public LinkedList {
public:
    // Broadcast mask bits.
    enum MaskBits {
        InlineLoads = 1,       // serve entries with inlineLoad set ...
        MainLoads = 2,         // ... or clear (with neither bit, both are served)
        SkipThirdWordSet = 4,  // skip entries whose third word is nonzero
        SkipSecondWordSet = 8  // skip entries whose second word is nonzero
    };

    MessageHandlerList() = default;
    ~MessageHandlerList() override;

    // Without addAlways an entry of the handler gets the words and nothing is added.
    // A null handler adds nothing. atFront puts a new entry first (when the list is
    // not empty).
    void Add(MessageHandler* handler, quintptr inlineLoad, quintptr second, quintptr third, bool addAlways,
             bool atFront);
    // Unlinks and deletes the first entry of the handler.
    void Remove(MessageHandler* handler);
    void Clear();
    // Posts (or, with a delay, posts delayed) the message to every entry the mask
    // serves, in list order. Returns 1.
    int BroadcastMessage(uint16_t msg, quintptr par1, quintptr par2, int mask, int delayMs);
    MessageHandler* FirstHandler() const;
    // Whether the first entry has its third word set (a receiver that wants no answers).
    bool FirstIsQuiet() const;
    // The live handlers of the entries, in list order.
    std::vector<MessageHandler*> Handlers() const;
    bool Contains(const MessageHandler* handler, quintptr inlineLoad, quintptr second, quintptr third) const;
    bool HasHandler(const MessageHandler* handler) const;
    void SetSecondWordAll(quintptr value);
    // Passes a progress report to the owner window of every entry's handler.
    void ReportProgress(int code, qint64 value, const char* text);

private:
    MessageHandlerListEntry* FindEntry(const MessageHandler* handler) const;
};

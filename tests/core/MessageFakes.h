// tests/core/MessageFakes.h
// Fakes for the message tests: a window, a recording target, and the network and window-list hooks.
#pragma once

#include "core/messages/MessageHandler.h"
#include "core/messages/MessageTarget.h"
#include "core/messages/NetworkHooks.h"
#include "core/messages/NewWindowRequest.h"
#include "core/messages/WindowHooks.h"
#include "core/messages/WindowListHooks.h"

#include <QtGlobal>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fakes {

// Replaces the surroundings of the message code with objects that note each call in a vector, as a
// Message or as a line of text, so that a test can compare calls and their order. The two hook
// fakes install themselves when made and clear the hook when destroyed: they must live as long as
// the tested code may call them, and two of one kind must not overlap. Results a test needs to
// steer are public fields, set before the call.
struct Message {
    uint16_t msg;
    quintptr par1;
    quintptr par2;
    bool operator==(const Message& o) const { return msg == o.msg && par1 == o.par1 && par2 == o.par2; }
};

// Records every callback, with its name in a shared log when one is given.
class Recorder : public MessageTarget {
public:
    explicit Recorder(std::string name = "", std::vector<std::string>* log = nullptr) : name(std::move(name)), log(log)
    {
    }
    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override
    {
        // Recorded before onCallback runs, so a callback that triggers another one is listed ahead
        // of it.
        received.push_back({msg, par1, par2});
        if (log)
            log->push_back(name);
        if (onCallback)
            onCallback(msg, par1, par2);
    }
    std::string name;
    // Not owned, and null when no log is wanted. It must outlive the recorder; sharing one log
    // among several recorders shows the order in which they were called.
    std::vector<std::string>* log;
    std::vector<Message> received;
    std::function<void(uint16_t, quintptr, quintptr)> onCallback;
};

// A window that records what the core asks of it and handles the numbers it is told to.
class FakeWindow : public WindowHooks {
public:
    FakeWindow() : handler(this) {}
    MessageHandler* GetMessageHandler() override { return &handler; }
    // Notes every message it is offered, also those it turns down. The result is 1 only for
    // numbers in handles, so an empty set makes the window refuse everything.
    int HandleMessage(uint16_t msg, quintptr par1, quintptr par2) override
    {
        offered.push_back({msg, par1, par2});
        return handles.count(msg) ? 1 : 0;
    }
    void SetName(const char* n) override { name = n ? n : ""; }
    void SetProgressText(int code, const char* text) override
    {
        // A null text is noted as "-", which keeps it apart from an empty one: "progress 3 -"
        // against "progress 3 ".
        calls.push_back("progress " + std::to_string(code) + " " + (text ? text : "-"));
    }
    void SetSecurityState(int level, int inlineLoad, const char* text) override
    {
        calls.push_back("security " + std::to_string(level) + " " + std::to_string(inlineLoad) + " " +
                        (text ? text : "-"));
    }
    void AddBytesReceived(qint64 count, int upload, const char* text) override
    {
        calls.push_back("bytes " + std::to_string(count) + " " + std::to_string(upload) + " " + (text ? text : "-"));
    }
    QWidget* GetDocumentWindow() override { return nullptr; }

    std::set<uint16_t> handles;
    std::vector<Message> offered;
    std::vector<std::string> calls;
    std::string name;
    // Declared last, so the other members already exist when the handler receives the window's
    // pointer, and the handler is destroyed before them.
    MessageHandler handler;
};

class FakeNetworkHooks : public NetworkHooks {
public:
    FakeNetworkHooks() { Install(this); }
    // Clears the hook and does not bring back an earlier one, so destroying an inner fake would
    // leave an outer one uninstalled.
    ~FakeNetworkHooks() override { Install(nullptr); }
    void ProcessAuthentication() override { calls.push_back("auth"); }
    void CheckCacheSize() override { calls.push_back("trim"); }
    void ProcessCommDeletes() override { calls.push_back("deletes"); }
    void DispatchCommEvents() override { calls.push_back("events"); }
    void StartWaitingConnections(int flag) override { calls.push_back("connections " + std::to_string(flag)); }
    std::vector<std::string> calls;
};

class FakeWindowList : public WindowListHooks {
public:
    FakeWindowList() { Install(this); }
    ~FakeWindowList() override { Install(nullptr); }
    // Gives the same window at each call, so its records add up over several requests. With
    // makeWindow false the opening fails with null, but the attempt is still counted.
    WindowHooks* OpenNewWindow() override
    {
        ++asked;
        return makeWindow ? &window : nullptr;
    }
    bool makeWindow = true;
    int asked = 0;
    FakeWindow window;
};

// A new-window request that notes where it was opened and when it was deleted.
class FakeRequest : public NewWindowRequest {
public:
    // Both pointers belong to the test and are written without a null check. They must outlive the
    // request, since deleted is set from the destructor; being outside the object, the flag can
    // still be read afterwards.
    FakeRequest(const char* name, WindowHooks** openedIn, bool* deleted)
        : NewWindowRequest(name),
          openedIn(openedIn),
          deleted(deleted)
    {
    }
    ~FakeRequest() override { *deleted = true; }
    void OpenIn(WindowHooks* window) override { *openedIn = window; }
    WindowHooks** openedIn;
    bool* deleted;
};

}  // namespace fakes

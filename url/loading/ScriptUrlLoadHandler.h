// url/loading/ScriptUrlLoadHandler.h
// The load handler of javascript: addresses: runs the text in the document's script environment.
#pragma once

#include "url/loading/LoadHandler.h"

class ScriptContext;
class ScriptEnvironment;
class ScriptProgram;

// Compiles the text after "javascript:" in the script environment of the document the
// address was followed from (the load state's target document), runs it in slices of
// kSliceSteps steps kSliceDelayMs apart, and makes the text of the value it ends with the
// address's HTML page. A script without a value, with an error or that does not compile
// fails the load with kScriptFailed. Deleting the handler stops the script.
class ScriptUrlLoadHandler : public LoadHandler {
public:
    static constexpr int kSliceSteps = 10000;
    static constexpr int kSliceDelayMs = 20;
    // The language version a javascript: address runs with.
    static constexpr int kLanguageVersion = 3;
    static constexpr int kScriptFailed = 33366;

    ScriptUrlLoadHandler(UrlRecord* record, MessageHandler* handler);
    ~ScriptUrlLoadHandler() override;

    // The maker installed for the javascript scheme.
    static LoadHandler* Make(UrlRecord* record, MessageHandler* handler);

    // Acts on MSG_SCRIPT_TIMER only: runs the next slice.
    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;
    // 1 when the script runs (its first slice has run already), 0 when it cannot.
    int Load() override;
    int Connected() override { return 1; }
    // The page goes into the load's store directly.
    size_t ReadData(char* buffer, size_t size) override;
    void StopLoading(bool dequeue) override;

    bool IsRunning() const { return m_context != nullptr; }

private:
    // Fails the load: at the start of Load through the load state at once, later by a
    // posted MSG_COMM_ERROR.
    void Fail(bool atStart);
    void EndScript();

    ScriptEnvironment* m_environment = nullptr;
    ScriptContext* m_context = nullptr;
    ScriptProgram* m_program = nullptr;
};

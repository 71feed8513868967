// tools/tirel-fetch/ToolScriptDocument.h
// The document javascript: addresses run in for tirel-fetch: the script engine as its environment.
#pragma once

#include "core/dialogs/MessageBoxHost.h"
#include "url/loading/ScriptEnvironment.h"
#include "url/registry/Url.h"

struct ES_Object;

// One global object of the engine; programs and contexts are the engine's own.
class EngineScriptEnvironment : public ScriptEnvironment {
public:
    EngineScriptEnvironment();
    ~EngineScriptEnvironment() override;

    bool HasEngine() const override { return m_global != nullptr; }
    ScriptProgram* Compile(const ScriptTextPiece* pieces, size_t count) override;
    ScriptContext* CreateContext(int version) override;
    void StartProgram(ScriptContext* context, ScriptProgram* program) override;
    int RunSlice(ScriptContext* context, int steps, bool asText) override;
    bool GetResult(ScriptContext* context, std::string& text) override;
    void DeleteContext(ScriptContext* context) override;
    void DeleteProgram(ScriptProgram* program) override;
    void DisableScripts() override {}

private:
    ES_Object* m_global = nullptr;
};

// The document a javascript: address is followed from: its address, and the handler its error
// boxes are queued on.
class ToolScriptDocument : public ScriptDocument {
public:
    ToolScriptDocument(ScriptEnvironment* environment, const Url& url, MessageHandler* handler)
        : m_environment(environment),
          m_url(url),
          m_handler(handler)
    {
    }
    ScriptEnvironment* GetScriptEnvironment() override { return m_environment; }
    const Url& GetUrl() const override { return m_url; }
    MessageHandler* GetMessageHandler() override { return m_handler; }

private:
    ScriptEnvironment* m_environment;
    Url m_url;
    MessageHandler* m_handler;
};

// Script error boxes are printed as "script-box SOURCE: MESSAGE"; scripts are not stopped.
class ToolBoxHost : public MessageBoxHost {
public:
    bool ScriptErrorsEnabled() override { return true; }
    bool RunScriptErrorDialog(QWidget* parent, const QString& message, const QString& source) override;
    QWidget* MainWindow() override { return nullptr; }
};

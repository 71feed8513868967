// dom/basic/BasicScriptEnvironment.h
// A document's script environment over the engine with the least host: a global object and a document that scripts write into.
#pragma once

#include "url/loading/ScriptEnvironment.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class BasicDocumentObject;
class ES_Object;
struct LogicalDocumentData;

// One global object per document, holding the standard objects and "document", whose
// write and writeln hand their text to the writer and end the running slice, so that the
// feed parses what was written before the script goes on. Contexts and programs are the
// engine's own. Two guards keep a page from holding its parser for ever: a script that runs
// kSlicesWithoutWrite slices without writing is stopped, and so is every script after the
// page's first kMaxScripts. An uncaught error and a stop are handed to the reporters; they
// end the script as an error (result 3).
class BasicScriptEnvironment : public ScriptEnvironment {
public:
    using Writer = std::function<void(const char* text, size_t length)>;
    using ErrorReporter = std::function<void(const std::string& text)>;
    using StopReporter = std::function<void()>;

    static constexpr int kSlicesWithoutWrite = 1000;
    static constexpr int kMaxScripts = 10000;

    // Registers the host with the engine (once per process) and makes the global object;
    // without memory the environment has no engine.
    explicit BasicScriptEnvironment(Writer writer);
    ~BasicScriptEnvironment() override;

    // A writer that appends to the document's newest text buffer (AddWrittenText).
    static Writer WriterFor(LogicalDocumentData* data);

    void SetErrorReporter(ErrorReporter reporter) { m_errorReporter = std::move(reporter); }
    void SetStopReporter(StopReporter reporter) { m_stopReporter = std::move(reporter); }
    // Contexts made so far (the scripts the page started).
    int ScriptCount() const { return m_scripts; }

    bool HasEngine() const override { return m_global && m_enabled; }
    ScriptProgram* Compile(const ScriptTextPiece* pieces, size_t count) override;
    ScriptContext* CreateContext(int version) override;
    void StartProgram(ScriptContext* context, ScriptProgram* program) override;
    int RunSlice(ScriptContext* context, int steps, bool asText) override;
    bool GetResult(ScriptContext* context, std::string& text) override;
    void DeleteContext(ScriptContext* context) override;
    void DeleteProgram(ScriptProgram* program) override;
    // The user chose to stop the page's scripts: nothing more compiles or starts.
    void DisableScripts() override { m_enabled = false; }

    // Called by the document object with the context whose script writes.
    void Write(void* hostData, const char* text, size_t length);

private:
    void ReportError(void* context);

    Writer m_writer;
    ErrorReporter m_errorReporter;
    StopReporter m_stopReporter;
    ES_Object* m_global = nullptr;
    std::unique_ptr<BasicDocumentObject> m_document;
    bool m_enabled = true;
    int m_scripts = 0;
};

// url/loading/ScriptEnvironment.h
// What the URL layer asks of a document's script environment and of the document itself.
#pragma once

#include "core/dialogs/MessageBoxContext.h"

#include <cstddef>
#include <string>

class MessageHandler;
class Url;

// A compiled program and a running context of the environment's engine; the URL layer only
// holds them and hands them back.
class ScriptProgram;
class ScriptContext;

// One piece of program text; the pieces of a program are read as one text.
struct ScriptTextPiece {
    const char* text;
    size_t length;
};

// The script host implements this over its engine, one per document (its global object); a
// document without scripting has none. The URL layer runs javascript: addresses with it, and
// the document feed the SCRIPT elements of its document. It is also the context of the
// script error boxes it causes.
class ScriptEnvironment : public MessageBoxContext {
public:
    enum SliceResult : int {
        kNotEnded = 0,
        kEndedWithoutValue = 1,
        kEndedWithValue = 2,
        kEndedWithError = 3,
    };

    ~ScriptEnvironment() override;

    // Whether the environment has a running engine (scripting is on).
    virtual bool HasEngine() const = 0;
    // The program of the pieces read as one text, or null when it does not compile or the
    // environment has no engine.
    virtual ScriptProgram* Compile(const ScriptTextPiece* pieces, size_t count) = 0;
    // Compile of one text.
    ScriptProgram* CompileText(const char* text, size_t length);
    // A new context over the environment's global object for a script of the language
    // version (0-3 for the versions of JavaScript 1.0-1.3, 6 for ECMAScript), or null.
    virtual ScriptContext* CreateContext(int version) = 0;
    // Readies the context to run the program from its start.
    virtual void StartProgram(ScriptContext* context, ScriptProgram* program) = 0;
    // Runs at most steps steps; with asText the value the script ends with is made a text.
    virtual int RunSlice(ScriptContext* context, int steps, bool asText) = 0;
    // The text of the value the context ended with; false when it has none.
    virtual bool GetResult(ScriptContext* context, std::string& text) = 0;
    virtual void DeleteContext(ScriptContext* context) = 0;
    virtual void DeleteProgram(ScriptProgram* program) = 0;
};

// The document in which a javascript: address runs, set on the address's load state
// (UrlLoadState::SetTargetDocument) by whoever follows the address.
class ScriptDocument {
public:
    virtual ~ScriptDocument();
    // Null when scripting is off.
    virtual ScriptEnvironment* GetScriptEnvironment() = 0;
    // The document's address (for the error boxes).
    virtual const Url& GetUrl() const = 0;
    // The handler of the window that shows the document (error boxes are queued there).
    virtual MessageHandler* GetMessageHandler() = 0;
};

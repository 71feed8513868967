// doc/document/ScriptHost.h
// The seam through which the document feed starts and runs the scripts of SCRIPT elements.
#pragma once

class HtmlElement;
class ScriptContext;
class ScriptProgram;
struct LogicalDocumentData;

// Implemented by the script host above the document library (tests install scripted
// fakes). Contexts and programs are the host's own objects; the feed only hands them back.
// With none installed no script starts, and a script that is listed as running all the
// same counts as ended at its next slice (its context and program are then only dropped).
class ScriptHost {
public:
    // What a slice reports.
    enum SliceResult : int {
        kNotEnded = 0,    // call again
        kEnded = 1,       // ended without a value
        kEndedValue = 2,  // ended with a value
        kEndedError = 3   // ended with an error
    };
    static constexpr int kSliceSteps = 10000;

    virtual ~ScriptHost();

    // Prepares the script of a SCRIPT element whose text has been read (language, compiling,
    // a context started on the program); false when it does not run.
    virtual bool StartScript(LogicalDocumentData& data, HtmlElement* script, ScriptContext*& context,
                             ScriptProgram*& program) = 0;
    // Runs the context for at most so many steps (asText: a value is turned into text).
    virtual int RunScriptSlice(ScriptContext* context, int steps, bool asText) = 0;
    virtual void DeleteScriptContext(ScriptContext* context) = 0;
    virtual void DeleteScriptProgram(ScriptProgram* program) = 0;

    // Installed by the program at start-up (tests install fakes); null uninstalls.
    static void Install(ScriptHost* host);
    // The installed host, or null when none is.
    static ScriptHost* Installed();
};

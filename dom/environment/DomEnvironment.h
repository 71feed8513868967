// dom/environment/DomEnvironment.h
// A page's script environment: the global object, the prototype cache, the window and document objects and the scheduler.
#pragma once

#include "doc/tree/ElementScriptMaker.h"
#include "dom/environment/PrototypeTable.h"
#include "lang/ecmascript/ES_HostValue.h"
#include "url/loading/ScriptEnvironment.h"

#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>

class DocumentObject;
class ElementObject;
class ES_Object;
class ES_Program;
class FramesDocument;
class HtmlElement;
class MessageHandler;
class PrototypeObject;
class ScriptScheduler;
class WindowObject;
class WindowReferenceObject;
struct ScriptContextRecord;

// Made by the frames document through the script host factory and deleted with it. It is the
// one road into the engine: every compile, context and run goes through it, and nothing new
// is made once it is disabled (scripting off, no global object, or the user stopped the
// page's scripts, which also ends every task of the scheduler). Script errors are queued as
// script-error boxes on the document's handler with the document's address.
class DomEnvironment : public ScriptEnvironment, public ElementScriptMaker {
public:
    static constexpr int kSlicesWithoutWrite = 1000;
    static constexpr int kMaxScripts = 10000;
    // Handler attribute text compiled at most.
    static constexpr size_t kMaxHandlerLength = 4096;

    // document may be null (tests): then there is no handler, address or default action.
    DomEnvironment(FramesDocument* document, bool scripting);
    ~DomEnvironment() override;

    bool IsEnabled() const { return m_enabled && m_global; }
    ES_Object* GetGlobalObject() const { return m_global; }
    FramesDocument* GetDocument() const { return m_document; }
    MessageHandler* GetMessageHandler() const;
    // The par1 of the page's own timer messages.
    quintptr GetIdentifier() const { return reinterpret_cast<quintptr>(this); }
    ScriptScheduler& Scheduler() { return *m_scheduler; }
    WindowObject* Window() const { return m_window.get(); }
    DocumentObject* Document() const { return m_documentObject.get(); }
    // The environment whose script is running (the innermost one while a dialog's loop runs
    // another page's script), or null.
    static DomEnvironment* Running();
    // The "Spoof UserAgent ID" preference.
    int UserAgentId() const;

    // This page's object for another window (frameId -1) or frame of one, made on first use
    // and kept while the page lives: two roads to one window give one object.
    ES_Object* WindowReference(int windowId, int frameId);

    // The prototype of a slot's interface, made on first use.
    ES_Object* Prototype(int slot);
    ES_Object* GetObjectPrototype() const;
    void PutGlobalProperty(const char* name, const ES_HostValue& value);

    // The element's script object (made on first use), null when it gets none.
    ES_Object* ElementScript(HtmlElement* element);
    ElementScriptObject* MakeElementScriptObject(HtmlElement* element) override;
    // An element object goes with its element: tasks that refer to it end.
    void ElementGone(ElementObject* object, HtmlElement* element);
    // The element the pointer is over (the last a mouse over reached), null when none.
    HtmlElement* ElementUnderPointer() const { return m_underPointer; }
    void SetElementUnderPointer(HtmlElement* element) { m_underPointer = element; }
    // The page's tree goes: element tasks and the element under the pointer go.
    void DropElements();

    // A handler's function from attribute text (at most kMaxHandlerLength bytes), with the
    // parameter "event" and the element as extra scope; null (a "parse error" box) when it
    // does not compile or the environment is disabled.
    ES_Object* CompileHandler(ES_Object* element, const char* text);
    // Records of contexts of the environment's own work (timers, handlers, tools).
    ScriptContextRecord* NewRecord(ES_Object* thisObject, int version);
    void DeleteRecord(ScriptContextRecord* record);
    bool StartRecord(ScriptContextRecord* record, ES_Program* program);
    bool CallRecord(ScriptContextRecord* record, ES_Object* function, int count, const ES_HostValue* arguments);
    // One slice: 0 more, 1 done, 2 done with a value, 3 error (reported).
    int RunRecord(ScriptContextRecord* record, int steps, bool asText);
    ES_HostValue ResultOf(ScriptContextRecord* record);
    ES_Program* CompileEngineProgram(const char* text, size_t length);
    void DeleteEngineProgram(ES_Program* program);

    // document.write and writeln from a running context (hostData: its record).
    void Write(void* hostData, const char* text, size_t length);
    // Queues a script-error box with the message and the document's address.
    void ReportError(const std::string& message);
    // Told of every error the environment reports (tools); null: none.
    using ErrorWatch = std::function<void(DomEnvironment& environment, const std::string& message)>;
    static void SetErrorWatch(ErrorWatch watch);

    // The document's address as error boxes show it.
    std::string SourceText() const;

    // ScriptEnvironment: what SCRIPT elements and javascript: addresses use.
    bool HasEngine() const override { return IsEnabled(); }
    ScriptProgram* Compile(const ScriptTextPiece* pieces, size_t count) override;
    ScriptContext* CreateContext(int version) override;
    void StartProgram(ScriptContext* context, ScriptProgram* program) override;
    int RunSlice(ScriptContext* context, int steps, bool asText) override;
    bool GetResult(ScriptContext* context, std::string& text) override;
    void DeleteContext(ScriptContext* context) override;
    void DeleteProgram(ScriptProgram* program) override;
    // The user chose to stop the page's scripts: nothing new starts and every task ends.
    void DisableScripts() override;

private:
    void FinishError(ScriptContextRecord* record);

    FramesDocument* m_document;
    ES_Object* m_global = nullptr;
    bool m_enabled = false;
    int m_scripts = 0;
    std::unique_ptr<PrototypeObject> m_prototypes[kPrototypeSlotCount];
    std::unique_ptr<WindowObject> m_window;
    std::unique_ptr<DocumentObject> m_documentObject;
    std::unique_ptr<ScriptScheduler> m_scheduler;
    std::map<std::pair<int, int>, std::unique_ptr<WindowReferenceObject>> m_references;
    HtmlElement* m_underPointer = nullptr;
    // The element objects made so far; those still alive when the environment goes give their
    // engine objects back first (a tree may outlive its environment).
    std::unordered_set<ElementObject*> m_elements;
};

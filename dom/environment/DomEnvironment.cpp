// dom/environment/DomEnvironment.cpp
// A page's script environment: the global object, the prototype cache, the window and document objects and the scheduler.
#include "dom/environment/DomEnvironment.h"

#include "core/messages/MessageHandler.h"
#include "core/prefs/Prefs.h"
#include "doc/document/LogicalDocument.h"
#include "doc/document/LogicalDocumentData.h"
#include "doc/tree/HtmlElement.h"
#include "dom/elements/ElementMethods.h"
#include "dom/environment/PrototypeObject.h"
#include "dom/environment/ScriptContextRecord.h"
#include "dom/host/ScriptHostRegistration.h"
#include "dom/document/DocumentMethods.h"
#include "dom/document/DocumentObject.h"
#include "dom/window/HistoryObject.h"
#include "dom/window/LocationObject.h"
#include "dom/elements/ElementObject.h"
#include "dom/window/WindowObject.h"
#include "dom/window/WindowReferenceObject.h"
#include "dom/scheduler/ScriptScheduler.h"
#include "lang/ecmascript/ES_EngineAPI.h"
#include "url/names/UrlParts.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "windows/documents/FramesDocument.h"

#include <algorithm>
#include <vector>

namespace {

// One watch for all environments; ReportError passes it the environment the error belongs to.
DomEnvironment::ErrorWatch g_errorWatch;
// The environment whose slice is running now, the innermost when runs are nested. RunRecord sets
// and restores it.
DomEnvironment* g_running = nullptr;

// The ScriptContext handed to callers is the record itself under an opaque type. CreateContext
// makes the reverse cast, so only pointers from there may come in here.
ScriptContextRecord* Record(ScriptContext* context)
{
    return reinterpret_cast<ScriptContextRecord*>(context);
}

// NewRecord gives the engine the record as a ScriptErrorSink pointer, so the way back goes through
// that same type. A direct cast from void* to the record would be wrong if that base does not lie
// at its start.
ScriptContextRecord* RecordOfHostData(void* hostData)
{
    return hostData ? static_cast<ScriptContextRecord*>(static_cast<ScriptErrorSink*>(hostData)) : nullptr;
}

}  // namespace

DomEnvironment::DomEnvironment(FramesDocument* document, bool scripting) : m_document(document)
{
    // Made even without scripting, since DisableScripts, DropElements and the destructor use the
    // scheduler without testing it.
    m_scheduler = std::make_unique<ScriptScheduler>(*this);
    if (!scripting || !RegisterScriptHost())
        return;
    m_global = ES_CreateGlobalObject();
    if (!m_global)
        return;
    m_enabled = true;
    m_window = std::make_unique<WindowObject>();
    m_documentObject = std::make_unique<DocumentObject>();
    // Without a document object no script may run, so the environment is switched off again. The
    // global object stays and is freed by the destructor.
    if (!m_documentObject->CreateScriptObject(this, Prototype(kHTMLDocumentPrototype), "HTMLDocument")) {
        m_enabled = false;
        return;
    }
    ES_SetGlobalHostObject(m_global, m_window.get());
    m_window->BindScriptObject(this, m_global);
    m_window->Setup();
}

// The order matters: tasks go first, as they may refer to elements and contexts, then the host
// objects, then the prototypes, and last the global object on which they were all made.
DomEnvironment::~DomEnvironment()
{
    if (g_running == this)
        g_running = nullptr;
    m_scheduler->Clear();
    m_scheduler.reset();
    // The element objects are not owned here and can outlive the environment, so each is cut loose
    // from it and not deleted.
    for (ElementObject* element : m_elements)
        element->Orphan();
    m_elements.clear();
    // The host objects give their engine objects back before the global object frees the rest.
    m_references.clear();
    m_documentObject.reset();
    // The window gives back the reference it holds on the global object.
    m_window.reset();
    for (std::unique_ptr<PrototypeObject>& prototype : m_prototypes)
        prototype.reset();
    if (m_global)
        ES_DeleteGlobalObject(m_global);
}

DomEnvironment* DomEnvironment::Running()
{
    return g_running;
}

MessageHandler* DomEnvironment::GetMessageHandler() const
{
    // The qualified call takes Document's own version, even where a derived class overrides it.
    return m_document ? m_document->Document::GetMessageHandler() : nullptr;
}

int DomEnvironment::UserAgentId() const
{
    UrlRegistry* registry = UrlRegistry::Current();
    const Prefs* prefs = registry ? registry->GetPrefs() : nullptr;
    return prefs ? prefs->GetSpoofUserAgentID() : 2;
}

ES_Object* DomEnvironment::GetObjectPrototype() const
{
    return m_global ? ES_GetStandardObject(m_global, ES_STANDARD_OBJECT) : nullptr;
}

// One object is kept for each pair of window and frame, so asking twice gives the same script
// object and comparisons between references hold.
ES_Object* DomEnvironment::WindowReference(int windowId, int frameId)
{
    if (!IsEnabled())
        return nullptr;
    // The lookup itself adds an empty entry for a new pair. If the script object cannot be made,
    // that entry is erased again and the next call starts afresh.
    std::unique_ptr<WindowReferenceObject>& reference = m_references[{windowId, frameId}];
    if (!reference) {
        reference = std::make_unique<WindowReferenceObject>(windowId, frameId);
        if (!reference->CreateScriptObject(this, GetObjectPrototype(), "Window")) {
            m_references.erase({windowId, frameId});
            return nullptr;
        }
    }
    return reference->ScriptObject();
}

// Prototypes are made on first use and kept until the environment ends. The methods are added
// before the script object is created, and the parent's prototype is made first through a call to
// this same method.
ES_Object* DomEnvironment::Prototype(int slot)
{
    if (slot < 0 || slot >= kPrototypeSlotCount || !m_global)
        return nullptr;
    if (m_prototypes[slot])
        return m_prototypes[slot]->ScriptObject();
    auto prototype = std::make_unique<PrototypeObject>();
    if (slot == kEventPrototype) {
        // Kept as they are: a false answer of the handler is the one way to cancel.
        const auto nothing = [](ES_Object*, ES_HostValue*, int, ES_HostValue*, void*) { return 0; };
        prototype->AddMethod("stopPropagation", nullptr, nothing);
        prototype->AddMethod("preventDefault", nullptr, nothing);
        prototype->AddMethod("initEvent", "sbb", nothing);
    } else if (slot == kHTMLDocumentPrototype || slot == kCollectionPrototype || slot == kAllCollectionPrototype) {
        DocumentMethods::AddTo(*prototype, *this, slot);
    } else if (slot == kHistoryPrototype) {
        HistoryObject::AddMethods(*prototype);
    } else if (slot == kLocationPrototype) {
        LocationObject::AddMethods(*prototype);
    } else if (slot == kImagePrototype) {
        prototype->SetAnswersItself(true);
    } else {
        ElementMethods::AddTo(*prototype, slot);
    }
    const int parentSlot = GetPrototypeRow(slot).parent;
    // The slot is filled only after the parent is made, so the parent rows must never form a
    // circle; the calls would not end. A negative parent means the engine's standard object
    // prototype.
    ES_Object* parent = parentSlot < 0 ? GetObjectPrototype() : Prototype(parentSlot);
    // Kept because the owning pointer is empty after the move on the next line.
    PrototypeObject* made = prototype.get();
    m_prototypes[slot] = std::move(prototype);
    made->CreateScriptObject(this, parent, "Object");
    return made->ScriptObject();
}

void DomEnvironment::PutGlobalProperty(const char* name, const ES_HostValue& value)
{
    if (m_global)
        ES_PutProperty(m_global, name, &value);
}

ES_Object* DomEnvironment::ElementScript(HtmlElement* element)
{
    if (!element)
        return nullptr;
    ElementScriptObject* object = element->GetScriptObject();
    // Created at most once while the element keeps its object. The page's logical document is
    // needed for the creation only; an existing object is answered without it.
    if (!object && IsEnabled() && m_document && m_document->GetLogicalDocument())
        object = element->MakeScriptObject(*m_document->GetLogicalDocument()->GetData(), *this);
    // The element may hold a script object of another class, or none; both give null here.
    auto* made = dynamic_cast<ElementObject*>(object);
    if (!made)
        return nullptr;
    // Done on each request, not just after creation, so an object that already existed is covered
    // too.
    made->EnsureHandlers();
    return made->ScriptObject();
}

// Null for an element type without an interface. The caller receives ownership, while m_elements
// keeps a bare pointer so that the destructor can reach the object.
ElementScriptObject* DomEnvironment::MakeElementScriptObject(HtmlElement* element)
{
    const int slot = ElementInterfaceSlot(element->Type());
    if (slot < 0 || !IsEnabled())
        return nullptr;
    auto object = std::make_unique<ElementObject>(element);
    const char* className = GetPrototypeRow(slot).interfaceName;
    // A failure here deletes the new object before m_elements has heard of it, so no dead pointer
    // stays behind.
    if (!object->CreateScriptObject(this, Prototype(slot), className))
        return nullptr;
    m_elements.insert(object.get());
    return object.release();
}

// Removes the object and the element from everything here that points to them without owning them.
// It has to be called before the object is freed, or the destructor would call into a dead one.
void DomEnvironment::ElementGone(ElementObject* object, HtmlElement* element)
{
    m_elements.erase(object);
    if (m_underPointer == element)
        m_underPointer = nullptr;
    // The destructor resets the scheduler before it orphans the elements, so it may be gone here.
    if (m_scheduler)
        m_scheduler->DropElement(element);
}

// Drops only what refers to elements from outside them; m_elements stays as it is, and each object
// leaves it through ElementGone.
void DomEnvironment::DropElements()
{
    m_underPointer = nullptr;
    m_scheduler->DropElementTasks();
}

ES_Object* DomEnvironment::CompileHandler(ES_Object* element, const char* text)
{
    if (!IsEnabled() || !text)
        return nullptr;
    // A longer text is cut at the limit, not refused; what is left is compiled as it stands.
    const size_t length = std::min(std::char_traits<char>::length(text), kMaxHandlerLength);
    static const char* const kParameters[] = {"event"};
    // The function takes a single parameter, "event", which is the name handler text uses for its
    // argument.
    ES_Object* function = ES_CompileFunction(m_global, element, text, static_cast<uint32_t>(length), 3, 1, kParameters);
    if (!function)
        ReportError("parse error");
    return function;
}

ScriptContextRecord* DomEnvironment::NewRecord(ES_Object* thisObject, int version)
{
    if (!IsEnabled())
        return nullptr;
    auto* record = new ScriptContextRecord;
    record->environment = this;
    // The record must exist before the engine's context, which is given its address as host data.
    // If the context cannot be made, the record is therefore deleted by hand.
    record->engine = ES_CreateContext(m_global, thisObject, version, static_cast<ScriptErrorSink*>(record));
    if (!record->engine) {
        delete record;
        return nullptr;
    }
    return record;
}

void DomEnvironment::DeleteRecord(ScriptContextRecord* record)
{
    if (!record)
        return;
    // The context goes first, since it holds the record's address.
    ES_DeleteContext(record->engine);
    delete record;
}

// Clears what an earlier run left, so an old message cannot end up in a new error text. CallRecord
// does the same but lets the count of idle slices stand.
bool DomEnvironment::StartRecord(ScriptContextRecord* record, ES_Program* program)
{
    record->idleSlices = 0;
    record->lastMessage.clear();
    record->errorText.clear();
    return ES_StartProgram(m_global, record->engine, program) != 0;
}

bool DomEnvironment::CallRecord(ScriptContextRecord* record, ES_Object* function, int count,
                                const ES_HostValue* arguments)
{
    record->lastMessage.clear();
    record->errorText.clear();
    return ES_CallFunction(record->engine, function, count, arguments, true) != 0;
}

int DomEnvironment::RunRecord(ScriptContextRecord* record, int steps, bool asText)
{
    if (!m_global)
        return kEndedWithError;
    // Runs can nest: if a slice of one page starts a slice of another, Running() gives the second
    // page meanwhile and the first again afterwards.
    DomEnvironment* const outer = g_running;
    g_running = this;
    const int result = ES_RunSlice(record->engine, steps, asText);
    g_running = outer;
    if (result == kEndedWithError) {
        FinishError(record);
        return result;
    }
    // A slice that a write ended has reset the count.
    if (record->guarded && result == kNotEnded && ++record->idleSlices >= kSlicesWithoutWrite) {
        record->errorText = "script stopped";
        ReportError(record->errorText);
        return kEndedWithError;
    }
    return result;
}

// The thrown value has to be fetched while the context still exists. The last message is passed
// along with it for the text, which is kept in the record and reported.
void DomEnvironment::FinishError(ScriptContextRecord* record)
{
    ES_HostValue thrown;
    ES_GetResult(record->engine, &thrown);
    record->errorText = ES_ThrownValueText(thrown, record->lastMessage);
    ReportError(record->errorText);
}

// A null record gives a default value, so callers need not test for it first.
ES_HostValue DomEnvironment::ResultOf(ScriptContextRecord* record)
{
    ES_HostValue value;
    if (record)
        ES_GetResult(record->engine, &value);
    return value;
}

// For a text in one piece. The position of a syntax error is not passed on; the caller sees only
// the null.
ES_Program* DomEnvironment::CompileEngineProgram(const char* text, size_t length)
{
    if (!IsEnabled())
        return nullptr;
    const ES_TextPiece piece {text, static_cast<uint32_t>(length)};
    uint32_t line = 0;
    uint32_t column = 0;
    return ES_CompileProgram(m_global, &piece, 1, &line, &column);
}

void DomEnvironment::DeleteEngineProgram(ES_Program* program)
{
    if (program)
        ES_DeleteProgram(program);
}

void DomEnvironment::Write(void* hostData, const char* text, size_t length)
{
    // Counts as a sign of life even when the text is empty, because the length is tested later.
    // Host data may be null; then only the text is written.
    if (ScriptContextRecord* record = RecordOfHostData(hostData))
        record->idleSlices = -1;
    if (length > 0 && m_document)
        m_document->WriteText(text, length);
}

std::string DomEnvironment::SourceText() const
{
    if (!m_document || m_document->GetURL().IsEmpty() || !m_document->GetURL().GetRep())
        return std::string();
    return m_document->GetURL().GetRep()->Name(URL_NAME_MASKED);
}

void DomEnvironment::ReportError(const std::string& message)
{
    // The watch is told first and also when the page has no message handler, so it sees errors
    // that no box will show.
    if (g_errorWatch)
        g_errorWatch(*this, message);
    if (MessageHandler* handler = GetMessageHandler())
        handler->QueueErrorBox(this, SourceText().c_str(), message.c_str(), 0);
}

void DomEnvironment::SetErrorWatch(ErrorWatch watch)
{
    g_errorWatch = std::move(watch);
}

// Hands the pieces to the engine as one program without joining them; only the small descriptors
// are copied, not the text.
ScriptProgram* DomEnvironment::Compile(const ScriptTextPiece* pieces, size_t count)
{
    if (!IsEnabled())
        return nullptr;
    std::vector<ES_TextPiece> engine(count);
    for (size_t i = 0; i < count; ++i)
        engine[i] = {pieces[i].text, static_cast<uint32_t>(pieces[i].length)};
    uint32_t line = 0;
    uint32_t column = 0;
    return reinterpret_cast<ScriptProgram*>(
        ES_CompileProgram(m_global, engine.data(), static_cast<uint32_t>(count), &line, &column));
}

ScriptContext* DomEnvironment::CreateContext(int version)
{
    if (!IsEnabled())
        return nullptr;
    // Counts contexts made over the environment's whole life, as deleting one does not lower the
    // count. With a limit of 3 the fourth call is refused, and each later one is refused and
    // reported too.
    if (++m_scripts > kMaxScripts) {
        ReportError("script stopped");
        return nullptr;
    }
    ScriptContextRecord* record = NewRecord(nullptr, version);
    // Contexts made here come under the idle limit of RunRecord; those made through NewRecord
    // alone do not get the mark from it.
    if (record)
        record->guarded = true;
    return reinterpret_cast<ScriptContext*>(record);
}

void DomEnvironment::StartProgram(ScriptContext* context, ScriptProgram* program)
{
    StartRecord(Record(context), reinterpret_cast<ES_Program*>(program));
}

int DomEnvironment::RunSlice(ScriptContext* context, int steps, bool asText)
{
    // A script that was started before DisableScripts ends here at its next slice.
    if (!m_enabled)
        return kEndedWithError;
    return RunRecord(Record(context), steps, asText);
}

bool DomEnvironment::GetResult(ScriptContext* context, std::string& text)
{
    const ES_HostValue value = ResultOf(Record(context));
    // Only a string counts as a result; otherwise the caller's text is left unchanged.
    if (value.tag != ES_HostValue::HV_STRING || !value.value.string)
        return false;
    text = value.value.string;
    return true;
}

void DomEnvironment::DeleteContext(ScriptContext* context)
{
    DeleteRecord(Record(context));
}

void DomEnvironment::DeleteProgram(ScriptProgram* program)
{
    DeleteEngineProgram(reinterpret_cast<ES_Program*>(program));
}

// The script objects stay until the destructor, so pointers to them remain valid; only new work is
// stopped. The flag is lowered before the tasks are cleared, so nothing that asks IsEnabled or
// RunSlice meanwhile can start again.
void DomEnvironment::DisableScripts()
{
    m_enabled = false;
    // Timers, intervals and waiting handlers end with the page's scripts.
    m_scheduler->Clear();
}

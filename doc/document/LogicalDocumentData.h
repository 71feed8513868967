// doc/document/LogicalDocumentData.h
// What the parser learns about a document as a whole, and where parsing resumes.
#pragma once

#include "core/containers/LinkedList.h"
#include "doc/attr/ValueMemory.h"
#include "doc/html/PendingToken.h"
#include "doc/html/TokenAttribute.h"
#include "doc/tree/InlineEntry.h"
#include "doc/document/ParseSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CascadeMemo;
class CssMatchList;
class CssStyleSheet;
class DocumentHost;
class FontNumberSource;
class HtmlElement;
class LogicalDocument;
class MemoryPool;
class PendingData;
class ScriptContext;
class ScriptEnvironment;
class ScriptProgram;
class Url;
class UrlRecord;

// A record of the document's parse state; the parse loop and the element store read and
// write its fields directly. Urls and strings live in the document's value memory.
struct LogicalDocumentData {
    static constexpr int kAttributeSlots = 100;

    explicit LogicalDocumentData(MemoryPool* pool);
    ~LogicalDocumentData();
    // An element made in the document's memory outside its tree (a script's new image): its
    // values are released with the document's, just after the tree's.
    void AddDetachedElement(HtmlElement* element) { detachedElements.push_back(element); }
    void ReleaseDetachedElements();
    LogicalDocumentData(const LogicalDocumentData&) = delete;
    LogicalDocumentData& operator=(const LogicalDocumentData&) = delete;

    ValueMemory memory;
    ParseSettings settings;
    FontNumberSource* fonts = nullptr;

    // The tokenizer state of this document: frames parse interleaved.
    PendingToken pending;
    TokenAttribute attributes[kAttributeSlots];
    // The raw text of the open TEXTAREA taken so far while its end tag is still to come: a
    // long one is taken in pieces, so that it never fills the reader's buffer, and becomes
    // one text element at its end.
    std::string heldTextAreaText;

    std::vector<InlineEntry> inlines;
    bool isindex = false;
    Url* baseUrl = nullptr;
    Url* documentUrl = nullptr;
    char* baseTarget = nullptr;
    Url* refreshUrl = nullptr;
    int refreshSeconds = -1;
    HtmlElement* bgSound = nullptr;
    HtmlElement* body = nullptr;
    std::vector<HtmlElement*> detachedElements;
    int baseFontSize = 3;
    int controlCounter = 0;
    int embedCounter = 0;
    HtmlElement* currentForm = nullptr;
    int formCounter = 0;
    int32_t bgColor = -1;
    int32_t textColor = -1;
    int32_t linkColor = -1;
    int32_t vlinkColor = -1;
    std::string bgColorText, textColorText, linkColorText, vlinkColorText;
    bool visibleContent = false;
    bool frameset = false;
    int styleSheetsLoading = 0;
    // The nesting depth of quotes that generated content opened (layout raises and lowers it;
    // a close quote before any open one takes it below 0).
    int quoteDepth = 0;
    bool styleSheets = true;
    // Inline scripts that run between parse steps, the newest last, and the stack of text
    // they wrote that waits to be parsed (PendingData, the newest last).
    struct RunningScript {
        ScriptContext* context = nullptr;
        ScriptProgram* program = nullptr;
        ScriptEnvironment* environment = nullptr;  // the one that made them, and deletes them
    };
    std::vector<RunningScript> runningScripts;
    LinkedList pendingStack;
    bool waitingForScript = false;
    // The document that owns this data (set by the document; null for data of its own).
    LogicalDocument* logicalDocument = nullptr;
    // The document that feeds the tree (LogicalDocument::SetHost); null: no scripts run and
    // no inline resource loads.
    DocumentHost* host = nullptr;
    // The host's script environment, or null.
    ScriptEnvironment* GetScriptEnvironment() const;
    HtmlElement* current = nullptr;
    bool formClosed = false;
    bool xml = false;
    // Set with xml for WML and for the program's own XML kind: they get their built-in sheets.
    bool wml = false;
    bool tlf = false;
    // The charset a META Content-Type recorded for the document's address (also given to its
    // load state, which keeps it only while the address loads).
    bool hasMetaCharset = false;
    std::string metaCharset;
    // Set-Cookie texts of META elements handed to the cookie store, in order.
    std::vector<std::string> metaCookies;
    // XML namespaces: names by index (0 is the HTML 4.0 namespace) and prefix bindings.
    struct NsBinding {
        std::string prefix;  // empty: the default namespace
        int index = -1;
        int depth = 0;
    };
    std::vector<std::string> namespaceNames;
    std::vector<NsBinding> nsBindings;
    int xmlDepth = 0;

    // The index of the namespace name; appended when absent and add is set, else -1.
    int GetNamespaceIndex(const char* name, size_t length, bool add);
    void PushNsBinding(const char* prefix, size_t length, int index);
    // The index bound to the prefix by the innermost binding (length 0: the default), or -1.
    int FindNsPrefix(const char* prefix, size_t length) const;
    void PopNsBindings();

    // Set while a clone of inline elements waits after this element (see CloneInlineAncestors).
    HtmlElement* cloneAnchor = nullptr;

    void SetBaseURL(const Url& url);
    void SetDocumentURL(const Url& url);
    void SetBaseTarget(const char* text);
    // Only the first refresh of a document is kept; false for a later one.
    bool SetRefresh(const Url& url, int seconds);
    void SetBgColor(const char* text);
    void SetTextColor(const char* text);
    void SetLinkColor(const char* text);
    void SetVLinkColor(const char* text);
    void SetBodyElement(HtmlElement* element);
    void SetBgSoundElement(HtmlElement* element);
    void AddInlineElement(HtmlElement* element);
    // Registers a style-sheet LINK (once per address) and starts loading its sheet.
    void AddLinkStyleSheet(HtmlElement* link);
    // Called again whenever the LINK's address reports progress: a loaded sheet is read and
    // parsed once; one not loaded is loaded through the host (once); one that cannot load
    // gives up. The sheet of a file: or internal address from a network document never loads.
    void LoadLinkedStyleSheet(HtmlElement* link);
    // The first style-sheet LINK not yet handled whose HREF names the record, or null.
    HtmlElement* GetStyleLinkByUrlId(const UrlRecord* record) const;
    // The document's parsed sheets in the document order of their elements (a linked sheet
    // arrives late, but counts where its LINK stands).
    std::vector<CssStyleSheet*> sheets;
    void AddStyleSheet(CssStyleSheet* sheet);
    bool HasStyleLink(const Url& url) const;

    // The cascade for an element: its STYLE attribute's declarations (weight 1000), then the
    // rules that apply to it for the media mask (1 print, 2 screen), sheet by sheet: the
    // built-in WML sheet, the built-in default sheet, the document's sheets from the last to
    // the first (when the mode allows author sheets), the user's sheet (when it allows it).
    // While a CascadeRunScope is open it keeps the ancestors' names between calls (cascadeMemo).
    void GetElementProperties(const HtmlElement* element, CssMatchList* list, int media) const;
    // Made by the first CascadeRunScope; emptied whenever no scope is open.
    mutable std::unique_ptr<CascadeMemo> cascadeMemo;
    // The declarations of the @page rules of that name (null: unnamed), :first ones ahead.
    void GetPageProperties(CssMatchList* list, const char* pageName) const;
    bool IsParsed(const HtmlElement* root) const { return root && !current; }

    // Script-written text and running scripts (LogicalDocumentPending.cpp).
    // The newest pending buffer, or null.
    PendingData* NewestPending() const;
    // Opens a new empty buffer on top of the stack.
    void PushPending();
    // Appends a script's document.write text to the newest buffer; nothing when there is none.
    void AddWrittenText(const char* text);
    void AddWrittenText(const char* text, size_t length);
    void AddRunningScript(ScriptContext* context, ScriptProgram* program, ScriptEnvironment* environment);
    // A script has started: it gets a buffer of its own when another script runs, none is
    // open or the open one still holds text, and joins the running scripts.
    void QueueRunningScript(ScriptContext* context, ScriptProgram* program, ScriptEnvironment* environment);
    // The newest buffer with text takes the text of the one below it (after its own), and the
    // lower one goes; a newest buffer without text goes.
    void PopPending();
    // Lets parsing go on without new network data (after scripts ran or wrote); the bytes
    // the document did not use (always 0 here).
    size_t ParsePending();
    // Ends every running script (through the environment that made it) and drops the buffers.
    void ClearScripts();
};

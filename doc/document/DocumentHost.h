// doc/document/DocumentHost.h
// What a parse tree asks of the document that feeds it: its script environment, its window's message handler, inline loads.
#pragma once

class HtmlElement;
class MessageHandler;
class ScriptEnvironment;
class Url;

// The document that owns a parse tree (the frames document; tools and tests their own)
// derives from this and hands itself to the tree (LogicalDocument::SetHost). A tree without
// a host runs no scripts, reports nothing and loads no inline resources.
class DocumentHost {
public:
    // Kinds of inline load.
    enum InlineKind : int {
        kInlineScript = 64,  // the source of a SCRIPT element
    };

    virtual ~DocumentHost();

    // The document's script environment; null when the document runs no scripts.
    virtual ScriptEnvironment* GetScriptEnvironment() = 0;
    // The handler of the window that shows the document (script error boxes are queued
    // there); null when there is none.
    virtual MessageHandler* GetMessageHandler() = 0;
    // Starts loading an inline resource of the document for the element; when the data
    // has arrived (or the load failed) the host lets parsing go on
    // (LogicalDocumentData::ParsePending). False when no load was started.
    virtual bool LoadInline(const Url& url, HtmlElement* element, int kind) = 0;
    // Starts loading a style sheet that a LINK names; when it has arrived the host hands it
    // to LogicalDocumentData::LoadLinkedStyleSheet. False when no load was started.
    virtual bool LoadInlineURL(const Url& url) = 0;
};

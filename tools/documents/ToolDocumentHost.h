// tools/documents/ToolDocumentHost.h
// The document the tools feed with scripts: the least script host, error lines on standard error and a stand-in for inline loads.
#pragma once

#include "core/dialogs/MessageBoxHost.h"
#include "core/messages/MessageHandler.h"
#include "doc/document/DocumentHost.h"
#include "url/registry/Url.h"

#include <memory>
#include <string>
#include <vector>

class BasicScriptEnvironment;
class LogicalDocument;

// Scripts run on the least host and write into the document. Script errors go to standard
// error: "script error: parse error ADDRESS" (the queued box), "script error: TEXT" for an
// uncaught error, "script stopped: ADDRESS" for a runaway script. Inline resources load at
// once: file: addresses are read from disk, others through the registry (the caller runs the
// event loop until they arrive, and ProcessEvents hands arrived sheets to the document).
class ToolDocumentHost : public DocumentHost, public MessageBoxHost {
public:
    // scripts: whether the document gets a script environment; sheets: whether LINKed
    // style sheets load.
    ToolDocumentHost(LogicalDocument& document, const Url& address, bool scripts, bool sheets);
    ~ToolDocumentHost() override;

    ScriptEnvironment* GetScriptEnvironment() override;
    MessageHandler* GetMessageHandler() override { return &m_handler; }
    bool LoadInline(const Url& url, HtmlElement* element, int kind) override;
    bool LoadInlineURL(const Url& url) override;

    bool ScriptErrorsEnabled() override { return true; }
    bool RunScriptErrorDialog(QWidget* parent, const QString& message, const QString& source) override;
    QWidget* MainWindow() override { return nullptr; }

    // Whether an inline load started through the registry is still running.
    bool IsLoadingInlines();
    // Lets queued messages (loads, error boxes) through, and hands the sheets whose loads
    // ended to the document.
    void ProcessEvents();

private:
    // Reads a file: address into its record, or starts its load; false when nothing started.
    bool StartLoad(const Url& url);

    LogicalDocument& m_document;
    Url m_address;
    std::string m_addressName;
    MessageHandler m_handler;
    std::unique_ptr<BasicScriptEnvironment> m_environment;
    bool m_sheets;
    std::vector<Url> m_loads;
    std::vector<Url> m_sheetLoads;
};

// tools/documents/ToolDocumentLoader.h
// How the tools load a document: a file fed to the parser as a loaded document, or an address loaded through the registry.
#pragma once

#include "comm/sockets/CommNetworkHooks.h"
#include "core/dialogs/MessageBoxService.h"
#include "core/messages/MessageHandler.h"
#include "doc/charset/DocumentConverterFactory.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DocumentConverter;
class LogicalDocument;
class Prefs;
class QCoreApplication;
class ToolDocumentHost;
class Url;

// What a document is read from and how it is fed.
struct DocumentLoadOptions {
    const char* file = nullptr;  // a file, or an http address loaded through the registry
    std::string charset;         // a file's charset (empty: the parser's default)
    std::string type = "text/html";
    std::string base;  // a file's address (empty: its file: address)
    long chunk = 0;    // pieces of this many bytes
    long seed = -1;    // pieces of random sizes from this seed
    bool stop = false;
    bool scripts = false;
    bool sheets = false;  // LINKed style sheets load
    int timeoutSeconds = 60;
};

// Reads the whole file into data (a regular file in one read of its size, anything else in
// pieces). 0 when read; 1 when it cannot be opened and 2 when a read fails, with errno set.
int ReadWholeFile(const char* path, std::string& data);
// The file's whole contents; none, with "TOOL: cannot read "PATH"" on standard error, when it
// cannot be read.
std::optional<std::string> ReadToolFile(const char* tool, const char* path);
// The file: address of a path (made absolute).
std::string FileAddress(const char* path);
// Writes the 'Section|Key=Value' changes into the preferences' store and reads them in; false
// (with "TOOL: --set wants ..." on standard error) for a change of another form.
bool ApplyChanges(const char* tool, Prefs& prefs, const std::vector<std::string>& changes);
// The piece sizes the options cut a text of that size into.
std::vector<size_t> Pieces(const DocumentLoadOptions& options, size_t total);

// Parses the data as a loaded document of the options' type (the file's address, or the
// base) and hands it to the visitor with its converter and whether it is XML. Hosted (the
// event loop of ToolNetwork running), the document runs its scripts and loads its sheets as
// the options ask.
using DocumentVisitor = std::function<void(LogicalDocument& document, DocumentConverter& converter, bool xml)>;
void ParseDocumentFile(const DocumentLoadOptions& options, const std::string& data, Prefs& prefs,
                       const DocumentVisitor& visit, bool hosted = false);

// Loads the address through the registry and feeds its data as it arrives, through a data
// reader and its converter, as a document is fed; the content type and the charset are the
// response's, and the charset the converter chose goes to charset. 0 when the document was
// parsed; 1 with the reason otherwise ("the load did not start", "loading failed (message N)",
// "no document in S seconds").
int LoadAndFeed(LogicalDocument& document, const Url& start, bool stop, int timeoutSeconds, std::string& charset,
                std::string* reason, ToolDocumentHost* host = nullptr);

// Loads the address through the registry until its load (and any redirect it follows) has
// finished or failed; false, with "TOOL: ..." on standard error, when it did not load.
bool LoadToEnd(const char* tool, const Url& address, bool inlineLoad, int timeoutSeconds);

// What a load through the registry needs around it: an application's event loop (made when
// none exists), the global message handler with the socket layer's tick, the network hooks,
// the document converters and the message boxes.
class ToolNetwork {
public:
    ToolNetwork();
    ~ToolNetwork();
    ToolNetwork(const ToolNetwork&) = delete;
    ToolNetwork& operator=(const ToolNetwork&) = delete;

private:
    std::unique_ptr<QCoreApplication> m_application;
    MessageHandler m_global;
    CommNetworkHooks m_hooks;
    DocumentConverterFactory m_converters;
    MessageBoxService m_boxes;
};

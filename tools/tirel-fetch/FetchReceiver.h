// tools/tirel-fetch/FetchReceiver.h
// One address's receiver in tirel-fetch: a window with its own message handler that loads, reads and reports.
#pragma once

#include "core/messages/MessageHandler.h"
#include "core/messages/WindowHooks.h"
#include "url/registry/Url.h"

#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class ScriptDocument;
class UrlDataReader;

// What the command line asks of every load.
struct FetchOptions {
    int method = 0;  // HTTP method index: 0 GET, 1 POST, 2 HEAD
    std::optional<std::string> body;
    std::optional<std::string> contentType;
    bool messages = false;
    // The address of the document the loads count as followed from; empty for none.
    std::string referrer;
    bool cache = false;    // a fresh stored copy is served without a request
    std::string partsDir;  // each part of a multipart body is written there as 1, 2, ...
};

// Receives the messages of its address's load as a document does: follows MSG_URL_MOVED to the
// next record of the chain, reads the body through a data reader once the headers are known
// (codings removed, no charset conversion) into its output file, and prints its result line
// when the load has ended.
class FetchReceiver : public WindowHooks {
public:
    enum class Start {
        Load,
        Reload,
        NoCache
    };

    FetchReceiver(int number, const Url& url, std::string output, const FetchOptions& options);
    ~FetchReceiver() override;

    const Url& GetStartUrl() const { return m_start; }
    void SetOnEnded(std::function<void()> onEnded) { m_onEnded = std::move(onEnded); }
    // The document a javascript: address runs in.
    void SetScriptDocument(ScriptDocument* document) { m_document = document; }
    // Starts the load by UrlRecord::Load, or Reload (conditional, or without caches); the
    // load is stopped when it runs longer than timeoutMs.
    void StartLoad(Start start, int timeoutMs);
    bool Ended() const { return m_ended; }
    // Ended as loaded, with no failure told.
    bool Succeeded() const { return m_ended && m_success; }

    MessageHandler* GetMessageHandler() override { return &m_handler; }
    int HandleMessage(uint16_t msg, quintptr par1, quintptr par2) override;
    void SetName(const char*) override {}
    void SetProgressText(int, const char*) override {}
    void SetSecurityState(int, int, const char*) override {}
    void AddBytesReceived(qint64, int, const char*) override {}
    QWidget* GetDocumentWindow() override { return nullptr; }

private:
    void PrintMessage(uint16_t msg, quintptr par1, quintptr par2);
    // Reads what the current record stores into the output.
    void ReadBody();
    // Starts the output again (a new record of the chain, or a new part).
    void RestartBody();
    // Checks after the messages posted so far whether the load has ended.
    void QueueEndCheck();
    void CheckEnded();
    // The current record's load is over: not loading, and no handler left.
    bool LoadIsOver() const;
    // The guard: a load found over without having told its end is reported as a silent end
    // (after the messages posted so far have been read) and fails.
    void GuardCheck();
    void GuardConfirm();
    void Finish(bool stopped);
    // Writes the part read so far to the parts folder and prints "part N TYPE BYTES".
    void EndPart();

    int m_number;
    Url m_start;
    Url m_current;  // the last record of the chain so far
    std::string m_outputPath;
    FetchOptions m_options;
    MessageHandler m_handler;
    std::unique_ptr<UrlDataReader> m_reader;
    std::FILE* m_output = nullptr;
    unsigned long long m_bytes = 0;
    int m_failedId = 0;
    bool m_started = false;
    bool m_ended = false;
    bool m_success = false;
    bool m_checkQueued = false;
    bool m_endSeen = false;      // the last check found the load ended
    bool m_finalSeen = false;    // a message of the current record came after its load was over
    bool m_guardQueued = false;  // the guard found the load over without that message
    bool m_silentEnd = false;
    std::string m_lastLine;  // the last message line, to print a run of data lines once
    QObject m_context;       // runs the queued checks (the message handler takes only messages)
    QTimer m_timeout;
    std::function<void()> m_onEnded;
    ScriptDocument* m_document = nullptr;
    bool m_multipart = false;
    int m_partCount = 0;
    std::string m_partType;
    std::string m_partData;
};

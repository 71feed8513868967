// comm/ftp/FtpConnection.h
// An FTP control connection: login, the directory walk, transfer set-up and the replies that drive them.
#pragma once

#include "comm/ftp/FtpReply.h"
#include "comm/sockets/ProtocolLayer.h"

#include <cstdint>
#include <string>
#include <string_view>

class FtpDataConnection;
class FtpRequest;
class FtpServerQueue;

// The state is the command last sent. Replies are handled by state; each handled reply
// gives the next command, or none (the state stays). A request is walked from the current
// directory (or from the root) with SIZE and CWD, then TYPE, MODE, PASV, REST and RETR or
// LIST follow. The transfer is complete only when the final reply (226 or 250) has come
// and the data has ended (the data socket closed in stream mode, the end-of-file block in
// block mode); the request then hears MSG_COMM_CLOSED, and the connection serves the next
// waiting request or stays idle.
class FtpConnection : public ProtocolLayer {
public:
    enum State : int {
        FTP_STATE_NONE = 0,  // greeting, end of a stream transfer, or idle
        FTP_STATE_USER = 1,
        FTP_STATE_PASS = 2,
        FTP_STATE_CWD = 3,
        FTP_STATE_RETR = 4,
        FTP_STATE_TYPE = 5,
        FTP_STATE_PASV = 6,
        FTP_STATE_LIST = 7,
        FTP_STATE_QUIT = 9,
        FTP_STATE_CWD_ROOT = 11,
        FTP_STATE_SIZE = 12,
        FTP_STATE_SIZE_REST = 13,
        FTP_STATE_MODE = 14,
        FTP_STATE_REST = 15,
    };

    // The password sent for anonymous logins: a public placeholder, not a secret.
    static constexpr const char* kAnonymousPassword = "tirel@";

    // The socket becomes the sink; the queue owns the connection.
    FtpConnection(MessageHandler* handler, CommLayer* socket, FtpServerQueue* queue);
    ~FtpConnection() override;

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override;
    // Links the request and sends its first command; a new connection (reuse false) waits
    // for the greeting first. False when the connection already serves a request.
    bool StartRequest(FtpRequest* request, bool reuse);
    // The control connection has data: the replies held are handled.
    int ProcessReceivedData() override;
    // The data connection has data: the start of the data is reported once, then passed up.
    int ProcessReceivedDataFromOther() override;
    size_t ReadData(char* buffer, size_t size) override;
    // Stops the data connection and the control connection.
    void Stop() override;
    // Stops everything; a request still served fails with 32868 first.
    void Close();
    // The request went away: it is let go; a running transfer ends the connection.
    void AbandonRequest();

    // Idle: logged in, open, no request.
    bool IsIdle() const;
    // Open and not quitting.
    bool IsUsable() const { return !m_controlClosed && m_state != FTP_STATE_QUIT; }
    bool ControlClosed() const { return m_controlClosed; }
    int GetState() const { return m_state; }
    bool IsBlockMode() const { return m_blockMode; }
    bool ModeBRefused() const { return m_modeBRefused; }
    bool SizeUnsupported() const { return m_sizeUnsupported; }
    const std::string& CurrentDirectory() const { return m_currentDir; }
    FtpRequest* Request() const { return m_request; }
    FtpDataConnection* DataConnection() const { return m_data; }

private:
    enum WalkState : int {
        WALK_MORE = 1,
        WALK_LAST = 2,
        WALK_DONE = 3,
    };
    // HandleState's answer when handling stops (the connection went on with another request).
    static constexpr int kStopHandling = -1;

    void HandleReplies();
    int HandleState(int code, std::string_view reply);
    int ReplyError(int code, std::string_view reply);
    // 226 or 250 after RETR or LIST.
    int FinalReply();
    int AfterLogin();
    int NextTransferSetup(int next);
    int SizeOrCwd() const { return m_sizeUnsupported ? FTP_STATE_CWD : FTP_STATE_SIZE; }
    int SizeRestOrPasv() const;
    int AfterPasv() const;
    void ResetWalk(size_t start);
    bool NextSegment();
    std::string_view Segment() const;
    void KeepReplyText(std::string_view reply, int code);
    void SendNextCommand();
    bool OpenDataConnection(uint16_t port);
    void ReleaseDataConnection();
    void DataEnded(bool clean, int code);
    void ReportDataStart();
    // The final reply has come and the data has ended.
    void CompleteTransfer();
    // Posts the error with the request's id (the connection's own without one).
    void PostError(int code);
    // Cuts the link with the request, which counts as done.
    void DropRequest();
    void NextRequest();
    void ControlGone(uint16_t msg, int code);
    void Quit();

    FtpRequest* m_request = nullptr;
    FtpServerQueue* m_queue;
    FtpDataConnection* m_data = nullptr;
    int m_dataState = 0;  // 0 none, 1 connected, 2 closed, 3 failed
    bool m_blockMode = false;
    int m_currentType = 0;
    int m_state = FTP_STATE_NONE;
    FtpReply m_reply;
    int m_pendingError = 0;
    std::string m_currentDir;
    std::string m_entering;
    std::string m_walkPath;
    size_t m_walkBegin = 0;  // where the walk starts: after the current directory when reused
    size_t m_segmentStart = 0;
    size_t m_cursor = 0;
    bool m_walkStarted = false;
    int m_walkState = WALK_MORE;
    bool m_transferReported = false;
    bool m_finalReply = false;
    bool m_dataEnded = false;
    bool m_transferRunning = false;  // a data connection was opened for the request
    bool m_sizeUnsupported = false;
    bool m_modeBRefused = false;
    bool m_greeted = false;
    bool m_loggedIn = false;
    bool m_controlClosed = false;
    bool m_reused = false;
    int m_repliesForRequest = 0;
};

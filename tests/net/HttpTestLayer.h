// tests/net/HttpTestLayer.h
// The layer above one HTTP request in the tests: reads the whole body and records how the request ended.
#pragma once

#include "comm/http/HttpRequest.h"
#include "comm/http/HttpResponseInfo.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"

#include <memory>
#include <string>
#include <vector>

namespace tirel::test {

// Owns its request. Ends with "closed" or "error CODE"; progress codes are kept in order.
class HttpTestLayer : public ProtocolLayer {
public:
    explicit HttpTestLayer(HttpRequest* request)
        : ProtocolLayer(MessageHandler::Global(), nullptr, nullptr),
          m_request(request)
    {
        request->SetUpperLayer(this);
        request->SetCallbacks(this, this);
    }
    ~HttpTestLayer() override
    {
        m_request->SetUpperLayer(nullptr);
        m_request->Stop();
        delete m_request;
    }

    HttpRequest* Request() const { return m_request; }
    const std::string& Body() const { return m_body; }
    const std::string& End() const { return m_end; }
    bool Ended() const { return !m_end.empty(); }
    int Ends() const { return m_ends; }
    const std::vector<int>& Codes() const { return m_codes; }
    bool Saw(int code) const
    {
        for (int c : m_codes)
            if (c == code)
                return true;
        return false;
    }
    int Status() const { return m_request->GetResponseInfo()->status; }

    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override
    {
        if (par1 != m_request->GetId())
            return;
        if (msg == MSG_COMM_DATA_READY) {
            ProcessReceivedData();
            return;
        }
        ProcessReceivedData();
        if (msg == MSG_COMM_CLOSED)
            m_end = "closed";
        else if (msg == MSG_COMM_ERROR)
            m_end = "error " + std::to_string(par2);
        else
            return;
        ++m_ends;
    }
    // Reads of at most readSize bytes, readsPerReport of them per report (0: until a read
    // gives nothing).
    int ProcessReceivedData() override
    {
        std::vector<char> buffer(readSize);
        for (int n = 0; readsPerReport == 0 || n < readsPerReport; ++n) {
            const size_t got = m_request->ReadData(buffer.data(), buffer.size());
            if (!got)
                break;
            m_body.append(buffer.data(), got);
        }
        return 0;
    }
    int ProcessReceivedDataFromOther() override { return ProcessReceivedData(); }
    void SetProgressInformation(int code, quintptr, quintptr) override { m_codes.push_back(code); }

    size_t readSize = 4096;
    int readsPerReport = 0;

private:
    HttpRequest* m_request;
    std::string m_body;
    std::string m_end;
    int m_ends = 0;
    std::vector<int> m_codes;
};

}  // namespace tirel::test

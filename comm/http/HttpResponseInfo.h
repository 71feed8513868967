// comm/http/HttpResponseInfo.h
// What is known of one HTTP response: its header and trailer fields, status, reason and length.
#pragma once

#include "comm/http/HttpHeaderList.h"

#include <cstdint>
#include <ctime>
#include <string>

// One per request, and one more in each connection for the time no request is current.
class HttpResponseInfo {
public:
    HttpResponseInfo();

    // Forgets the reason, status, length and flags (the field lists stay until parsed again).
    void Reset();

    HttpHeaderList headers;   // with the keyword table HttpHeaderNames
    HttpHeaderList trailers;  // with the keyword table HttpHeaderNames
    std::string reason;
    int status = 0;
    uint64_t contentLength = 0;
    time_t requestTime = 0;
    bool persistent = false;
    bool closeAfter = false;  // the connection closes after this response
    bool trailersReceived = false;
    bool lengthKnown = false;
};

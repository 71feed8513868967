// url/registry/HttpInformation.h
// The request and response attributes of an HTTP load that the URL record exposes.
#pragma once

#include "url/auth/AuthChallengeRecord.h"
#include "url/registry/Url.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

class MultipartSplitter;

// Kept by the load state of an http or https address. The HTTP loader fills the response
// fields; documents and forms set the request fields through the record.
struct HttpInformation {
    // Request.
    int method = 0;  // method index (low 3 bits)
    std::optional<std::string> body;
    bool bodyToSend = false;
    bool bodyHasHeaders = false;
    std::optional<std::string> requestContentType;
    uint32_t rangeStart = 0;
    bool conditional = false;  // ask with the stored copy's validators
    bool noCache = false;      // ask caches on the way to fetch again
    Url referrer;
    std::optional<std::string> proxyOverride;  // "host:port" of the proxy that serves this load
    int serverAuthState = 0;                   // 0 none, 1 challenged, 2 credentials sent
    int proxyAuthState = 0;
    // The identity and version code of the user agent that the request was made with.
    int userAgentId = 0;
    int userAgentVersion = 0;

    // Response.
    int status = 0;
    bool headerLoaded = false;  // MSG_HEADER_LOADED may go to the main receivers
    std::optional<std::string> statusText;
    std::optional<std::string> contentType;
    std::optional<std::string> lastModified;
    std::optional<std::string> refreshUrl;
    int refreshSeconds = -1;
    std::optional<std::string> suggestedFileName;  // from "Content-Disposition"
    std::optional<std::string> contentEncoding;    // "Content-Encoding": decoded as documents read
    time_t expiry = 0;                             // from max-age or Expires, 0 when none
    long age = 0;                                  // seconds, from "Age" and "Date"
    Url movedTo;
    int redirectCount = 0;  // redirects that led to this load
    // The moved-to address read from the cache index, made into movedTo once every entry
    // is read.
    std::optional<std::string> movedToName;
    std::optional<std::string> date;
    std::optional<std::string> etag;
    std::optional<std::string> location;  // of a 301, 302, 303 or 307, trimmed
    std::optional<std::string> contentLocation;
    bool multipart = false;
    // The splitter of a multipart body, owned by the load's HTTP handler (null without one).
    MultipartSplitter* splitter = nullptr;
    // The challenges of the last 401 or 407, until the authentication flow has taken them.
    std::unique_ptr<AuthChallengeRecord> challenges;
};

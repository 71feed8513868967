// comm/http/HttpResponseInfo.cpp
// What is known of one HTTP response: its header and trailer fields, status, reason and length.
#include "comm/http/HttpResponseInfo.h"

HttpResponseInfo::HttpResponseInfo()
{
    headers.SetKeywordTable(HttpHeaderNames, HTTP_HEADER_NAME_COUNT);
    trailers.SetKeywordTable(HttpHeaderNames, HTTP_HEADER_NAME_COUNT);
}

void HttpResponseInfo::Reset()
{
    reason.clear();
    status = 0;
    contentLength = 0;
    persistent = false;
    closeAfter = false;
    trailersReceived = false;
    lengthKnown = false;
}

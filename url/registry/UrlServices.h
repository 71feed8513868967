// url/registry/UrlServices.h
// What the URL registry needs of the socket layer, and the image kinds of the content types.
#pragma once

// The connections of the socket layer, for the connection limits.
class UrlConnectionCounts {
public:
    virtual ~UrlConnectionCounts() = default;
    virtual int OpenConnections() = 0;
    virtual int WaitingConnections() = 0;
};

// True for the six image kinds of the content-type numbering (GIF, JPEG, PNG and the rest).
inline bool IsImageContentType(int type)
{
    return type == 3 || type == 6 || type == 7 || type == 8 || type == 9 || type == 27;
}

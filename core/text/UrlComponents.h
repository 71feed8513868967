// core/text/UrlComponents.h
// Splits a URL text in place into scheme, user, password, host, port, path, params, query and fragment.
#pragma once

// What SplitUrlComponents found. Every pointer points into the split text; the lengths are
// those of the components that are not NUL-terminated in place.
struct UrlComponents {
    // Flags of SplitUrlComponents.
    enum : unsigned {
        Scheme = 0x1,
        User = 0x2,
        Password = 0x4,
        Host = 0x8,  // the host is always split out
        Port = 0x10,
        Path = 0x20,
        Params = 0x40,      // after ";"
        Query = 0x80,       // after "?"
        Fragment = 0x100,   // after "#"
        HostOnly = 0x8000,  // any flag from here up: the text is only a host part
    };

    char* scheme = nullptr;
    char* user = nullptr;
    char* password = nullptr;
    char* host = nullptr;
    char* path = nullptr;
    char* params = nullptr;
    char* query = nullptr;
    char* fragment = nullptr;
    int schemeLength = 0;
    int userLength = 0;
    int passwordLength = 0;
    int hostLength = 0;
    int port = 0;

    void Clear() { *this = UrlComponents(); }
};

// Splits the text (changed in place: the fragment, query and params asked for are cut off
// with NULs) into the components that the flags ask for. With Port, a missing or zero port
// becomes defaultPort.
void SplitUrlComponents(char* text, UrlComponents* components, unsigned flags, int defaultPort);

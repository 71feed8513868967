// url/names/UrlParts.h
// The parsed name of an address (scheme, server, port, path, user, password) and its printed forms.
#pragma once

#include <cstdint>

class ServerEntry;

// Printed forms of an address (UrlParts::GetName); any other value prints as URL_NAME_MASKED.
enum UrlNameMode : int {
    URL_NAME_FULL = 0,         // user, password and all: the name requests are made with
    URL_NAME_MASKED = 1,       // the password shown as "*****"
    URL_NAME_NO_PASSWORD = 2,  // only the user name
    URL_NAME_NO_USER = 3,      // no user information at all
    URL_NAME_DECODED = 4,      // %XX escapes decoded, the password shown as "*****"
};

// A small value embedded in every URL record. It is parsed once, right after construction.
class UrlParts {
public:
    UrlParts() = default;
    ~UrlParts();
    UrlParts(const UrlParts&) = delete;
    UrlParts& operator=(const UrlParts&) = delete;

    // Fills the parts from a full address text; a null text leaves them unchanged. The
    // host is lower-cased and its server entry found or made in the registry.
    void Parse(const char* text);

    // The printable name in a mode (UrlNameMode), with "#" and the anchor appended when
    // one is given. The text lies in a buffer shared by all parts and stays valid until
    // the next GetName or Parse: callers copy it.
    const char* GetName(int mode, const char* anchor) const;
    const char* Name(int mode, const char* anchor) const { return GetName(mode, anchor); }

    ServerEntry* GetServerName() const { return m_server; }
    // The path with its query; for unknown schemes and relative texts the whole text.
    const char* GetPath() const { return m_block ? m_block : ""; }
    // Null when none is stored.
    const char* GetUserName() const;
    const char* GetPassword() const;
    // 0 for a port above 65535 (see HasBadAddress).
    uint16_t GetPort() const { return m_port <= 0xFFFF ? static_cast<uint16_t>(m_port) : 0; }
    // True when the address names a port above 65535, or its host is a bracketed IPv6
    // literal: such an address is printed as written but never connected to.
    bool HasBadAddress() const;
    int GetType() const { return m_scheme & 0x3F; }

    // New texts (array new, owned by the caller) or null: the last path segment, and the
    // extension of the file name (the segment itself when it has no dot).
    char* GetFileName() const;
    char* GetExtension() const;

    // The low four bits belong to the owning record.
    uint8_t GetFlags() const { return m_flags; }
    void SetFlag(int bit, bool on);

private:
    void ForgetNameCache() const;

    ServerEntry* m_server = nullptr;
    char* m_block = nullptr;  // path, user and password, each NUL-terminated
    uint32_t m_port = 0;      // as read: a port out of range stays out of range, and is printed
    uint8_t m_scheme = 23;    // bits 0-5 type, bit 6 user stored, bit 7 password stored
    uint8_t m_flags = 0;
};

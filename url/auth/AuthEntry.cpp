// url/auth/AuthEntry.cpp
// Stored credentials of one server, port and realm, as the server entries file and find them.
#include "url/auth/AuthEntry.h"

namespace {
uint32_t g_lastAuthId = 0;
}

AuthEntry::AuthEntry(int type, uint16_t port, const char* realm, int kind, const char* userName)
    : m_id(++g_lastAuthId),
      m_type(type),
      m_port(port),
      m_kind(kind & 0xFF),
      m_hasRealm(realm != nullptr),
      m_realm(realm ? realm : ""),
      m_userName(userName ? userName : "")
{
}

AuthEntry::~AuthEntry() = default;

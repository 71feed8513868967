// url/registry/UrlRecordAttributes.cpp
// The accessors of a URL record: names and parts, load-state, HTTP and mail attributes.
#include "url/registry/UrlRecord.h"

#include "url/stores/CacheStore.h"
#include "url/registry/HttpInformation.h"
#include "url/registry/MailInformation.h"
#include "url/registry/ServerEntry.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRegistry.h"
#include "url/names/UrlScheme.h"

#include <cstdio>
#include <cstring>

namespace {

// Reads and sets a record's attributes by passing each call to the parsed parts, the load state,
// or the HTTP and mail blocks the state holds. The HTTP response getters and most load-state
// getters look at the last record of the redirect chain, and give a fixed answer when it has no
// state. Setters for the coming request, such as method, body and cookies, start at this record
// and make the state if needed. Mail accessors stay on this record. Texts handed out from the
// blocks point into them, so they die when the field is set again or the state goes.
const char* Text(const std::optional<std::string>& text)
{
    return text ? text->c_str() : nullptr;
}

// Null clears the field, while an empty text is stored as a value, so Text later answers null for
// the first and "" for the second.
void Store(std::optional<std::string>& field, const char* text)
{
    if (text)
        field = text;
    else
        field.reset();
}

// Types not listed get no server name from GetServerPortName, even if a server was parsed.
bool HasServerPortName(int type)
{
    switch (type) {
    case URL_HTTP:
    case URL_GOPHER:
    case URL_WAIS:
    case URL_NEWS:
    case URL_TELNET:
    case URL_MAILTO:
    case URL_NEWSPOST:
    case URL_HTTPS:
    case URL_SNEWS:
    case URL_SNEWSPOST:
    case URL_TN3270:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Names and parts.

const char* UrlRecord::GetName(bool follow, int mode)
{
    return FollowMovedTo(follow)->m_parts.GetName(mode, nullptr);
}

bool UrlRecord::GetServerPortName(char* buffer, int size, bool withPort) const
{
    const ServerEntry* server = m_parts.GetServerName();
    // On false the buffer is left untouched, so the caller must not read it.
    if (!buffer || size < 1 || !HasServerPortName(GetType()) || !server || !*server->Name())
        return false;
    // Port 0 counts as no port. A short buffer cuts the text and still answers true: "host:80" in
    // 6 bytes becomes "host:".
    if (withPort && GetPort())
        std::snprintf(buffer, static_cast<size_t>(size), "%s:%u", server->Name(), static_cast<unsigned>(GetPort()));
    else
        std::snprintf(buffer, static_cast<size_t>(size), "%s", server->Name());
    return true;
}

char* UrlRecord::GetSuggestedFileName(bool follow)
{
    UrlRecord* record = FollowMovedTo(follow);
    // A name from the load state goes before the one derived from the address.
    if (record->m_loadState)
        if (char* name = record->m_loadState->GetSuggestedFileName())
            return name;
    return record->m_parts.GetFileName();
}

// The result may be null; otherwise it is an array the caller frees with delete[], as
// GuessContentType does.
char* UrlRecord::GetFileExtension(bool follow)
{
    UrlRecord* record = FollowMovedTo(follow);
    if (record->m_loadState)
        if (char* extension = record->m_loadState->GetFileExtension())
            return extension;
    return record->m_parts.GetExtension();
}

// Load-state attributes.

const char* UrlRecord::GetMimeType()
{
    UrlRecord* record = FollowMovedTo(true);
    return record->m_loadState ? record->m_loadState->GetMimeType() : nullptr;
}

void UrlRecord::SetMimeType(const char* value)
{
    UrlRecord* record = FollowMovedTo(true);
    // Makes the state on the chain's last record if it has none, whereas SetCharset drops the
    // value in that case.
    if (record->EnsureLoadState())
        record->m_loadState->SetMimeType(value);
}

const char* UrlRecord::GetCharset()
{
    UrlRecord* record = FollowMovedTo(true);
    return record->m_loadState ? record->m_loadState->GetCharset() : nullptr;
}

void UrlRecord::SetCharset(const char* text)
{
    UrlRecord* record = FollowMovedTo(true);
    if (record->m_loadState)
        record->m_loadState->SetCharset(text);
}

uint32_t UrlRecord::GetContentLength()
{
    UrlRecord* record = FollowMovedTo(true);
    return record->m_loadState ? record->m_loadState->GetExpectedLength() : 0;
}

time_t UrlRecord::GetLoadTime()
{
    UrlRecord* record = FollowMovedTo(true);
    return record->m_loadState ? record->m_loadState->GetLoadTime() : 0;
}

time_t UrlRecord::GetLastModified()
{
    UrlRecord* record = FollowMovedTo(true);
    return record->m_loadState ? record->m_loadState->GetLastModified() : 0;
}

int UrlRecord::GetSecurityLevel()
{
    UrlRecord* record = FollowMovedTo(true);
    // Without a load state the level is 10, not 0, so 0 cannot be read as "nothing loaded".
    return record->m_loadState ? record->m_loadState->GetSecurityLevel() : 10;
}

const char* UrlRecord::GetSecurityText()
{
    UrlRecord* record = FollowMovedTo(true);
    return record->m_loadState ? record->m_loadState->GetSecurityText() : nullptr;
}

const char* UrlRecord::GetErrorText()
{
    UrlRecord* record = FollowMovedTo(true);
    return record->m_loadState ? record->m_loadState->GetErrorText() : nullptr;
}

void UrlRecord::SetErrorText(const char* text)
{
    if (GetType() == URL_NEWS || GetType() == URL_NEWSPOST) {
        // News records never load, so their state exists only to carry the text.
        if (!text) {
            // This may delete the record itself, so nothing of it is touched afterwards.
            DeleteLoadState();
            return;
        }
        // Made directly, because EnsureLoadState refuses the news types.
        if (!m_loadState)
            m_loadState = new UrlLoadState(this);
        m_loadState->SetErrorText(text);
        return;
    }
    if (text) {
        if (EnsureLoadState())
            m_loadState->SetErrorText(text);
    } else if (m_loadState) {
        // Clearing needs no new state: without one there is no text to clear.
        m_loadState->SetErrorText(nullptr);
    }
}

bool UrlRecord::UserAgentUnchanged()
{
    UrlRecord* record = FollowMovedTo(true);
    // Without a load state there is nothing to compare, which counts as unchanged.
    return !record->m_loadState || record->m_loadState->UserAgentUnchanged();
}

void UrlRecord::SetRefuseCookies(bool flag)
{
    if (EnsureLoadState())
        m_loadState->SetRefuseCookies(flag);
}

void UrlRecord::SetCrossSite(bool flag)
{
    if (EnsureLoadState())
        m_loadState->SetCrossSite(flag);
}

void UrlRecord::SetKeepCurrentStore(bool flag)
{
    if (m_loadState)
        m_loadState->SetKeepCurrentStore(flag);
}

// HTTP request and response attributes.

HttpInformation* UrlRecord::EnsureHttpInfo()
{
    // Can be null even when the load state exists, so each setter tests it.
    return EnsureLoadState() ? m_loadState->GetHttpInfo() : nullptr;
}

HttpInformation* UrlRecord::FollowedHttpInfo(bool follow)
{
    UrlRecord* record = FollowMovedTo(follow);
    // Reading makes neither a load state nor an HTTP block, so a query leaves the record as it
    // was.
    return record->m_loadState ? record->m_loadState->FindHttpInfo() : nullptr;
}

void UrlRecord::SetHttpMethod(int index)
{
    // Only the low three bits are kept: 9 is stored as 1.
    if (HttpInformation* info = EnsureHttpInfo())
        info->method = index & 7;
}

void UrlRecord::SetHttpData(const char* body, bool toSend, bool embeddedHeaders)
{
    if (HttpInformation* info = EnsureHttpInfo()) {
        // A null body clears the text, but both flags are still set as given.
        Store(info->body, body);
        info->bodyToSend = toSend;
        info->bodyHasHeaders = embeddedHeaders;
    }
}

void UrlRecord::SetRequestContentType(const char* text)
{
    if (HttpInformation* info = EnsureHttpInfo())
        Store(info->requestContentType, text);
}

void UrlRecord::SetRangeStart(uint32_t value)
{
    // The records the load moved to get the same value; a redirect loop ends the walk.
    UrlRecord* record = this;
    for (int step = 0; step < kMaxMovedSteps; ++step) {
        // Tested before EnsureHttpInfo, so a chain that leaves HTTP makes no load state on the
        // foreign record.
        if (record->GetType() != URL_HTTP && record->GetType() != URL_HTTPS)
            return;
        HttpInformation* info = record->EnsureHttpInfo();
        if (!info)
            return;
        // Written at each hop, which is why FollowMovedTo is not used: for A to B to C all three
        // get the value. At most 20 records are reached, this one included.
        info->rangeStart = value;
        const Url* moved = record->GetMovedToUrl(false);
        UrlRecord* next = moved ? moved->GetRep() : nullptr;
        if (!next || IsEmptyRecord(next) || next == record || next == this)
            return;
        record = next;
    }
}

int UrlRecord::GetHttpStatus()
{
    const HttpInformation* info = FollowedHttpInfo(true);
    return info ? info->status : 0;
}

bool UrlRecord::IsRedirect()
{
    const HttpInformation* info = FollowedHttpInfo(true);
    if (!info)
        return false;
    // Judges the last record of the chain: a 302 already followed to a page with status 200
    // answers false. So does 304, which names no new address.
    return info->status == 301 || info->status == 302 || info->status == 303 || info->status == 307;
}

const char* UrlRecord::GetRefreshUrlName()
{
    const HttpInformation* info = FollowedHttpInfo(true);
    return info ? Text(info->refreshUrl) : nullptr;
}

int UrlRecord::GetRefreshInterval()
{
    const HttpInformation* info = FollowedHttpInfo(true);
    // The -1 leaves 0 free to mean a refresh without delay.
    return info ? info->refreshSeconds : -1;
}

const char* UrlRecord::GetStatusText()
{
    const HttpInformation* info = FollowedHttpInfo(true);
    return info ? Text(info->statusText) : nullptr;
}

// Mail attributes.

namespace {

using MailText = std::optional<std::string> MailInformation::*;

// Stores a text of the mail block, made on first use (mailto records only).
void SetMailText(UrlRecord* record, MailText field, const char* text)
{
    // The type is tested first, so a mail setter called on another kind of record makes no load
    // state.
    if (record->GetType() != URL_MAILTO || !record->EnsureLoadState())
        return;
    if (MailInformation* mail = record->GetLoadState()->GetMailInfo())
        Store(mail->*field, text);
}

// A text of the mail block, or null without one.
const char* GetMailText(const UrlRecord* record, MailText field)
{
    // No type test is needed: a record without a mail block simply answers null. Redirects are not
    // followed.
    const MailInformation* mail = record->GetLoadState() ? record->GetLoadState()->FindMailInfo() : nullptr;
    return mail ? Text(mail->*field) : nullptr;
}

}  // namespace

void UrlRecord::SetMailTo(const char* text)
{
    // The member pointer picks the field, so the mail setters share one set of checks.
    SetMailText(this, &MailInformation::to, text);
}
void UrlRecord::SetMailFrom(const char* text)
{
    SetMailText(this, &MailInformation::from, text);
}
void UrlRecord::SetMailSubject(const char* text)
{
    SetMailText(this, &MailInformation::subject, text);
}
void UrlRecord::SetMailBody(const char* text)
{
    SetMailText(this, &MailInformation::body, text);
}
void UrlRecord::SetMailCc(const char* text)
{
    SetMailText(this, &MailInformation::cc, text);
}
// The class has no getter for this text, nor for the extra one below.
void UrlRecord::SetMailBcc(const char* text)
{
    SetMailText(this, &MailInformation::bcc, text);
}
void UrlRecord::SetMailExtra(const char* text)
{
    SetMailText(this, &MailInformation::extra, text);
}

const char* UrlRecord::GetMailTo()
{
    return GetMailText(this, &MailInformation::to);
}
const char* UrlRecord::GetMailFrom()
{
    return GetMailText(this, &MailInformation::from);
}
const char* UrlRecord::GetMailSubject()
{
    return GetMailText(this, &MailInformation::subject);
}
const char* UrlRecord::GetMailBody()
{
    return GetMailText(this, &MailInformation::body);
}
const char* UrlRecord::GetMailCc()
{
    // Null means never set or cleared; a text set as empty comes back as "".
    return GetMailText(this, &MailInformation::cc);
}

// url/auth/DigestAuthEntry.cpp
// Digest credentials (RFC 2617, MD5 and MD5-sess, qop "auth"): the nonce state and H(A1).
#include "url/auth/DigestAuthEntry.h"

#include "url/auth/AuthChallenge.h"
#include "url/auth/AuthCredentials.h"
#include "url/auth/AuthDigest.h"
#include "url/auth/AuthRequest.h"
#include "url/auth/DigestVerification.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A quoted-string of the header: quotes and backslashes escaped.
std::string Quoted(std::string_view text)
{
    // The text a"b becomes "a\"b", with the outer quotes included, so a quote inside a name cannot
    // end the field early.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

bool HasLineBreak(std::string_view text)
{
    // NUL counts as a break too: the nonce and opaque are std::string and can hold one.
    return text.find_first_of("\r\n", 0) != std::string_view::npos || text.find('\0') != std::string_view::npos;
}

std::string CountText(uint32_t count)
{
    // Eight digits and the NUL: a 32-bit count never needs more. Count 10 gives "0000000a".
    char text[9];
    std::snprintf(text, sizeof text, "%08x", count);
    return text;
}

SecretText Md5Hex(std::initializer_list<std::string_view> pieces)
{
    // The pieces are hashed one after another with nothing between them, so callers pass each ":"
    // themselves. The result is a SecretText because H(A1) can stand in for the password.
    AuthDigest digest;
    for (std::string_view piece : pieces)
        digest.UpdateString(piece);
    return digest.HexDigest();
}

bool QopListHasAuth(const std::string& list)
{
    size_t start = 0;
    // Items are compared whole, so "auth-int" does not count as "auth", while "auth-int, auth"
    // matches on its second item. After the last item start becomes size + 1, which ends the loop;
    // an empty item is skipped.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos)
            comma = list.size();
        std::string item = list.substr(start, comma - start);
        const size_t first = item.find_first_not_of(" \t");
        const size_t last = item.find_last_not_of(" \t");
        if (first != std::string::npos && EqualsNoCase(item.substr(first, last - first + 1), "auth"))
            return true;
        start = comma + 1;
    }
    return false;
}

}  // namespace

// The state is still New when ParseChallenge runs, so even a first challenge marked stale gets the
// full setup. The password must be stored before that call, since H(A1) is computed from it.
DigestAuthEntry::DigestAuthEntry(const AuthChallenge& challenge, int kind, int type, uint16_t port, const char* realm,
                                 const char* userName, const char* password)
    : AuthEntry(type, port, realm, kind, userName),
      m_password(password ? password : "")
{
    if (!password)
        m_password.Clear();
    ParseChallenge(challenge);
}

DigestAuthEntry::~DigestAuthEntry() = default;

void DigestAuthEntry::ParseChallenge(const AuthChallenge& challenge)
{
    if (!InitCryptoLibrary()) {
        m_state = Unusable;
        return;
    }
    const std::optional<std::string> staleText = challenge.Get("stale");
    // Stale means the credentials were right and only the nonce ran out. That is believed only
    // when there is a usable setup to keep; a New or Unusable entry starts over.
    const bool stale = staleText && EqualsNoCase(*staleText, "true") && m_state == Ready;
    // A stale challenge keeps the algorithm, the opaque value, the qop choice and H(A1) of the
    // earlier one.
    if (!stale) {
        m_opaque.clear();
        m_hasOpaque = false;
        m_ha1.Clear();
        m_qop = false;
        const std::optional<std::string> algorithm = challenge.Get("algorithm");
        if (!algorithm || EqualsNoCase(*algorithm, "MD5")) {
            m_algorithm = MD5;
        } else if (EqualsNoCase(*algorithm, "MD5-SESS")) {
            m_algorithm = MD5Sess;
        } else {
            m_state = Unusable;
            return;
        }
        if (const std::optional<std::string> opaque = challenge.Get("opaque")) {
            m_opaque = *opaque;
            m_hasOpaque = true;
        }
        const std::optional<std::string> qop = challenge.Get("qop");
        // Without "auth" in the list the entry falls back to the older response form, which has no
        // count and no client nonce.
        m_qop = qop && !qop->empty() && QopListHasAuth(*qop);
    }
    // Every new nonce starts its own count (the first request sends 00000001).
    m_nonce = challenge.Get("nonce").value_or("");
    m_nonceCount = 0;

    if (m_qop) {
        uint8_t random[32];
        // Without random bytes the entry is given up rather than sent out with a guessable client
        // nonce.
        if (!GetRandomBytes(random, sizeof random)) {
            m_state = Unusable;
            return;
        }
        // 32 bytes make 11 base64 groups of 4 characters, 44 in all, and one more place holds the
        // NUL.
        char encoded[kClientNonceLength + 1];
        Base64Encode(random, sizeof random, encoded);
        m_clientNonce = encoded;
        WipeBytes(random, sizeof random);
    } else {
        m_clientNonce.clear();
    }
    // The session key of MD5-sess is computed once, from the first nonce and client nonce.
    if (stale && m_algorithm == MD5Sess && m_ha1.IsSet()) {
        m_state = Ready;
        return;
    }
    // This has to follow the nonce and client nonce above, because MD5-sess hashes both into
    // H(A1).
    ComputeHa1();
    m_state = Ready;
}

// Hashes user:realm:password. For MD5-sess that hex result is hashed again with the nonce and
// client nonce, so the outcome is tied to the values current at this call.
void DigestAuthEntry::ComputeHa1()
{
    const char* realm = GetRealm() ? GetRealm() : "";
    m_ha1 = Md5Hex({GetUserName(), ":", realm, ":", m_password.View()});
    if (m_algorithm == MD5Sess)
        m_ha1 = Md5Hex({m_ha1.View(), ":", m_nonce, ":", m_clientNonce});
}

void DigestAuthEntry::SetClientNonce(const char* clientNonce)
{
    // Null becomes an empty client nonce, which GetAuthorization leaves out of the header. Plain
    // MD5 needs no new H(A1), as only the response hash uses the client nonce. The next challenge
    // replaces the value set here.
    m_clientNonce = clientNonce ? clientNonce : "";
    if (m_algorithm == MD5Sess && m_state == Ready)
        ComputeHa1();
}

// Runs all refusals first, so a request that gets no value uses up no nonce count. Then it hashes
// the method and URI, combines that with H(A1) and the nonce, records the inputs in the request's
// block for CheckAuthenticationInfo, and writes the header text.
SecretText DigestAuthEntry::GetAuthorization(const AuthRequest& request)
{
    if (m_state != Ready)
        return SecretText();
    // Credentials above the limit of every credentials text send nothing.
    if (std::strlen(GetUserName()) + m_password.Size() + 1 > kMaxCredentialsLength)
        return SecretText();
    // A proxy asked to open a tunnel sees only the CONNECT request, so its hash covers "CONNECT"
    // and host:port, such as b.c:443, instead of the inner method and path.
    const bool proxy = IsProxy();
    const bool connect = proxy && request.tunnel;
    const std::string method = connect ? "CONNECT" : (request.method ? request.method : "GET");
    std::string uri;
    if (connect)
        uri = std::string(request.host ? request.host : "") + ":" + std::to_string(request.port);
    else
        uri = request.path && *request.path ? request.path : "/";
    const char* realm = GetRealm() ? GetRealm() : "";
    // A line break in a name would end the header line: such credentials send nothing.
    if (HasLineBreak(GetUserName()) || HasLineBreak(realm) || HasLineBreak(uri) || HasLineBreak(m_nonce) ||
        HasLineBreak(m_opaque))
        return SecretText();

    const bool qop = m_qop;
    std::string count;
    // Raised before use: a fresh nonce has count 0, so its first request sends 00000001 and the
    // next 00000002. Without qop the count stays as it is.
    if (qop)
        count = CountText(++m_nonceCount);
    const SecretText ha2 = Md5Hex({method, ":", uri});
    // The count and client nonce hashed here must be the same texts as the nc and cnonce written
    // below, or the server computes another response.
    const SecretText response = qop
        ? Md5Hex({m_ha1.View(), ":", m_nonce, ":", count, ":", m_clientNonce, ":", "auth", ":", ha2.View()})
        : Md5Hex({m_ha1.View(), ":", m_nonce, ":", ha2.View()});

    // The block gets copies, because this entry may take another nonce or raise its count before
    // the answer to this request arrives.
    if (DigestVerification* block = proxy ? request.proxyBlock : request.serverBlock) {
        block->Clear();
        block->filled = true;
        block->ha1 = m_ha1;
        block->nonce.Assign(m_nonce);
        block->clientNonce.Assign(m_clientNonce);
        block->nonceCount = m_nonceCount;
        block->qop = qop;
        block->uri = uri;
    }

    std::string text = "Digest username=" + Quoted(GetUserName()) + ", realm=" + Quoted(realm) +
        ", uri=" + Quoted(uri) + ", algorithm=" + (m_algorithm == MD5Sess ? "MD5-SESS" : "MD5") +
        ", nonce=" + Quoted(m_nonce) + ", ";
    if (qop && !m_clientNonce.empty())
        text += "cnonce=" + Quoted(m_clientNonce) + ", ";
    if (m_hasOpaque)
        text += "opaque=" + Quoted(m_opaque) + ", ";
    // The qop and nc values go out unquoted, unlike the other fields.
    if (qop)
        text += "qop=auth, nc=" + count + ", ";
    // The response goes last, straight into the SecretText, so it never enters the plain string.
    SecretText authorization = SecretText::Concat({text, "response=\"", response.View(), "\""});
    WipeBytes(text.data(), text.size());
    return authorization;
}

// Recomputes the server's proof from what the request's block recorded, not from the entry's
// present nonce and count. The result starts as accepted, and each failed check turns it to 0.
int DigestAuthEntry::CheckAuthenticationInfo(const AuthRequest& request, const char* parameters)
{
    AuthChallenge info;
    const bool parsed = info.ParseParameters(parameters ? parameters : "");
    int result = 1;
    const DigestVerification* block = IsProxy() ? request.proxyBlock : request.serverBlock;
    const std::optional<std::string> rspauth = info.Get("rspauth");
    if (!parsed) {
        result = 0;
    } else if (rspauth) {
        const std::optional<std::string> qop = info.Get("qop");
        const std::optional<std::string> cnonce = info.Get("cnonce");
        std::optional<std::string> nc = info.Get("nc");
        if (!nc)
            nc = info.Get("nonce-count");
        // Every field must agree with what was sent. A missing cnonce passes only if none was
        // sent, and qop and nc must come together. The nc is read as hexadecimal, so "0000000a"
        // matches count 10; the first-digit check rejects the sign or space that strtoul would
        // accept.
        if (!block || !block->filled)
            result = 0;
        else if (qop && !EqualsNoCase(*qop, "auth"))
            result = 0;
        else if (cnonce ? !(block->clientNonce == *cnonce) : !block->clientNonce.Empty())
            result = 0;
        else if ((qop && !nc) ||
                 (nc &&
                  (nc->empty() || !std::isxdigit(static_cast<unsigned char>((*nc)[0])) || !qop ||
                   std::strtoul(nc->c_str(), nullptr, 16) != block->nonceCount)))
            result = 0;
        if (result) {
            // The server's proof hashes an empty method before the colon, which makes it differ
            // from the response the client sent for the same URI.
            const SecretText ha2 = Md5Hex({":", block->uri});
            // The qop text is hashed exactly as the server wrote it, although its case was ignored
            // in the check above.
            const SecretText expected = qop
                ? Md5Hex({block->ha1.View(), ":", block->nonce.View(), ":", CountText(block->nonceCount), ":",
                          block->clientNonce.View(), ":", *qop, ":", ha2.View()})
                : Md5Hex({block->ha1.View(), ":", block->nonce.View(), ":", ha2.View()});
            result = EqualsNoCase(expected.View(), *rspauth) ? 1 : 0;
        }
    }
    // The verdict is already fixed, so a new nonce taken here affects later requests only.
    TakeAuthenticationInfo(parameters);
    return result;
}

void DigestAuthEntry::TakeAuthenticationInfo(const char* parameters)
{
    AuthChallenge info;
    // Parameters that cannot be parsed leave the nonce and its count untouched.
    if (!info.ParseParameters(parameters ? parameters : ""))
        return;
    if (const std::optional<std::string> next = info.Get("nextnonce")) {
        m_nonce = *next;
        // The count belongs to one nonce, so the next request with qop sends 00000001 again. H(A1)
        // is not recomputed, not even for MD5-sess.
        m_nonceCount = 0;
    }
}

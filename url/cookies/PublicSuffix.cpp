// url/cookies/PublicSuffix.cpp
// Whether a domain is a public suffix, by the public suffix list that libpsl carries.
#include "url/cookies/PublicSuffix.h"

#include "url/names/AsciiCase.h"

#include <libpsl.h>

#include <cctype>
#include <string>

namespace {

// The newest list on the system, or the one built into the library; loaded once.
const psl_ctx_t* SuffixList()
{
    static const psl_ctx_t* list = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return list;
}

}  // namespace

bool IsPublicSuffix(const char* domain)
{
    if (!domain || !*domain)
        return true;
    const std::string lower = AsciiLower(domain);
    const psl_ctx_t* list = SuffixList();
    if (!list)
        return lower.find('.') == std::string::npos;  // without a list only top-level labels
    return psl_is_public_suffix(list, lower.c_str()) != 0;
}

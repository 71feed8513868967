// layout/engine/CounterList.cpp
// The CSS counters one layout level holds: names with their values.
#include "layout/engine/CounterList.h"

#include "doc/css/CssDecl.h"
#include "doc/css/CssTokenizer.h"

CounterList::CounterList(const CssDecl* decl) : m_counters(ReadDeclaration(decl, 0))
{
}

int32_t CounterList::Update(const std::string& name, int32_t value, bool add)
{
    // Names compare with case, and the first match is the one changed.
    for (auto& [counterName, counterValue] : m_counters) {
        if (counterName == name) {
            // Added as unsigned, because signed overflow would be undefined.
            counterValue =
                add ? static_cast<int32_t>(static_cast<uint32_t>(counterValue) + static_cast<uint32_t>(value)) : value;
            return counterValue;
        }
    }
    return kNoCounter;
}

void CounterList::Append(const std::string& name, int32_t value)
{
    // There is no check for a name already present: a second entry of the same name stays behind
    // the first, which Update and Get find.
    m_counters.emplace_back(name, value);
}

int32_t CounterList::Get(const std::string& name) const
{
    for (const auto& [counterName, counterValue] : m_counters) {
        if (counterName == name)
            return counterValue;
    }
    return kNoCounter;
}

std::vector<std::pair<std::string, int32_t>> CounterList::ReadDeclaration(const CssDecl* decl, int32_t fallback)
{
    std::vector<std::pair<std::string, int32_t>> names;
    // A null declaration, or one that holds no array, gives an empty list.
    if (!decl || decl->GetDeclType() != CSS_DECL_GEN_ARRAY)
        return names;
    const CssValueEntry* entries = decl->GetGenArray();
    const int count = decl->GetArrayLength();
    for (int i = 0; entries && i < count; ++i) {
        if (entries[i].code != CSS_TOKEN_STRING || !entries[i].Text())
            continue;
        const char* name = entries[i].Text();
        int32_t value = fallback;
        // "a 3 b" gives a with 3 and b with the fallback. The number is stepped over, so the next
        // round starts behind it.
        if (i + 1 < count && entries[i + 1].code == CSS_NUMBER_INTEGER) {
            value = static_cast<int32_t>(static_cast<intptr_t>(entries[i + 1].value));
            ++i;
        }
        names.emplace_back(name, value);
    }
    return names;
}

// layout/engine/CounterList.h
// The CSS counters one layout level holds: names with their values.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CssDecl;

// Made from a counter-reset declaration (each name with the number after it, or 0). Names are
// copied: a sheet that changes during layout must not leave a level pointing into it.
class CounterList {
public:
    static constexpr int32_t kNoCounter = INT32_MIN;

    explicit CounterList(const CssDecl* decl);

    // Sets the value (adds it with add, wrapping like the 32-bit counter it is) and answers
    // the new one; kNoCounter when the name is not in the list.
    int32_t Update(const std::string& name, int32_t value, bool add);
    void Append(const std::string& name, int32_t value);
    // The value, or kNoCounter.
    int32_t Get(const std::string& name) const;

    // The names of a counter declaration with their numbers (fallback where none follows).
    static std::vector<std::pair<std::string, int32_t>> ReadDeclaration(const CssDecl* decl, int32_t fallback);

private:
    std::vector<std::pair<std::string, int32_t>> m_counters;
};

// ssl/store/BuiltInAuthorities.h
// The root certificates built into the program, installed into a manager's authority list.
#pragma once

#include <cstddef>
#include <cstdint>

class SecurityManager;

// One built-in root: its DER (null when the program carries no bytes for it), the trust flags
// it starts with, whether it replaces a stored certificate of the same subject and key, its
// display name (null: made from the subject) and the store version from which it is present.
struct BuiltInAuthorityRow {
    const uint8_t* der;
    uint32_t length;
    uint16_t warn;
    uint16_t deny;
    bool replace;
    const char* name;
    uint32_t version;
};

// The program's table: thirteen rows, none with bytes, so every row is skipped.
const BuiltInAuthorityRow* BuiltInAuthorityTable(size_t& count);

// The built-in roots added to the table after the store version given (0 for all of them) that
// the authority list does not hold yet; the number of new entries.
int InstallBuiltInCAs(SecurityManager& manager, uint32_t afterVersion);
// The same over another table (the tests' generated roots).
int InstallBuiltInCAs(SecurityManager& manager, uint32_t afterVersion, const BuiltInAuthorityRow* rows, size_t count);

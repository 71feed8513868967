// ssl/store/BuiltInAuthorities.h
// The root certificates built into the program, installed into a manager's authority list.
#pragma once

#include <cstdint>

class SecurityManager;

// The built-in roots added to the table after the store version given (0 for all of them) that
// the authority list does not hold yet; the number installed. The table is empty so far.
int InstallBuiltInCAs(SecurityManager& manager, uint32_t afterVersion);

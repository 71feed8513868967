// ssl/store/BuiltInAuthorities.cpp
// Installing the built-in root certificates (none are built in yet).
#include "ssl/store/BuiltInAuthorities.h"

#include "ssl/store/SecurityManager.h"

int InstallBuiltInCAs(SecurityManager&, uint32_t)
{
    return 0;
}

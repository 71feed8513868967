// doc/document/ScriptLanguage.cpp
// Which SCRIPT elements run: the language version their LANGUAGE attribute asks for.
#include "doc/document/ScriptLanguage.h"

#include <cstring>
#include <strings.h>

// Tries exact and prefix matches in a fixed order, and the first hit decides. Plain "javascript"
// is settled before the prefix test, so only longer values reach the search for a version number.
int ScriptLanguageVersion(const char* language, int userAgentId)
{
    if (!language || strncasecmp(language, "livescript", 10) == 0)
        return 0;
    if (userAgentId == 3 && strcasecmp(language, "jscript") == 0)
        return 0;
    if (strcasecmp(language, "javascript") == 0)
        return 0;
    if (strcasecmp(language, "ecmascript") == 0)
        return 6;
    if (strncasecmp(language, "javascript", 10) == 0) {
        static const char* const versions[] = {"1.0", "1.1", "1.2", "1.3"};
        // The index doubles as the result: "JavaScript1.2" stops at v = 2, while "javascript1.5"
        // matches no entry and ends at -1.
        for (int v = 0; v < 4; ++v) {
            if (std::strstr(language, versions[v]))
                return v;
        }
    }
    return -1;
}

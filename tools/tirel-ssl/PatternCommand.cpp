// tools/tirel-ssl/PatternCommand.cpp
// The pattern command: compiles a server-name pattern and matches subjects against it.
#include "ToolText.h"

#include "ssl/names/NamePattern.h"

#include <cstdio>

namespace ssltool {

// `pattern PATTERN SUBJECT...`: one line per subject, `match "S"` or `nomatch "S"`, or
// `error LEVEL DESC` for a match that gave up; a pattern that does not compile prints its
// error alone. Every subject is matched by a freshly compiled pattern, as a connection does.
int PatternCommand(const std::vector<std::string>& args)
{
    if (args.empty())
        Fail("pattern wants a pattern and subjects");
    {
        NamePattern probe(true);
        probe.Compile(args[0].c_str(), false);
        if (probe.Status().IsRaised()) {
            std::printf("error %u %u\n", probe.Status().Alert().level, probe.Status().Alert().description);
            return 1;
        }
    }
    for (size_t i = 1; i < args.size(); ++i) {
        NamePattern pattern(true);
        pattern.Compile(args[0].c_str(), false);
        bool matched = false;
        pattern.Match(args[i], 0, matched);
        if (pattern.Status().IsRaised())
            std::printf("error %u %u\n", pattern.Status().Alert().level, pattern.Status().Alert().description);
        else
            std::printf("%s %s\n", matched ? "match" : "nomatch", Quoted(args[i]).c_str());
    }
    return 0;
}

}  // namespace ssltool

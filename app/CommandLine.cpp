// app/CommandLine.cpp
// The start options and the command-line switches that change them.
#include "app/CommandLine.h"

#include <charconv>

namespace {

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::optional<int> CommandLine::ParseInteger(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return std::nullopt;
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

void CommandLine::ApplyGeometry(std::string_view fields, StartOptions& options)
{
    int* targets[4] = {&options.x, &options.y, &options.width, &options.height};
    for (int index = 0; index < 4; ++index) {
        const size_t comma = fields.find(',');
        const int value = ParseInteger(fields.substr(0, comma)).value_or(0);
        // A window cannot be narrower or lower than one pixel: such a size keeps the old one.
        if (index < 2 || value >= 1)
            *targets[index] = value;
        if (comma == std::string_view::npos)
            break;
        fields.remove_prefix(comma + 1);
    }
}

void CommandLine::Apply(int argc, const char* const* argv, StartOptions& options)
{
    for (int i = 0; i < argc; ++i) {
        if (!argv[i])
            continue;
        const std::string_view argument(argv[i]);
        if (StartsWith(argument, "-geom="))
            ApplyGeometry(argument.substr(6), options);
        else if (argument == "-bare")
            options.bare = true;
        else if (StartsWith(argument, "-page="))
            options.startPage = std::string(argument.substr(6));
        // "-sdi" is accepted and does nothing, like every argument not named above.
    }
}

// tools/tirel-url/main.cpp
// Resolves, prints, completes and takes apart addresses through the real URL registry.
#include "url/ServerEntry.h"
#include "url/Url.h"
#include "url/UrlRecord.h"
#include "url/UrlRegistry.h"
#include "url/UrlScheme.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::fputs("usage: tirel-url resolve BASE REL...\n"
               "       tirel-url print MODE URL      (MODE 0 to 4)\n"
               "       tirel-url complete TEXT\n"
               "       tirel-url parts URL\n",
               stderr);
    return 2;
}

int Resolve(UrlRegistry& registry, int argc, char** argv)
{
    if (argc < 4)
        return Usage();
    const Url base = registry.GetUrl(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const Url url = registry.GetResolvedUrl(&base, argv[i], false);
        std::printf("%s\n", url.GetNameWithAnchor(URL_NAME_FULL));
    }
    return 0;
}

int Print(UrlRegistry& registry, int argc, char** argv)
{
    if (argc != 4)
        return Usage();
    char* end = nullptr;
    const long mode = std::strtol(argv[2], &end, 10);
    if (!*argv[2] || *end || mode < 0 || mode > 4) {
        std::fprintf(stderr, "tirel-url: mode must be 0 to 4, not \"%s\"\n", argv[2]);
        return 2;
    }
    const Url url = registry.GetUrl(argv[3]);
    std::printf("%s\n", url.GetNameWithAnchor(static_cast<int>(mode)));
    return 0;
}

int Complete(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    std::vector<char> out(std::strlen(argv[2]) + 256);
    if (!UrlRegistry::CompleteAddress(argv[2], out.data(), static_cast<int>(out.size()), nullptr)) {
        std::fputs("tirel-url: the text cannot be completed\n", stderr);
        return 1;
    }
    std::printf("%s\n", out.data());
    return 0;
}

int Parts(UrlRegistry& registry, int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    const Url url = registry.GetUrl(argv[2]);
    const UrlRecord* record = url.GetRep();
    const char* scheme = UrlTypePrintName(record->GetType());
    const ServerEntry* server = record->GetServer();
    std::printf("scheme=%s\n", scheme ? scheme : "");
    std::printf("user=%s\n", record->GetUserName() ? record->GetUserName() : "");
    // A password is never shown in clear.
    std::printf("password=%s\n", record->GetPassword() ? "*****" : "");
    std::printf("host=%s\n", server ? server->Name() : "");
    std::printf("port=%u\n", static_cast<unsigned>(record->GetPort()));
    std::printf("path=%s\n", record->GetPath());
    if (url.GetAnchorName())
        std::printf("fragment=%s\n", url.GetAnchorName());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    UrlRegistry registry;
    const std::string command = argv[1];
    if (command == "resolve")
        return Resolve(registry, argc, argv);
    if (command == "print")
        return Print(registry, argc, argv);
    if (command == "complete")
        return Complete(argc, argv);
    if (command == "parts")
        return Parts(registry, argc, argv);
    return Usage();
}

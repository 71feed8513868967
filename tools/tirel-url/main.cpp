// tools/tirel-url/main.cpp
// Resolves, prints, completes and takes apart addresses, decodes mail messages and makes text safe for HTML, through the real URL registry.
#include "core/viewers/ViewerList.h"
#include "url/mime/MimeDecoder.h"
#include "url/names/TextToHtml.h"
#include "url/mime/MimeMemoryPartStore.h"
#include "url/mime/MimeTreeDump.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "url/names/UrlScheme.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Prints the synopsis to stderr and hands back 2, so a command can simply end with it. Status 2
// stands for a wrong command line, 1 for an operation that failed and 0 for success.
int Usage()
{
    std::fputs("usage: tirel-url resolve BASE REL...\n"
               "       tirel-url print MODE URL      (MODE 0 to 4)\n"
               "       tirel-url complete TEXT\n"
               "       tirel-url parts URL\n"
               "       tirel-url mime [--page] [--stored ADDRESS=FILE]... MESSAGE\n"
               "       tirel-url html [--links] FILE\n",
               stderr);
    return 2;
}

int Resolve(UrlRegistry& registry, int argc, char** argv)
{
    // The count includes the program name and the command word, so BASE is argv[2] and the first
    // REL argv[3]; below four there is nothing to resolve.
    if (argc < 4)
        return Usage();
    const Url base = registry.GetUrl(argv[2]);
    for (int i = 3; i < argc; ++i) {
        // Each REL is resolved against the same BASE, not against the result before it.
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
    // strtol leaves end on the first character it did not read, so "3x" fails on the x. Empty text
    // would pass that test with mode 0 and needs its own check. Overflowing numbers are clamped to
    // the limits of long and fail the range test.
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
    // Room for the text plus 256 bytes for what completion adds and the terminator: a 3-character
    // text gets 259 bytes.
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
    // The server may be null, in which case the host line is printed empty.
    const ServerEntry* server = record->GetServer();
    std::printf("scheme=%s\n", scheme ? scheme : "");
    std::printf("user=%s\n", record->GetUserName() ? record->GetUserName() : "");
    // A password is never shown in clear.
    std::printf("password=%s\n", record->GetPassword() ? "*****" : "");
    std::printf("host=%s\n", server ? server->Name() : "");
    std::printf("port=%u\n", static_cast<unsigned>(record->GetPort()));
    std::printf("path=%s\n", record->GetPath());
    // Unlike the lines above, which are printed even when empty, the fragment line appears only if
    // the address has one.
    if (url.GetAnchorName())
        std::printf("fragment=%s\n", url.GetAnchorName());
    return 0;
}

// Decodes a message file and prints its part tree (or, with --page, its page); each
// --stored writes the data kept for an address to a file.
int Mime(UrlRegistry& registry, int argc, char** argv)
{
    bool page = false;
    std::vector<std::pair<std::string, std::string>> stored;
    const char* path = nullptr;
    // Options and the message path may come in any order. A second path, an unknown option or a
    // --stored with no word after it ends in the usage text.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--page") {
            page = true;
        } else if (arg == "--stored" && i + 1 < argc) {
            const std::string spec = argv[++i];
            // The last '=' splits the word, so the address may contain '=' but the file name may
            // not: "x?a=b=out" gives the address "x?a=b" and the file "out".
            const size_t split = spec.rfind('=');
            if (split == std::string::npos || split == 0 || split + 1 == spec.size())
                return Usage();
            stored.emplace_back(spec.substr(0, split), spec.substr(split + 1));
        } else if (!path && !arg.empty() && arg[0] != '-') {
            path = argv[i];
        } else {
            return Usage();
        }
    }
    if (!path)
        return Usage();
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "tirel-url: cannot read %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    MimeMemoryPartStore store;
    MimeDecoder decoder(&store, "attachment", MimeDecoder::k8Bit);
    const bool read = decoder.ProcessFile(file);
    std::fclose(file);
    if (!read) {
        std::fprintf(stderr, "tirel-url: cannot read %s\n", path);
        return 1;
    }
    // The generated page is kept in the store under this address, so BeginData, WriteHtml and the
    // later Find must all get the same Url.
    const Url target = registry.GetUrl("file://localhost/message.mime");
    target.GetRep()->EnsureLoadState();
    store.BeginData(target);
    // Runs with or without --page, before the tree is dumped and before the --stored addresses are
    // looked up.
    MimeDecoder::WriteHtml(&decoder, target, 1, nullptr);
    if (page) {
        const std::string* html = store.Find(target);
        if (html)
            std::fwrite(html->data(), 1, html->size(), stdout);
    } else {
        std::fputs(DumpMimeTree(&decoder).c_str(), stdout);
    }
    int status = 0;
    // An entry that fails sets the status to 1 and the loop goes on, so the remaining entries are
    // still written.
    for (const auto& [address, output] : stored) {
        const Url url = registry.GetUrl(address.c_str());
        const std::string* data = store.Find(url);
        if (!data) {
            std::fprintf(stderr, "tirel-url: nothing is stored for %s\n", address.c_str());
            status = 1;
            continue;
        }
        FILE* out = std::fopen(output.c_str(), "wb");
        // The result of fclose counts too, because buffered bytes may reach the disk only then and
        // a full disk may show up no earlier.
        if (!out || std::fwrite(data->data(), 1, data->size(), out) != data->size() || std::fclose(out) != 0) {
            std::fprintf(stderr, "tirel-url: cannot write %s\n", output.c_str());
            status = 1;
            continue;
        }
        std::printf("stored %s %zu\n", url.Name(URL_NAME_MASKED), data->size());
    }
    return status;
}

// The file's bytes made safe for a generated page, with addresses linked only on request.
int Html(int argc, char** argv)
{
    bool links = false;
    const char* path = nullptr;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--links")
            links = true;
        else if (!path && !arg.empty() && arg[0] != '-')
            path = argv[i];
        else
            return Usage();
    }
    if (!path)
        return Usage();
    FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "tirel-url: cannot read %s: %s\n", path, std::strerror(errno));
        return 1;
    }
    std::string text;
    char block[65536];
    // fread gives 0 both at the end of the file and on an error; ferror tells the two apart and
    // has to be asked before the file is closed.
    for (size_t n; (n = std::fread(block, 1, sizeof block, file)) > 0;)
        text.append(block, n);
    const bool failed = std::ferror(file);
    std::fclose(file);
    if (failed) {
        std::fprintf(stderr, "tirel-url: cannot read %s\n", path);
        return 1;
    }
    // The second argument is the reverse of the option: without --links it is true.
    const std::string html = TextToHtml(text, !links);
    // Written by length, so zero bytes do not cut the output short, and no line end is added.
    std::fwrite(html.data(), 1, html.size(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    // The registry is given a pointer to this list. Being declared first, the list is destroyed
    // after the registry.
    ViewerList viewers;
    viewers.AddDefaultViewers();
    UrlRegistry registry(nullptr, &viewers);
    const std::string command = argv[1];
    if (command == "resolve")
        return Resolve(registry, argc, argv);
    if (command == "print")
        return Print(registry, argc, argv);
    if (command == "complete")
        return Complete(argc, argv);
    if (command == "parts")
        return Parts(registry, argc, argv);
    if (command == "mime")
        return Mime(registry, argc, argv);
    if (command == "html")
        return Html(argc, argv);
    return Usage();
}

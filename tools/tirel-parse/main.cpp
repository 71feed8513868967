// tools/tirel-parse/main.cpp
// Tokenizes HTML and CSS, converts attribute values and looks up names as the parser does.
#include "doc/attr/AttrContext.h"
#include "doc/attr/AttrConversion.h"
#include "doc/attr/AttrKeywords.h"
#include "doc/attr/AttrValue.h"
#include "doc/attr/AttrValueFormat.h"
#include "doc/attr/ValueMemory.h"
#include "doc/charset/CharsetNames.h"
#include "doc/charset/DocumentConverter.h"
#include "doc/charset/DocumentConverterFactory.h"
#include "doc/css/CssDeclDump.h"
#include "doc/css/CssMemory.h"
#include "doc/css/CssNames.h"
#include "doc/css/CssStyleAttribute.h"
#include "doc/css/CssTokenDump.h"
#include "doc/css/CssTokenizer.h"
#include "doc/html/HtmlNames.h"
#include "doc/html/HtmlTokenDump.h"
#include "doc/html/TokenAttribute.h"
#include "doc/text/CharacterReferences.h"
#include "doc/text/ColorParser.h"
#include "doc/text/DumpText.h"
#include "comm/sockets/CommEvent.h"
#include "comm/sockets/CommNetworkHooks.h"
#include "core/memory/MemoryPool.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/messages/NetworkHooks.h"
#include "core/messages/WindowHooks.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "core/viewers/ViewerList.h"
#include "doc/dumps/ElementsDump.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/LogicalDocument.h"
#include "doc/dumps/StyleSheetDump.h"
#include "doc/dumps/TreeDump.h"
#include "doc/style/StyleManager.h"
#include "doc/style/FontEntry.h"
#include "doc/style/StartupStyles.h"
#include "doc/style/Style.h"
#include "doc/style/StylePrefsServices.h"
#include "doc/style/QtSystemFontList.h"
#include "doc/dumps/CascadeDump.h"
#include "doc/save/DocumentSaver.h"
#include "core/prefs/PrefsServices.h"
#include "url/registry/Url.h"
#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "core/dialogs/MessageBoxService.h"
#include "tools/documents/ToolDocumentHost.h"
#include "tools/documents/ToolDocumentLoader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Returns the exit status as well as printing, so a command can leave with one "return Usage();".
// Status 2 therefore means a wrong command line here, while the commands give 1 for a file that
// cannot be read.
int Usage()
{
    // The text goes to standard error, which keeps standard output free for the dumps that callers
    // compare or pipe.
    std::fputs(
        "usage: tirel-parse tokens [--pre] [--chunks N] FILE\n"
        "       tirel-parse css-tokens [--value-mode] FILE\n"
        "       tirel-parse attr [--base URL] [--script] TAG NAME [VALUE]\n"
        "       tirel-parse refs [--strict] TEXT\n"
        "       tirel-parse charset NAME...\n"
        "       tirel-parse colour [--css] TEXT...\n"
        "       tirel-parse rgb TEXT...\n"
        "       tirel-parse lookup KIND NAME...\n"
        "       tirel-parse tree [--base URL] [--set 'Section|Key=Value']... [--chunks N | --random-chunks SEED]\n"
        "                        [--type MIME] [--charset NAME] [--stop] [--doc] [--scripts] FILE|http://ADDRESS\n"
        "       tirel-parse parse [--repeat K] [--chunks N | --random-chunks SEED] FILE\n"
        "       tirel-parse css [--base URL] [--media TEXT] [--xml] [--chunks N] FILE\n"
        "       tirel-parse css --attr [--base URL] FILE\n"
        "       tirel-parse cascade [--set 'Section|Key=Value']... [--media print|screen] [--base URL]\n"
        "                           [--type MIME] [--chunks N | --random-chunks SEED] HTMLFILE\n"
        "       tirel-parse elements [--set 'Section|Key=Value']... [--base URL] [--area ID:X:Y]... HTMLFILE\n"
        "       tirel-parse fonts [--set 'Section|Key=Value']... [--step PX]...\n"
        "       tirel-parse save [--set 'Section|Key=Value']... TARGET ADDRESS...\n"
        "  KIND: tag attr keyword css-property css-value pseudo media media-nocase colour entity\n"
        "        css-value-name (NAME is a code)\n",
        stderr);
    return 2;
}

// Handed to the shared tool helpers (ReadToolFile, the three-argument ApplyChanges, the
// four-argument LoadToEnd), which need to be told which tool is calling.
constexpr const char* kTool = "tirel-parse";

// An empty optional means the file could not be read, and the commands turn it into exit status 1.
// They test the optional and not the text, so a file of no bytes is still processed.
std::optional<std::string> ReadFile(const char* path)
{
    return ReadToolFile(kTool, path);
}

bool ApplyChanges(Prefs& prefs, const std::vector<std::string>& changes)
{
    // The leading :: names the shared three-argument function at global scope rather than this
    // wrapper.
    return ::ApplyChanges(kTool, prefs, changes);
}

// Accepts text only if the whole of it is a decimal number of at least minimum; "12x" fails
// because strtol stops at the x. On failure out keeps its old value. Leading blanks and a sign are
// taken as strtol takes them, and a number too large for a long arrives as LONG_MAX and passes the
// test.
bool ParseCount(const char* text, long minimum, long& out)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The test for empty text has to be there: strtol leaves end at the start of "", where *end is
    // the closing zero, so without it an empty word would pass as 0.
    if (!*text || *end || value < minimum)
        return false;
    out = value;
    return true;
}

// Prints a packed colour as eight hex digits, but the value -1 as plain "-1" so that it stands out
// from real colours. Other negative values show their bit pattern: -2 becomes 0xFFFFFFFE.
std::string Packed(int32_t colour)
{
    if (colour == -1)
        return "-1";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(colour));
    return buffer;
}

// Reads the options, then hands the whole file and the list of piece lengths to DumpHtmlTokens.
// Nothing is written to standard output until the dump is complete.
int Tokens(int argc, char** argv)
{
    bool preformatted = false;
    long chunk = 0;
    const char* file = nullptr;
    for (int i = 2; i < argc; ++i) {
        // rfind with start position 0 can only match at the front of the word, so it serves as a
        // "starts with --" test. A second file name, an unknown option and a --chunks with no
        // number after it all end in the usage text.
        const std::string arg = argv[i];
        if (arg == "--pre") {
            preformatted = true;
        } else if (arg == "--chunks" && i + 1 < argc) {
            if (!ParseCount(argv[++i], 1, chunk))
                return Usage();
        } else if (!file && arg.rfind("--", 0) != 0) {
            file = argv[i];
        } else {
            return Usage();
        }
    }
    if (!file)
        return Usage();
    const std::optional<std::string> data = ReadFile(file);
    if (!data)
        return 1;
    // Stays empty without --chunks, and also for an empty file. Otherwise there is one entry for
    // each started chunk, all of the full length: 10 bytes with N of 4 give 4, 4, 4, where Css
    // would give 4, 4, 2.
    std::vector<size_t> pieces;
    if (chunk > 0) {
        for (size_t offset = 0; offset < data->size(); offset += static_cast<size_t>(chunk))
            pieces.push_back(static_cast<size_t>(chunk));
    }
    const std::string out = DumpHtmlTokens(*data, preformatted, pieces);
    // fwrite with an explicit length, because a dump that held a zero byte would be cut short by
    // the string functions.
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// Works like Tokens but without chunks: the piece list handed to DumpCssTokens is always empty.
int CssTokens(int argc, char** argv)
{
    bool valueMode = false;
    const char* file = nullptr;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--value-mode")
            valueMode = true;
        else if (!file && arg.rfind("--", 0) != 0)
            file = argv[i];
        else
            return Usage();
    }
    if (!file)
        return Usage();
    const std::optional<std::string> data = ReadFile(file);
    if (!data)
        return 1;
    const std::string out = DumpCssTokens(*data, valueMode, {});
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// Builds by hand the context and the token attribute that the converter takes, converts one value
// and prints it. The tag and attribute names are turned into codes by the same lookups that the
// lookup command shows.
int Attr(int argc, char** argv)
{
    const char* base = nullptr;
    bool script = false;
    std::vector<const char*> words;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--base" && i + 1 < argc)
            base = argv[++i];
        else if (arg == "--script")
            script = true;
        else if (arg.rfind("--", 0) == 0 && words.empty())
            return Usage();
        else
            words.push_back(argv[i]);
    }
    // Two words mean an attribute without a value, three an attribute with one. An empty third
    // word still counts as a value, of length 0.
    if (words.size() < 2 || words.size() > 3)
        return Usage();
    // The order of these declarations matters: locals are destroyed in reverse, so baseUrl goes
    // before the registry it came from, and memory before the pool it was built on.
    UrlRegistry registry;
    MemoryPool pool;
    ValueMemory memory(&pool);
    Url baseUrl;
    if (base)
        baseUrl = registry.GetUrl(base);
    AttrContext context;
    context.elementType = GetTagCode(words[0], static_cast<int>(std::strlen(words[0])));
    // Without --base both addresses are null rather than pointers to the empty baseUrl, so the
    // converter can tell "no base" from a base.
    context.baseUrl = base ? &baseUrl : nullptr;
    context.documentUrl = base ? &baseUrl : nullptr;
    // Must agree with the script flag passed to ConvertAttrValue below: a script conversion gets
    // no pool memory, the other kind gets the local one.
    context.memory = script ? nullptr : &memory;
    TokenAttribute attribute;
    attribute.name = words[1];
    attribute.nameLength = static_cast<int32_t>(std::strlen(words[1]));
    attribute.code = GetAttrCode(attribute.name, attribute.nameLength);
    if (words.size() == 3) {
        attribute.value = words[2];
        attribute.valueLength = static_cast<int32_t>(std::strlen(words[2]));
    }
    AttrValue value = ConvertAttrValue(context, attribute, script, false);
    // The text is made before the value is released, since formatting reads the value.
    std::printf("%s\n", FormatAttrValue(attribute.code, value).c_str());
    ReleaseAttrValue(value);
    return 0;
}

// Replaces the character references in one text and prints the result quoted. Only a first word of
// --strict is an option, so the text "--strict" itself can be given as "refs --strict --strict".
int Refs(int argc, char** argv)
{
    bool strict = false;
    int i = 2;
    if (i < argc && std::strcmp(argv[i], "--strict") == 0) {
        strict = true;
        ++i;
    }
    // Exactly one word must be left. With "refs --strict" alone, i is 3 and argc is 3, so 4 != 3
    // and the usage text appears.
    if (i + 1 != argc)
        return Usage();
    // A copy that can be written to, because the replacement works in place. The string keeps its
    // old size afterwards; only the first length bytes are the result, so text.size() must not be
    // used from here on.
    std::string text = argv[i];
    const int length = ReplaceCharacterEntities(text.data(), static_cast<int>(text.size()), strict);
    std::string out;
    AppendQuoted(out, text.data(), static_cast<size_t>(length));
    std::printf("%s\n", out.c_str());
    return 0;
}

// The canonical name of each character-set name, one per line.
int Charset(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    for (int i = 2; i < argc; ++i)
        std::printf("%s\n", GetCanonicalCharset(argv[i]).c_str());
    return 0;
}

// Prints one packed colour per text. --css counts only as the first word; further on it would be
// parsed as a colour like the others.
int Colour(int argc, char** argv)
{
    bool css = false;
    int i = 2;
    if (i < argc && std::strcmp(argv[i], "--css") == 0) {
        css = true;
        ++i;
    }
    if (i >= argc)
        return Usage();
    for (; i < argc; ++i)
        std::printf("%s\n", Packed(ParseColor(argv[i], static_cast<int>(std::strlen(argv[i])), css)).c_str());
    return 0;
}

// Like Colour, but each word goes to ParseCssRgb and there are no options, so a word such as --css
// is parsed as text.
int Rgb(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    for (int i = 2; i < argc; ++i)
        std::printf("%s\n", Packed(ParseCssRgb(argv[i], static_cast<int>(std::strlen(argv[i])))).c_str());
    return 0;
}

// Prints one line per name, in the order given, so line n of the output belongs to name n. The
// kind is compared again for each name; an unknown kind therefore ends at the first name, before
// anything is printed.
int Lookup(int argc, char** argv)
{
    if (argc < 4)
        return Usage();
    const std::string kind = argv[2];
    for (int i = 3; i < argc; ++i) {
        const char* name = argv[i];
        const int n = static_cast<int>(std::strlen(name));
        if (kind == "tag") {
            std::printf("%d\n", GetTagCode(name, n));
        } else if (kind == "attr") {
            std::printf("%d\n", GetAttrCode(name, n));
        } else if (kind == "keyword") {
            std::printf("%d\n", GetAttrKeyword(name, n));
        } else if (kind == "css-property") {
            std::printf("%d\n", GetCssProperty(name, n));
        } else if (kind == "css-value") {
            std::printf("%d\n", GetCssValueCode(name, n));
        } else if (kind == "pseudo") {
            std::printf("%d\n", GetCssPseudoClass(name, n));
        } else if (kind == "media") {
            std::printf("%d\n", ParseCssMedia(name, n, false));
        } else if (kind == "media-nocase") {
            std::printf("%d\n", ParseCssMedia(name, n, true));
        } else if (kind == "colour") {
            // Differs from the colour and rgb commands in its form: six hex digits without 0x, and
            // -1 for a negative result.
            const int32_t rgb = GetColorByName(name, n);
            if (rgb < 0)
                std::printf("-1\n");
            else
                std::printf("%06X\n", static_cast<unsigned>(rgb));
        } else if (kind == "entity") {
            std::printf("%d\n", GetEntityValue(name, n));
        } else if (kind == "css-value-name") {
            // This kind goes the other way, from code to name. A word that is not wholly a number,
            // such as "12x", is never looked up and prints "null", the same as a code without a
            // name.
            long code = 0;
            char* end = nullptr;
            code = std::strtol(name, &end, 10);
            const char* text = *name && !*end ? GetCssValueName(static_cast<int>(code)) : nullptr;
            std::printf("%s\n", text ? text : "null");
        } else {
            return Usage();
        }
    }
    return 0;
}

// The options of tree and parse: how the document is loaded, and what is printed.
struct TreeOptions : DocumentLoadOptions {
    // Only the xml command can change it, through --kind, and ReadTreeOptions lets through just
    // xml, wml and tlf.
    std::string kind = "xml";
    // The --set texts in the order given; each command applies them to its own Prefs.
    std::vector<std::string> changes;
    // How often parse builds the document; at least 1, so its loop runs and its counts are set.
    long repeat = 1;
    bool doc = false;
    // Filled only for the cascade command, which checks the word itself; empty means no --media
    // was given.
    std::string media;
};

// Reads the words after the command name for tree, cascade, elements, xml and parse. The three
// flags say which command is asking and switch options on or off. A switched-off option fails its
// own test, falls through to the file test, fails there too because it starts with "--", and ends
// in false. On false, options may already be partly filled, so the callers drop it and show the
// usage text.
bool ReadTreeOptions(int argc, char** argv, bool parseCommand, TreeOptions& options, bool xmlCommand = false,
                     bool cascadeCommand = false)
{
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (xmlCommand && arg == "--kind" && hasValue) {
            options.kind = argv[++i];
            if (options.kind != "xml" && options.kind != "wml" && options.kind != "tlf")
                return false;
        } else if (!parseCommand && arg == "--charset" && hasValue) {
            options.charset = argv[++i];
        } else if (!parseCommand && !xmlCommand && arg == "--type" && hasValue) {
            options.type = argv[++i];
        } else if (!parseCommand && !xmlCommand && arg == "--stop") {
            options.stop = true;
        } else if (!parseCommand && arg == "--base" && hasValue) {
            options.base = argv[++i];
        } else if (!parseCommand && arg == "--set" && hasValue) {
            options.changes.push_back(argv[++i]);
        } else if (cascadeCommand && arg == "--media" && hasValue) {
            options.media = argv[++i];
        } else if (!parseCommand && !cascadeCommand && arg == "--doc") {
            options.doc = true;
        } else if (!parseCommand && !cascadeCommand && !xmlCommand && arg == "--scripts") {
            options.scripts = true;
        } else if (parseCommand && arg == "--repeat" && hasValue) {
            if (!ParseCount(argv[++i], 1, options.repeat))
                return false;
        } else if (arg == "--chunks" && hasValue && options.seed < 0) {
            // --chunks and --random-chunks exclude each other through the extra tests: once one is
            // set, the other falls through to the final false. A chunk length is at least 1, so 0
            // can stand for "not given"; 0 is a valid seed, so there a negative number does.
            // Giving the same option twice is accepted and the last one counts.
            if (!ParseCount(argv[++i], 1, options.chunk))
                return false;
        } else if (arg == "--random-chunks" && hasValue && options.chunk == 0) {
            if (!ParseCount(argv[++i], 0, options.seed))
                return false;
        } else if (!options.file && arg.rfind("--", 0) != 0) {
            // Taken once only: a second plain word finds file already set and makes the call fail.
            options.file = argv[i];
        } else {
            return false;
        }
    }
    return options.file != nullptr;
}

// Gives the document its data piece by piece. The lengths must not add up to more than the data,
// since the position moves on without a check.
void Feed(LogicalDocument& document, const std::string& data, const std::vector<size_t>& pieces)
{
    size_t at = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const bool last = i + 1 == pieces.size();
        // The last argument says whether more data follows. Pieces of 4, 4 and 2 bytes are fed
        // from offsets 0, 4 and 8 with true, true, false.
        document.FeedHtml(data.data() + at, pieces[i], !last);
        at += pieces[i];
    }
    // With no pieces the loop makes no call at all, so this one tells the document that its data
    // has ended.
    if (pieces.empty())
        document.FeedHtml("", 0, false);
}

// tree for an http address: it loads through the registry (the event loop and the socket
// layer's tick run, and the data readers convert with the document converters); the
// content type and the charset are the response's.
int TreeFromAddress(const TreeOptions& options)
{
    // Declared outside the block below, so the network outlives the registry, the document and the
    // preferences that are used with it.
    ToolNetwork network;
    std::string out;
    // Stays 2 if a --set change is refused; otherwise LoadAndFeed's result replaces it and becomes
    // the exit status.
    int status = 2;
    {
        Prefs prefs("", "", "");
        if (ApplyChanges(prefs, options.changes)) {
            ViewerList viewers;
            viewers.AddDefaultViewers();
            UrlRegistry registry(&prefs, &viewers);
            const Url address = registry.GetUrl(options.file);
            LogicalDocumentRef document(false);
            document->GetData()->settings = ParseSettings::FromPrefs(&prefs);
            // Declared after the document so that it is destroyed first. Without --scripts it
            // stays empty and LoadAndFeed receives a null host.
            std::unique_ptr<ToolDocumentHost> host;
            if (options.scripts)
                host = std::make_unique<ToolDocumentHost>(*document.Get(), address, true, false);
            std::string charset;
            std::string reason;
            status = LoadAndFeed(*document.Get(), address, options.stop, options.timeoutSeconds, charset, &reason,
                                 host.get());
            // A failed load is reported but does not stop the command: the tree is still dumped,
            // and the status tells the caller of the failure.
            if (status != 0)
                std::fprintf(stderr, "tirel-parse: cannot load \"%s\": %s\n", address.GetRep()->Name(URL_NAME_MASKED),
                             reason.c_str());
            const int kind = document->IsXml() ? LogicalDocument::kXml : LogicalDocument::kHtml;
            out = DumpTree(document->GetRoot());
            if (options.doc) {
                out += DumpDocumentLines(*document->GetData()) + DumpDocumentExtras(*document.Get());
                // An XML document, and one for which no charset was returned, both give "@input
                // none".
                out += "@input " + (kind == LogicalDocument::kXml || charset.empty() ? std::string("none") : charset) +
                    "\n";
            }
        }
        // By now the document, the registry and the viewers are gone, since they ended with the if
        // block, while prefs and network still exist. Both calls also run when the changes were
        // refused.
        prefs.Store().DropChanges();
        ProcessCommDeletes();
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return status;
}

// Fixes the tool name and the last argument of the shared function. Save does not look at the
// result and goes on to the next address.
bool LoadToEnd(const Url& address, bool inlineLoad)
{
    return ::LoadToEnd(kTool, address, inlineLoad, 60);
}

// save: loads the page and the resources it shows, as a window would have, then saves the
// page with its inline files.
int Save(int argc, char** argv)
{
    std::vector<std::string> changes;
    std::vector<std::string> addresses;
    const char* target = nullptr;
    // The first plain word is the target, the later ones are addresses, and the first address is
    // the page. A word starting with "/" is turned into a file address; others are used as
    // written, so a relative path is not converted.
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--set" && i + 1 < argc)
            changes.push_back(argv[++i]);
        else if (arg.rfind("--", 0) == 0)
            return Usage();
        else if (!target)
            target = argv[i];
        else
            addresses.push_back(arg.front() == '/' ? FileAddress(argv[i]) : arg);
    }
    if (!target || addresses.empty())
        return Usage();
    ToolNetwork network;
    int status = 2;
    {
        Prefs prefs("", "", "");
        if (ApplyChanges(prefs, changes)) {
            ViewerList viewers;
            viewers.AddDefaultViewers();
            UrlRegistry registry(&prefs, &viewers);
            std::vector<Url> loaded;
            // All addresses are loaded, in order, before the save. The flag i > 0 marks those
            // after the first as inline loads, and the vector keeps a Url for each until the save
            // is over.
            for (size_t i = 0; i < addresses.size(); ++i) {
                loaded.push_back(registry.GetUrl(addresses[i].c_str()));
                LoadToEnd(loaded.back(), i > 0);
            }
            // The save's own result is only printed. The exit status is 0 whatever the number is,
            // so a script has to read this line to learn the outcome.
            std::printf("result %d\n", SaveDocumentWithInlines(loaded.front(), target));
            status = 0;
        }
        prefs.Store().DropChanges();
        ProcessCommDeletes();
    }
    return status;
}

// Parses one document and prints its tree, with the document lines added for --doc. An address
// goes to TreeFromAddress instead.
int Tree(int argc, char** argv)
{
    TreeOptions options;
    if (!ReadTreeOptions(argc, argv, false, options))
        return Usage();
    if (std::strncmp(options.file, "http://", 7) == 0)
        return TreeFromAddress(options);
    const std::optional<std::string> data = ReadFile(options.file);
    if (!data)
        return 1;
    // Set up only when scripts are to run. It is declared before prefs, so it is destroyed after
    // them.
    std::optional<ToolNetwork> network;
    if (options.scripts)
        network.emplace();
    // Default preferences: no file is read and nothing is written back.
    Prefs prefs("", "", "");
    if (!ApplyChanges(prefs, options.changes))
        return 2;
    std::string out;
    // The tree is turned into text inside the callback, where the document and the converter are
    // at hand; only the string is carried out of it.
    ParseDocumentFile(
        options, *data, prefs,
        [&](LogicalDocument& document, DocumentConverter& converter, bool xml) {
            out = DumpTree(document.GetRoot());
            if (options.doc) {
                out += DumpDocumentLines(*document.GetData()) + DumpDocumentExtras(document);
                out += "@input " + (xml ? std::string("none") : converter.Charset()) + "\n";
            }
        },
        options.scripts);
    prefs.Store().DropChanges();
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// The cascade of every element of a document, with the user's sheet the preferences name.
int Cascade(int argc, char** argv)
{
    TreeOptions options;
    // The last flag allows --media and shuts out --doc and --scripts.
    if (!ReadTreeOptions(argc, argv, false, options, false, true))
        return Usage();
    // "print" gives 1; "screen" or no --media gives 2. The match is exact, so "Print" leads to the
    // usage text.
    int media = 2;
    if (options.media == "print")
        media = 1;
    else if (!options.media.empty() && options.media != "screen")
        return Usage();
    const std::optional<std::string> data = ReadFile(options.file);
    if (!data)
        return 1;
    StyleManager fonts;
    StylePrefsServices services;
    // Installed before prefs exists, because LoadLocalStyleSheet below puts the user's sheet where
    // services.GetStyleSheet can find it.
    PrefsServices::Install(&services);
    std::string out;
    int result = 0;
    // No command-line option sets this; the cascade turns it on for itself so that style sheets
    // take part.
    options.sheets = true;
    {
        // Linked sheets load through the registry.
        ToolNetwork network;
        Prefs prefs("", "", "");
        if (ApplyChanges(prefs, options.changes)) {
            // Has to follow ApplyChanges, so that a sheet named with --set is the one that is
            // loaded.
            prefs.LoadLocalStyleSheet();
            const char* userSheet = prefs.Text(PrefKey::LocalCSSFile);
            // A named sheet that did not arrive gives only a warning. The cascade is dumped
            // without it and the exit status stays 0.
            if (userSheet && *userSheet && !services.GetStyleSheet(PrefsServices::LocalStyleSheet))
                std::fprintf(stderr, "tirel-parse: cannot read the user style sheet \"%s\"\n", userSheet);
            ParseDocumentFile(
                options, *data, prefs,
                [&](LogicalDocument& document, DocumentConverter&, bool) { out = DumpCascade(document, media); }, true);
        } else {
            result = 2;
        }
        prefs.Store().DropChanges();
    }
    // services is a local object, so it must be taken out before the function returns; otherwise
    // the installed pointer would outlive it. prefs has already ended with the block above.
    PrefsServices::Install(nullptr);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return result;
}

// The element queries of a document, with the areas asked of image maps.
int Elements(int argc, char** argv)
{
    std::vector<AreaQuery> areas;
    std::vector<char*> rest;
    // Takes out the --area queries and gathers the other words in rest. The first two words are
    // kept as well, because ReadTreeOptions starts reading at index 2.
    for (int i = 0; i < argc; ++i) {
        if (i >= 2 && std::strcmp(argv[i], "--area") == 0 && i + 1 < argc) {
            const std::string text = argv[++i];
            // Split from the right, so the ID may contain colons: "a:b:10:20" has second at 6 and
            // first at 3, which gives ID "a:b", x 10 and y 20.
            const size_t second = text.rfind(':');
            // The test for 0 protects the subtraction: second - 1 would wrap to the largest
            // size_t, and the search would find the same colon again.
            const size_t first =
                second == std::string::npos || second == 0 ? std::string::npos : text.rfind(':', second - 1);
            long x = 0, y = 0;
            // Refuses an empty ID, a missing part, and a coordinate that is not a whole number of
            // at least 0.
            if (first == std::string::npos || first == 0 ||
                !ParseCount(text.substr(first + 1, second - first - 1).c_str(), 0, x) ||
                !ParseCount(text.substr(second + 1).c_str(), 0, y))
                return Usage();
            areas.push_back({text.substr(0, first), static_cast<int>(x), static_cast<int>(y)});
        } else {
            rest.push_back(argv[i]);
        }
    }
    TreeOptions options;
    // ReadTreeOptions accepts --doc for this command, so it is turned down here.
    if (!ReadTreeOptions(static_cast<int>(rest.size()), rest.data(), false, options) || options.doc)
        return Usage();
    const std::optional<std::string> data = ReadFile(options.file);
    if (!data)
        return 1;
    Prefs prefs("", "", "");
    if (!ApplyChanges(prefs, options.changes))
        return 2;
    std::string out;
    ParseDocumentFile(options, *data, prefs, [&](LogicalDocument& document, DocumentConverter&, bool) {
        out = DumpElements(document, areas);
    });
    prefs.Store().DropChanges();
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// Parses a file as one of the XML kinds and prints its tree. Unlike Tree it does not use
// ParseDocumentFile but hands the bytes to LoadData itself, under an address whose content type it
// has set.
int Xml(int argc, char** argv)
{
    TreeOptions options;
    // --set gets through the shared reader, but this command does not apply changes, so it treats
    // one as a wrong command line.
    if (!ReadTreeOptions(argc, argv, false, options, true) || !options.changes.empty())
        return Usage();
    const std::optional<std::string> data = ReadFile(options.file);
    if (!data)
        return 1;
    Prefs prefs("", "", "");
    prefs.ReadAll();
    UrlRegistry registry(&prefs);
    // The string that FileAddress returns lives only to the end of this statement, so the GetUrl
    // call must stay within it. With --base the document takes that address instead of its file's
    // own.
    const Url address =
        registry.GetUrl(options.base.empty() ? FileAddress(options.file).c_str() : options.base.c_str());
    // The kind was checked while reading the options, so the last case can only be "xml".
    const int kind = options.kind == "wml" ? LogicalDocument::kWml
        : options.kind == "tlf"            ? LogicalDocument::kTlf
                                           : LogicalDocument::kXml;
    // LoadData is passed an address but no kind, so the kind has to be on the address record
    // before the first piece goes in.
    address.GetRep()->SetContentType(kind);
    std::string out;
    {
        LogicalDocumentRef document(false);
        document->GetData()->settings = ParseSettings::FromPrefs(&prefs);
        if (!options.charset.empty())
            document->SetResponseCharset(options.charset.c_str());
        const std::vector<size_t> pieces = Pieces(options, data->size());
        size_t at = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            document->LoadData(address, data->data() + at, pieces[i], i + 1 < pieces.size(), false);
            at += pieces[i];
        }
        // An empty file still needs one call that says no more data follows.
        if (pieces.empty())
            document->LoadData(address, "", 0, false, false);
        out = DumpTree(document->GetRoot());
        if (options.doc)
            out += DumpDocumentLines(*document->GetData()) + DumpDocumentExtras(*document.Get());
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// Parses the same bytes repeat times, each time into a new document, and prints the counts of the
// last round. File, address and pieces are prepared once outside the loop, so the rounds differ in
// nothing and --random-chunks cuts them all alike.
int Parse(int argc, char** argv)
{
    TreeOptions options;
    if (!ReadTreeOptions(argc, argv, true, options))
        return Usage();
    const std::optional<std::string> data = ReadFile(options.file);
    if (!data)
        return 1;
    UrlRegistry registry;
    const Url address = registry.GetUrl(FileAddress(options.file).c_str());
    const std::vector<size_t> pieces = Pieces(options, data->size());
    long elements = 0;
    long texts = 0;
    for (long k = 0; k < options.repeat; ++k) {
        LogicalDocument document;
        document.SetAddress(address);
        Feed(document, *data, pieces);
        // Reset in each round; otherwise --repeat 3 would print three times the true counts.
        elements = 0;
        texts = 0;
        // The walk starts at the root itself, and whatever is not text counts as an element, so
        // the root is included.
        for (HtmlElement* e = document.GetRoot(); e; e = e->NextInTree()) {
            if (e->IsText())
                ++texts;
            else
                ++elements;
        }
    }
    std::printf("elements %ld texts %ld\n", elements, texts);
    return 0;
}

// The text of one STYLE element of an empty document, or of one STYLE attribute.
int Css(int argc, char** argv)
{
    const char* file = nullptr;
    std::string base;
    std::string media;
    bool xml = false;
    bool attr = false;
    long chunk = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--base" && hasValue) {
            base = argv[++i];
        } else if (arg == "--media" && hasValue) {
            media = argv[++i];
        } else if (arg == "--xml") {
            xml = true;
        } else if (arg == "--attr") {
            attr = true;
        } else if (arg == "--chunks" && hasValue) {
            if (!ParseCount(argv[++i], 1, chunk))
                return Usage();
        } else if (!file && arg.rfind("--", 0) != 0) {
            file = argv[i];
        } else {
            return Usage();
        }
    }
    // --attr parses the file as one attribute value, for which --xml, --chunks and --media have no
    // use, so giving them together is an error.
    if (!file || (attr && (xml || chunk || !media.empty())))
        return Usage();
    const std::optional<std::string> data = ReadFile(file);
    if (!data)
        return 1;
    Prefs prefs("", "", "");
    prefs.ReadAll();
    UrlRegistry registry(&prefs);
    StyleManager fonts;
    const Url address = registry.GetUrl(base.empty() ? FileAddress(file).c_str() : base.c_str());
    std::string out;
    if (attr) {
        // pool, memory and scope build on each other in this order and end in reverse. The
        // declarations are parsed and dumped while all three are alive, so the dump must stay
        // inside this block.
        MemoryPool pool;
        ValueMemory memory(&pool);
        const CssMemoryScope scope(&memory);
        LinkedList* list = ParseStyleAttribute(data->data(), data->data() + data->size(), &address);
        DumpCssDeclarations(out, list, "  ");
    } else {
        std::vector<size_t> pieces;
        // Without --chunks the test chunk > 0 stops the loop at once; a step of 0 would never
        // reach the end. The last piece is cut to what is left: 10 bytes with N of 4 give 4, 4, 2.
        for (size_t at = 0; chunk > 0 && at < data->size(); at += static_cast<size_t>(chunk))
            pieces.push_back(std::min(static_cast<size_t>(chunk), data->size() - at));
        out = DumpStyleElementSheet(address, *data, media, xml, pieces);
    }
    prefs.Store().DropChanges();
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

// The font list as start-up makes it, the HTML sizes of the root font, and size steps.
int Fonts(int argc, char** argv)
{
    std::vector<std::string> changes;
    std::vector<long> steps;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--set" && i + 1 < argc) {
            changes.push_back(argv[++i]);
        } else if (arg == "--step" && i + 1 < argc) {
            long px = 0;
            if (!ParseCount(argv[++i], 0, px))
                return Usage();
            steps.push_back(px);
        } else {
            return Usage();
        }
    }
    // Lets the tool run without a display, but a platform already chosen in the environment wins.
    // It must come before the QGuiApplication, which picks its platform when it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps references to these two for as long as the application lives, so they are declared
    // before it. Only the program name is passed, which keeps Qt from reading this command's own
    // options.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication application(qtArgc, qtArgv);
    QtSystemFontList families;
    // Installed after the application exists, since Qt's font database needs one, and before the
    // start-up styles are made.
    SystemFontList::Install(&families);
    std::string out;
    int result = 0;
    {
        StyleManager manager;
        StylePrefsServices services;
        PrefsServices::Install(&services);
        Prefs prefs("", "", "");
        if (ApplyChanges(prefs, changes)) {
            // global is not read again, but holding it keeps the style alive until the queries
            // below are done.
            const std::unique_ptr<Style> global = CreateStartupStyles(manager, prefs);
            char line[256];
            for (auto* e = static_cast<const FontEntry*>(manager.GetFontList()->First()); e; e = e->Next()) {
                std::snprintf(line, sizeof line, "font %d %s 0x%04X\n", e->Number(), e->Name(), e->Flags());
                out += line;
            }
            // Shows which font number the manager gives for each of the five generic CSS families.
            for (const char* generic : {"serif", "sans-serif", "cursive", "fantasy", "monospace"})
                out += std::string("generic ") + generic + ' ' + std::to_string(manager.GetFontNumber(generic)) + '\n';
            for (int size = 0; size <= 9; ++size)
                out +=
                    "size " + std::to_string(size) + ' ' + std::to_string(manager.GetFontSizePx(nullptr, size)) + '\n';
            // Two results per size, in fixed order: first the one for false, then the one for
            // true.
            for (long px : steps) {
                const int p = static_cast<int>(px);
                out += "step " + std::to_string(p) + ' ' + std::to_string(manager.GetNextFontSizePx(p, false)) + ' ' +
                    std::to_string(manager.GetNextFontSizePx(p, true)) + '\n';
            }
        } else {
            result = 2;
        }
        // prefs is declared last and so destroyed first, before services and manager. The services
        // are taken out while they still exist, and the manager is made to forget prefs, which it
        // outlives.
        prefs.Store().DropChanges();
        PrefsServices::Install(nullptr);
        manager.SetPrefs(nullptr);
    }
    // Takes the local list out before families is destroyed at the end of the function.
    SystemFontList::Install(nullptr);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return result;
}

}  // namespace

// Picks the command by exact name and returns its result as the exit status. Each command gets the
// full argv and reads its own words from index 2. A missing or unknown command prints the usage
// text and gives 2.
int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string command = argv[1];
    if (command == "tokens")
        return Tokens(argc, argv);
    if (command == "css-tokens")
        return CssTokens(argc, argv);
    if (command == "attr")
        return Attr(argc, argv);
    if (command == "refs")
        return Refs(argc, argv);
    if (command == "colour")
        return Colour(argc, argv);
    if (command == "rgb")
        return Rgb(argc, argv);
    if (command == "lookup")
        return Lookup(argc, argv);
    if (command == "charset")
        return Charset(argc, argv);
    if (command == "tree")
        return Tree(argc, argv);
    if (command == "cascade")
        return Cascade(argc, argv);
    if (command == "elements")
        return Elements(argc, argv);
    if (command == "fonts")
        return Fonts(argc, argv);
    if (command == "parse")
        return Parse(argc, argv);
    if (command == "xml")
        return Xml(argc, argv);
    if (command == "css")
        return Css(argc, argv);
    if (command == "save")
        return Save(argc, argv);
    return Usage();
}

// tools/tirel-prefs/main.cpp
// Reads the preference files, applies changes, answers lookups and proxy questions, and commits.
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Runs one pass over the preference store: the file names are settled, the store is read, the
// --set changes go in, then --get, --proxy-for and --dump answer from the result, and the changes
// are committed or dropped. ParseSectionKey splits the arguments of --set and --get, while
// ProxyFor and DefaultPort serve the proxy question. The phases keep this order however the
// options stand on the command line, so a lookup sees the changes of the same run. Once the store
// is built, each return from main follows either DropChanges or a successful Commit.
struct SectionKey {
    std::string section;
    std::string key;
    std::optional<std::string> value;
};

// "Section|Key" or "Section|Key=Value".
std::optional<SectionKey> ParseSectionKey(const QString& text, bool withValue)
{
    std::string s = text.toLocal8Bit().toStdString();
    // Only the first bar splits, so "A|B|C" gives section "A" and key "B|C". A bar in front means
    // an empty section and is turned down.
    size_t bar = s.find('|');
    if (bar == std::string::npos || bar == 0)
        return std::nullopt;
    SectionKey result {s.substr(0, bar), s.substr(bar + 1), std::nullopt};
    if (withValue) {
        // The first equals sign ends the key, so "S|K=a=b" gives key "K" and value "a=b", and
        // "S|K=" gives an empty value rather than none.
        size_t equals = result.key.find('=');
        if (equals == std::string::npos)
            return std::nullopt;
        // Copied before the key is cut, since the resize below discards this part of the string.
        result.value = result.key.substr(equals + 1);
        result.key.resize(equals);
    }
    // Checked last so that both "S|" and "S|=v" fail.
    if (result.key.empty())
        return std::nullopt;
    return result;
}

// Compares exactly, so the scheme must arrive in lower case. A scheme without a proxy setting
// gives null, which main prints as "direct".
const char* ProxyFor(const Prefs& prefs, const QString& scheme)
{
    if (scheme == "http")
        return prefs.GetHTTPProxy();
    if (scheme == "https")
        return prefs.GetHTTPSProxy();
    if (scheme == "ftp")
        return prefs.GetFTPProxy();
    if (scheme == "gopher")
        return prefs.GetGopherProxy();
    if (scheme == "wais")
        return prefs.GetWAISProxy();
    return nullptr;
}

// Used only when the address names no port. Schemes not listed fall back to 80 just as http does;
// for those ProxyFor has no proxy, so the number does not affect the answer.
int DefaultPort(const QString& scheme)
{
    if (scheme == "https")
        return 443;
    if (scheme == "ftp")
        return 21;
    if (scheme == "gopher")
        return 70;
    if (scheme == "wais")
        return 210;
    return 80;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("tirel-prefs");

    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Builds the preference store from the user file in DIR/.tirel, the global and the fixed file,\n"
        "applies --set changes (printing \"refused Section|Key\" for keys the fixed file holds),\n"
        "prints \"Section|Key=value\" for each --get (\"Section|Key\" alone when no file sets it),\n"
        "prints \"direct\" or \"proxy HOST:PORT\" for each --proxy-for URL, with --dump every\n"
        "cached value as \"Section|Key=value\", and with --commit writes the user file.\n"
        "Without --commit nothing is written.");
    parser.addHelpOption();
    QCommandLineOption homeOption("home", "Home folder (default $HOME).", "DIR");
    QCommandLineOption globalOption("global", "Global file (default /etc/tirelrc).", "FILE", "/etc/tirelrc");
    QCommandLineOption fixedOption("fixed", "Fixed file (default /etc/tirelrc.fixed).", "FILE", "/etc/tirelrc.fixed");
    QCommandLineOption setOption("set", "Change a key: 'Section|Key=Value'.", "CHANGE");
    QCommandLineOption commitOption("commit", "Write the user file.");
    QCommandLineOption getOption("get", "Print a key: 'Section|Key'.", "KEY");
    QCommandLineOption proxyOption("proxy-for", "Print the proxy decision for an address.", "URL");
    QCommandLineOption dumpOption("dump", "Print every cached value after reading, in reading order.");
    parser.addOptions(
        {homeOption, globalOption, fixedOption, setOption, commitOption, getOption, proxyOption, dumpOption});
    parser.process(app);

    if (parser.isSet(homeOption)) {
        // Must come before QDir::homePath(), which takes the folder from HOME on Unix; set later,
        // the user file would still be looked for in the old home.
        QByteArray home = QFile::encodeName(parser.value(homeOption));
        ::setenv("HOME", home.constData(), 1);
    }
    std::string userFile = QFile::encodeName(QDir::homePath()).toStdString() + "/.tirel/tirel.ini";
    std::string globalFile = QFile::encodeName(parser.value(globalOption)).toStdString();
    std::string fixedFile = QFile::encodeName(parser.value(fixedOption)).toStdString();

    Prefs prefs(userFile.c_str(), globalFile.c_str(), fixedFile.c_str());
    prefs.ReadAll();

    bool changed = false;
    for (const QString& text : parser.values(setOption)) {
        auto change = ParseSectionKey(text, true);
        if (!change) {
            std::fprintf(stderr, "tirel-prefs: --set wants 'Section|Key=Value', not '%s'\n",
                         text.toLocal8Bit().constData());
            // One malformed argument ends the whole run with 2, and changes accepted from earlier
            // --set options are dropped with it.
            prefs.Store().DropChanges();
            return 2;
        }
        // The value can be dereferenced unchecked: with withValue set, ParseSectionKey returns a
        // result only when it has filled one in.
        if (prefs.Store().WriteString(change->section.c_str(), change->key.c_str(), change->value->c_str()))
            changed = true;
        else
            std::printf("refused %s|%s\n", change->section.c_str(), change->key.c_str());
    }
    // The cached values (proxies among them) follow the changes.
    if (changed)
        prefs.ReadAll();

    for (const QString& text : parser.values(getOption)) {
        auto lookup = ParseSectionKey(text, false);
        if (!lookup) {
            std::fprintf(stderr, "tirel-prefs: --get wants 'Section|Key', not '%s'\n", text.toLocal8Bit().constData());
            prefs.Store().DropChanges();
            return 2;
        }
        // Null and empty differ in the output: null prints "S|K", an empty value prints "S|K=".
        const char* value = prefs.Store().Read(lookup->section.c_str(), lookup->key.c_str());
        if (value)
            std::printf("%s|%s=%s\n", lookup->section.c_str(), lookup->key.c_str(), value);
        else
            std::printf("%s|%s\n", lookup->section.c_str(), lookup->key.c_str());
    }

    for (const QString& text : parser.values(proxyOption)) {
        QUrl url(text);
        QString scheme = url.scheme().toLower();
        const char* proxy = ProxyFor(prefs, scheme);
        QByteArray host = url.host().toLatin1();
        unsigned port = static_cast<unsigned>(url.port(DefaultPort(scheme)));
        // The null test on the proxy comes first, so the host is asked about only when there is a
        // proxy to use. An address without a host passes null instead of an empty string.
        if (!proxy || !prefs.UseProxyForHost(host.isEmpty() ? nullptr : host.constData(), port)) {
            std::printf("direct\n");
            continue;
        }
        // The user name and password in front of the host are not shown.
        std::printf("proxy %s\n", Prefs::ProxyServerWithoutCredentials(proxy).c_str());
    }

    if (parser.isSet(dumpOption)) {
        for (const std::string& line : prefs.Dump())
            std::printf("%s\n", line.c_str());
    }

    if (parser.isSet(commitOption)) {
        // A failed write returns 1, apart from the 2 used for malformed arguments.
        if (!prefs.Commit()) {
            std::fprintf(stderr, "tirel-prefs: cannot write %s\n", userFile.c_str());
            prefs.Store().DropChanges();
            return 1;
        }
    } else {
        prefs.Store().DropChanges();
    }
    return 0;
}

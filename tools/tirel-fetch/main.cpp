// tools/tirel-fetch/main.cpp
// Loads addresses through their URL records on the real message loop and reports each receiver's messages and result.
#include "FetchReceiver.h"
#include "ToolDialogs.h"
#include "ToolScriptDocument.h"
#include "ToolPrompt.h"

#include "comm/http/ConnectionQueue.h"
#include "comm/sockets/CommEvent.h"
#include "comm/sockets/CommNetworkHooks.h"
#include "core/dialogs/MessageBoxService.h"
#include "core/messages/MessageHandler.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "tools/ToolPreferences.h"
#include "core/prefs/PrefsCoreSettings.h"
#include "core/viewers/ViewerList.h"
#include "ssl/crypto/RandomPool.h"
#include "ssl/crypto/SecurityPreferences.h"
#include "ssl/seams/SslConnectionMaker.h"
#include "ssl/seams/SslDigestServices.h"
#include "ssl/seams/SslServerSecurity.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/store/SuiteSelection.h"
#include "ssl/store/CertificateImport.h"
#include "ssl/items/SSLProtocolVersion.h"
#include "ssl/suites/SSLCipherDescriptor.h"
#include "ToolCertificateQuestion.h"
#include "ssl/suites/SSLGlobals.h"
#include "url/auth/Authenticator.h"
#include "url/cookies/CookieStore.h"
#include "url/names/UrlScheme.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"
#include "url/mime/UrlPartStore.h"
#include "url/registry/UrlRegistry.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// The socket layer's tick, and the authentication queue of the registry.
class ToolNetworkHooks : public CommNetworkHooks {
public:
    // The null test matters at shutdown: main destroys the registry while these hooks are still
    // installed, so a call in between finds no current registry and does nothing.
    void ProcessAuthentication() override
    {
        if (UrlRegistry* registry = UrlRegistry::Current())
            registry->GetAuthenticator().ProcessAuthentication();
    }
};

// Prints the reason and the usage to standard error, which keeps standard output for the result
// lines. It returns 2 so that main can end with "return BadUsage(...)"; 1 is left to mean that a
// load or a stored file failed.
int BadUsage(const std::string& message)
{
    std::fprintf(stderr, "tirel-fetch: %s\n", message.c_str());
    std::fputs("usage: tirel-fetch [--home DIR] [--global FILE] [--fixed FILE] [--set 'Section|Key=Value']...\n"
               "                   [--method GET|POST|HEAD] [--data TEXT | --data-file FILE] [--content-type TYPE]\n"
               "                   [--reload | --no-cache] [--parallel] [--answer yes|no|cancel] [--suites ID,...] "
               "[--authority PEM[:warn][:deny]]...\n"
               "                   [--messages]\n"
               "                   [--referrer URL]\n"
               "                   [--timeout SECONDS] [--cookies] [--user NAME:PASS]... [--prompt-wait MS] [--cache] "
               "[--parts DIR]\n"
               "                   [--stored ADDRESS=FILE]...\n"
               "                   [-o FILE]... URL...\n",
               stderr);
    return 2;
}

// Whether the text names its scheme ("name:" with a letter first, then letters, digits, "+", "-"
// or "."): addresses are loaded as given, never completed or resolved against anything.
bool HasScheme(const std::string& text)
{
    // The first colon ends the scheme, and one of the allowed characters must fill every place
    // before it. "about:blank" passes with the colon at 5; "a/b:c" fails on the slash, and ":x"
    // fails because the scheme would be empty.
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        // The cast keeps bytes above 127 from reaching isalnum as negative values, for which its
        // behaviour is undefined.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// Writes the data stored for the address into the file and prints "stored ADDRESS BYTES"
// ("stored ADDRESS none" when there is no such data or the file cannot be written).
bool WriteStoredData(UrlRegistry& registry, const std::string& address, const std::string& file)
{
    const Url url = registry.GetUrl(address.c_str());
    // Opening comes before reading and empties an existing file, so each failure below has to
    // remove the file again. An empty Url skips both the open and the read, through the null out.
    std::FILE* out = url.IsEmpty() ? nullptr : std::fopen(file.c_str(), "wb");
    size_t total = 0;
    bool written = out != nullptr;
    // The data arrives in pieces through the callback. Once one fwrite falls short, written stays
    // false and later pieces are no longer written, though total still counts them; that total is
    // not printed in the failure case.
    const bool read = out && UrlPartStore::Shared().ReadData(url, 65536, [&](const char* data, size_t length) {
        written = written && std::fwrite(data, 1, length, out) == length;
        total += length;
    });
    // Buffered bytes may reach the disk only in fclose, so its result counts as part of the write.
    // It also has to run before the file is removed.
    if (out && std::fclose(out) != 0)
        written = false;
    if (!read || !written) {
        if (out)
            std::remove(file.c_str());
        std::printf("stored %s none\n", address.c_str());
        return false;
    }
    std::printf("stored %s %zu\n", address.c_str(), total);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("tirel-fetch");

    QCommandLineParser parser;
    ToolPreferences preferences;
    // The options --home, --global, --fixed and --set in the usage text are not declared below;
    // they are added here, and preferences reads them back from the same parser later.
    preferences.AddTo(parser);
    QCommandLineOption methodOption("method", "GET, POST or HEAD.", "METHOD", "GET");
    QCommandLineOption dataOption("data", "Request body.", "TEXT");
    QCommandLineOption dataFileOption("data-file", "Request body from a file.", "FILE");
    QCommandLineOption typeOption("content-type", "Type of the request body.", "TYPE");
    QCommandLineOption reloadOption("reload", "Load an address loaded earlier in the run again, conditionally.");
    QCommandLineOption noCacheOption("no-cache", "Load an address loaded earlier in the run again, uncached.");
    QCommandLineOption parallelOption("parallel", "Load every address at once.");
    QCommandLineOption answerOption("answer", "Answer to questions: yes, no or cancel.", "ANSWER", "cancel");
    QCommandLineOption suitesOption("suites", "Offer only these SSL 3.0/TLS suites (hex ids, in order).", "ID,...");
    QCommandLineOption authorityOption(
        "authority", "Trust the certificates of PEM as authorities for the run (:warn, :deny mark them).",
        "PEM[:warn][:deny]");
    QCommandLineOption messagesOption("messages", "Print every message a receiver gets.");
    QCommandLineOption timeoutOption("timeout", "Seconds a load may take (default 60).", "SECONDS", "60");
    QCommandLineOption outputOption("o", "Write the k-th address's body to FILE.", "FILE");
    QCommandLineOption cacheOption("cache", "Read the cache index and visited links at start, write them at exit.");
    QCommandLineOption partsOption("parts", "Write each part of a multipart body to DIR/N.", "DIR");
    QCommandLineOption cookiesOption("cookies", "Print the stored cookies after the loads.");
    QCommandLineOption userOption("user", "Answer the next password prompt: NAME:PASS.", "NAME:PASS");
    QCommandLineOption promptWaitOption("prompt-wait", "Run the event loop MS milliseconds in each password prompt.",
                                        "MS", "0");
    QCommandLineOption referrerOption("referrer", "Load as if followed from a document at URL.", "URL");
    QCommandLineOption storedOption("stored", "After the loads, write the stored data of ADDRESS to FILE.",
                                    "ADDRESS=FILE");
    parser.addOptions({methodOption,     dataOption,     dataFileOption, typeOption,    reloadOption,
                       noCacheOption,    parallelOption, answerOption,   suitesOption,  authorityOption,
                       messagesOption,   timeoutOption,  outputOption,   cookiesOption, userOption,
                       promptWaitOption, referrerOption, cacheOption,    partsOption,   storedOption});
    // parse, unlike process, returns on a wrong option instead of ending the program, so the error
    // gets this tool's usage text and exit code 2.
    if (!parser.parse(QCoreApplication::arguments()))
        return BadUsage(parser.errorText().toStdString());

    FetchOptions options;
    // Upper-casing lets "post" pass as POST. The numbers set below are the method indexes
    // FetchOptions defines.
    const QString method = parser.value(methodOption).toUpper();
    if (method == "GET")
        options.method = 0;
    else if (method == "POST")
        options.method = 1;
    else if (method == "HEAD")
        options.method = 2;
    else
        return BadUsage("--method wants GET, POST or HEAD");
    if (parser.isSet(dataOption) && parser.isSet(dataFileOption))
        return BadUsage("--data and --data-file exclude each other");
    if (parser.isSet(reloadOption) && parser.isSet(noCacheOption))
        return BadUsage("--reload and --no-cache exclude each other");
    // The test is isSet, not whether the value is empty: an empty --data still makes a body, of
    // zero bytes, and so also gets the default content type below.
    if (parser.isSet(dataOption)) {
        options.body = parser.value(dataOption).toLocal8Bit().toStdString();
    } else if (parser.isSet(dataFileOption)) {
        QFile file(parser.value(dataFileOption));
        if (!file.open(QIODevice::ReadOnly))
            return BadUsage("cannot read " + parser.value(dataFileOption).toStdString());
        options.body = file.readAll().toStdString();
    }
    if (parser.isSet(typeOption))
        options.contentType = parser.value(typeOption).toLocal8Bit().toStdString();
    else if (options.body)
        options.contentType = "application/x-www-form-urlencoded";
    options.messages = parser.isSet(messagesOption);
    if (parser.isSet(referrerOption)) {
        options.referrer = parser.value(referrerOption).toLocal8Bit().toStdString();
        if (!HasScheme(options.referrer))
            return BadUsage("--referrer wants an absolute address");
    }
    options.cache = parser.isSet(cacheOption);
    if (parser.isSet(partsOption)) {
        const QString parts = parser.value(partsOption);
        // The folder is made now, so that a bad path ends the run before any load starts. The
        // isDir test confirms that the path really names a folder.
        if (!QDir().mkpath(parts) || !QFileInfo(parts).isDir())
            return BadUsage("cannot make the folder '" + parts.toStdString() + "'");
        options.partsDir = QFile::encodeName(parts).toStdString();
    }
    // ToolDialogs treats every answer other than "yes" and "no" as cancel, so a misspelt word has
    // to be refused here or it would silently cancel each question.
    const QString answer = parser.value(answerOption).toLower();
    if (answer != "yes" && answer != "no" && answer != "cancel")
        return BadUsage("--answer wants yes, no or cancel");
    std::vector<std::string> credentials;
    for (const QString& text : parser.values(userOption)) {
        credentials.push_back(text.toLocal8Bit().toStdString());
        // Only the presence of a colon is checked; ToolPrompt splits at the first one. "ann:a:b"
        // is therefore the name "ann" with the password "a:b".
        if (credentials.back().find(':') == std::string::npos)
            return BadUsage("--user wants NAME:PASS");
    }
    bool promptWaitOk = false;
    const int promptWait = parser.value(promptWaitOption).toInt(&promptWaitOk);
    if (!promptWaitOk || promptWait < 0 || promptWait > 60000)
        return BadUsage("--prompt-wait wants milliseconds from 0 to 60000");
    // Split at the last "=": addresses may hold one, file names here may not.
    std::vector<std::pair<std::string, std::string>> stored;
    for (const QString& text : parser.values(storedOption)) {
        // "x:a=b=out" has its last "=" at 5, which gives the address "x:a=b" and the file "out". A
        // cut at 0 or below means no address or no "=" at all, and a cut on the last character
        // means no file name.
        const qsizetype cut = text.lastIndexOf('=');
        if (cut <= 0 || cut + 1 >= text.size())
            return BadUsage("--stored wants ADDRESS=FILE");
        stored.emplace_back(text.left(cut).toLocal8Bit().toStdString(),
                            QFile::encodeName(text.mid(cut + 1)).toStdString());
    }
    bool timeoutOk = false;
    // Fractions are allowed: 0.5 becomes 500 milliseconds further down. The upper bound of one day
    // keeps that product within an int, at 86400 * 1000 = 86,400,000.
    const double timeout = parser.value(timeoutOption).toDouble(&timeoutOk);
    if (!timeoutOk || timeout <= 0 || timeout > 86400)
        return BadUsage("--timeout wants a number of seconds above 0");

    const QStringList addresses = parser.positionalArguments();
    if (addresses.isEmpty())
        return BadUsage("no URL given");
    for (const QString& address : addresses)
        if (!HasScheme(address.toStdString()))
            return BadUsage("'" + address.toStdString() + "' is not an absolute address");
    // Files pair with addresses by position, the first -o with the first address. There may be
    // fewer files than addresses; the remaining receivers get an empty output name.
    const QStringList outputs = parser.values(outputOption);
    if (outputs.size() > addresses.size())
        return BadUsage("more -o files than addresses");
    for (const QString& output : outputs) {
        const QFileInfo info(output);
        if (info.exists() && !info.isFile())
            return BadUsage("'" + output.toStdString() + "' exists and is not a regular file");
    }

    std::string error;
    std::vector<std::string> refused;
    const ToolPreferences::Pointer read = preferences.Read(parser, &error, &refused);
    if (!read)
        return BadUsage(error);
    // The preferences are held outside the block below, so they outlive the registry, the settings
    // and the security layer, which are all given a pointer or reference to them.
    Prefs& prefs = *read;
    // A refused key is only reported; the run goes on without ending in a usage error.
    for (const std::string& key : refused)
        std::printf("refused %s\n", key.c_str());

    // exitCode lives outside the block so that the block can destroy every service before main
    // returns. The services are locals installed by address, so each must stay in scope until its
    // Install(nullptr) at the end of the block.
    int exitCode = 0;
    {
        PrefsCoreSettings settings(prefs);
        CoreSettings::Install(&settings);
        ViewerList viewers;
        viewers.AddDefaultViewers();
        MessageBoxService boxes;
        // Every prompt is printed; once the --user answers are used up (or without any) it is
        // answered as cancelled.
        ToolPrompt prompt(std::move(credentials), promptWait);
        AuthenticationPrompt::Install(&prompt);
        ToolDialogs dialogs(answer.toStdString());
        DialogDisplay::Install(&dialogs);
        // Digest authentication's MD5 and client nonces come from the SSL globals.
        SslDigestServices digests;
        DigestServices::Install(&digests);
        // https: the SSL layer with its per-port states; certificate questions follow --answer.
        SslServerSecurity serverSecurity;
        ServerSecurity::Install(&serverSecurity);
        SecurityPreferences::Set(&prefs);
        if (parser.isSet(suitesOption) && !OfferSuiteIds(parser.value(suitesOption).toStdString()))
            return BadUsage("--suites wants known suite ids such as 0002,0005");
        for (const QString& authority : parser.values(authorityOption))
            if (!AddAuthorityOption(QFile::encodeName(authority).toStdString()))
                return BadUsage("--authority: no certificate in '" + authority.toStdString() + "'");
        SslConnectionMaker sslMaker;
        SslConnectionFactory::Install(&sslMaker);
        // Certificates know only two answers: "no" and "cancel" both refuse.
        ToolCertificateQuestion certificateQuestion(answer == "yes");
        CertificateQuestion::Install(&certificateQuestion);
        // Held by pointer rather than as a plain local, because the shutdown has to destroy the
        // registry at a chosen point, while the network hooks and the global handler are still in
        // place.
        auto registry = std::make_unique<UrlRegistry>(&prefs, &viewers);
        // As at start-up: the index first, then the visited links; both are written at exit.
        if (options.cache) {
            registry->ReadCacheIndex();
            registry->ReadVisitedLinks();
        } else {
            registry->SetWritesFilesAtExit(false);
        }
        EngineScriptEnvironment scripts;
        ToolBoxHost boxHost;
        MessageBoxHost::Install(&boxHost);
        // Receivers and script documents point at each other: a receiver holds its document, and
        // the document holds the receiver's message handler. Both lists therefore stay whole until
        // the event loop has ended, and the unique_ptr elements keep their addresses when a vector
        // grows.
        std::vector<std::unique_ptr<ToolScriptDocument>> documents;
        MessageHandler global;
        MessageHandler::SetGlobal(&global);
        ToolNetworkHooks hooks;
        NetworkHooks::Install(&hooks);
        // The global handler gets a timer event every 100 milliseconds, but only while an event
        // loop runs: app.exec below, or the nested loop of a waiting password prompt.
        global.startTimer(100);

        std::vector<std::unique_ptr<FetchReceiver>> receivers;
        // Holds record pointers, not address texts, so two addresses count as the same one when
        // the registry gives them the same record.
        std::set<const UrlRecord*> loaded;
        // All receivers are made before the first load, so an address the registry rejects ends
        // the run with nothing loaded. Numbers shown to the user start at 1.
        for (int i = 0; i < addresses.size(); ++i) {
            const Url url = registry->GetUrl(addresses[i].toLocal8Bit().constData());
            if (url.IsEmpty())
                return BadUsage("'" + addresses[i].toStdString() + "' is not an address");
            const std::string output = i < outputs.size() ? QFile::encodeName(outputs[i]).toStdString() : "";
            receivers.push_back(std::make_unique<FetchReceiver>(i + 1, url, output, options));
            // A javascript: address runs in the document of the address before it.
            if (url.GetRep()->GetType() == URL_JAVASCRIPT) {
                // The address is the one given on the command line, not the one a redirect led to.
                // With no address before it, the script runs in about:blank. All these documents
                // share the single environment in scripts.
                const Url from = i > 0 ? receivers[i - 1]->GetStartUrl() : registry->GetUrl("about:blank");
                documents.push_back(
                    std::make_unique<ToolScriptDocument>(&scripts, from, receivers.back()->GetMessageHandler()));
                receivers.back()->SetScriptDocument(documents.back().get());
            }
        }
        const bool parallel = parser.isSet(parallelOption);
        const int timeoutMs = static_cast<int>(timeout * 1000);
        // Index of the first receiver not yet started. The callback captures it by reference, so
        // every copy of the callback moves the same counter.
        size_t next = 0;
        // Starts the next load (all of them with --parallel); quits when every one ended.
        std::function<void()> advance = [&] {
            while (next < receivers.size()) {
                FetchReceiver* receiver = receivers[next].get();
                // In a serial run this stops a call that comes while the previous load is still
                // going. With addresses A and B, the first call starts A and returns; A's end
                // calls again and starts B; B's end skips the loop and reaches the quit.
                if (next > 0 && !parallel && !receivers[next - 1]->Ended())
                    return;
                // The counter moves before StartLoad, so if a load ends at once and calls advance
                // from inside, that call goes on to the next receiver and does not start this one
                // twice.
                ++next;
                const UrlRecord* record = receiver->GetStartUrl().GetRep();
                FetchReceiver::Start start = FetchReceiver::Start::Load;
                // The first load of a record is a plain Load even with --reload or --no-cache. For
                // "--reload A B A" the starts are Load, Load, Reload. Under --parallel a record
                // counts as loaded as soon as its load has been started.
                if (loaded.count(record) && parser.isSet(reloadOption))
                    start = FetchReceiver::Start::Reload;
                else if (loaded.count(record) && parser.isSet(noCacheOption))
                    start = FetchReceiver::Start::NoCache;
                // Inserted only after the test above; the other way round, even a first load would
                // look like a repeated one.
                loaded.insert(record);
                receiver->StartLoad(start, timeoutMs);
                // A load that has already ended when StartLoad returns does not wait for a
                // callback; the loop goes straight on to the next address.
                if (!parallel && !receiver->Ended())
                    return;
            }
            // Needed for --parallel, where everything is started by the first call and each end
            // comes back here: only the last one to end finds no receiver still running.
            for (const auto& receiver : receivers)
                if (!receiver->Ended())
                    return;
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        };
        // Each receiver keeps its own copy of the function, but the copies refer to the locals
        // here, which must therefore outlive the receivers' last callback.
        for (const auto& receiver : receivers)
            receiver->SetOnEnded(advance);
        // The first call is queued so that it runs inside app.exec. A quit asked for before the
        // loop runs would have no effect, and the program would then wait for ever if all loads
        // ended at once.
        QTimer::singleShot(0, &app, advance);
        app.exec();

        // One failed load is enough for exit code 1, but the remaining steps still run, so stored
        // data and cookies are written out for the loads that worked.
        for (const auto& receiver : receivers)
            if (!receiver->Succeeded())
                exitCode = 1;
        // The parts of a decoded message live as long as the loads that showed them.
        for (const auto& [address, file] : stored)
            if (!WriteStoredData(*registry, address, file))
                exitCode = 1;
        // Receivers go first because they hold pointers to the script documents and Urls from the
        // registry, which is destroyed further down.
        receivers.clear();
        documents.clear();
        MessageBoxHost::Install(nullptr);
        // The cookies have to be printed here, while the registry that holds the cookie store
        // still exists.
        if (parser.isSet(cookiesOption))
            for (const std::string& line : registry->GetCookieStore().DescribeCookies())
                std::printf("%s\n", line.c_str());
        // Pending socket-layer deletes are processed twice, after the connection queues and again
        // after the registry is gone. Both passes come before the network hooks and the global
        // handler are taken away.
        DeleteConnectionQueues();
        ProcessCommDeletes();
        registry.reset();
        ProcessCommDeletes();
        NetworkHooks::Install(nullptr);
        MessageHandler::SetGlobal(nullptr);
        DialogDisplay::Install(nullptr);
        DigestServices::Install(nullptr);
        CertificateQuestion::Install(nullptr);
        SslConnectionFactory::Install(nullptr);
        RandomPool::CloseRandomPool();
        DestroySecurityManager();
        SecurityPreferences::Set(nullptr);
        ServerSecurity::Install(nullptr);
        // The SSL globals go after the digest services that draw on them have been uninstalled,
        // and after the random pool and the security manager have been closed.
        DestroySSLGlobals();
        AuthenticationPrompt::Install(nullptr);
        CoreSettings::Install(nullptr);
    }
    return exitCode;
}

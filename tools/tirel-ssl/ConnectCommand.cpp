// tools/tirel-ssl/ConnectCommand.cpp
// The connect command: SSL connections to servers in one run, every handshake step printed.
#include "tools/tirel-ssl/ConnectClient.h"
#include "tools/tirel-ssl/ToolText.h"

#include "comm/http/ConnectionQueue.h"
#include "comm/sockets/CommEvent.h"
#include "comm/sockets/CommNetworkHooks.h"
#include "core/messages/MessageHandler.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsCoreSettings.h"
#include "core/viewers/ViewerList.h"
#include "ssl/seams/CertificateQuestion.h"
#include "ssl/seams/SslServerSecurity.h"
#include "ssl/store/CertificateImport.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/store/SuiteSelection.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/UrlRegistry.h"

#include <QCoreApplication>
#include <QTimer>

#include <arpa/inet.h>

#include <memory>

namespace ssltool {

namespace {

// Questions are answered as --answer says; the connection prints them.
class FixedAnswer : public CertificateQuestion {
public:
    explicit FixedAnswer(bool accept) : m_accept(accept) {}
    bool Ask(const CertificateQuestionInfo&) override { return m_accept; }

private:
    bool m_accept;
};

struct Target {
    std::string host;
    uint16_t port = 0;
};

// Splits at the last colon, so the host part may itself contain colons: "::1:443" gives host "::1"
// and port 443. The code after Fail relies on it not coming back; without a colon, the whole text
// would be taken for both host and port.
Target ParseTarget(const std::string& text)
{
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        Fail("connect wants HOST:PORT, not \"" + text + "\"");
    Target target;
    target.host = text.substr(0, colon);
    target.port = static_cast<uint16_t>(ParseNumber(text.substr(colon + 1), "port", 65535));
    if (target.port == 0)
        Fail("port 0 is not a port");
    return target;
}

// NAME=ADDRESS, the address in 127.0.0.0/8 only; answers it in network order.
uint32_t ParseResolve(const std::string& text, std::string& name)
{
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        Fail("--resolve wants NAME=ADDRESS");
    name = text.substr(0, equals);
    in_addr address {};
    if (::inet_pton(AF_INET, text.substr(equals + 1).c_str(), &address) != 1 || (ntohl(address.s_addr) >> 24) != 127)
        Fail("--resolve takes only addresses in 127.0.0.0/8");
    return address.s_addr;
}

}  // namespace

// Works in four stages: read all the arguments, install the services the connections need, run the
// event loop until every client has ended, then take everything down in a fixed order. Results go
// to standard output; the return value says whether all connections closed normally.
int ConnectCommand(const std::vector<std::string>& args, Prefs& prefs)
{
    std::string suites;
    std::vector<std::string> authorities;
    bool accept = false;
    std::vector<std::pair<std::string, uint32_t>> resolved;
    ConnectClient::Options options;
    bool parallel = false;
    std::vector<Target> targets;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Steps i onto the value, so the loop does not read it again as an option or a target. The
        // value is taken as it stands, even when it begins with "--".
        auto value = [&](const char* what) -> const std::string& {
            if (i + 1 >= args.size())
                Fail(std::string(what) + " wants a value");
            return args[++i];
        };
        if (arg == "--suites") {
            suites = value("--suites");
        } else if (arg == "--authority") {
            // --authority and --resolve collect their values over repeated use; for the other
            // options with a value, the last one given counts.
            authorities.push_back(value("--authority"));
        } else if (arg == "--answer") {
            const std::string& answer = value("--answer");
            if (answer != "accept" && answer != "refuse")
                Fail("--answer wants accept or refuse");
            accept = answer == "accept";
        } else if (arg == "--resolve") {
            std::string name;
            const uint32_t address = ParseResolve(value("--resolve"), name);
            resolved.emplace_back(name, address);
        } else if (arg == "--request") {
            options.requestPath = value("--request");
        } else if (arg == "--send") {
            options.sendBytes = ReadFile(value("--send"));
            options.send = true;
        } else if (arg == "--save") {
            options.saveDirectory = value("--save");
        } else if (arg == "--parallel") {
            parallel = true;
        } else if (arg == "--timeout") {
            // Seconds on the command line, milliseconds in the options: 5 becomes 5000. At the
            // limit of 3600 the product is 3600000, which fits an int.
            options.timeoutMs = static_cast<int>(ParseNumber(value("--timeout"), "timeout", 3600) * 1000);
        } else if (arg.rfind("--", 0) == 0) {
            // Must stay behind the known options, as it catches everything else that starts with
            // "--". What remains is a target.
            Fail("connect does not know " + arg);
        } else {
            targets.push_back(ParseTarget(arg));
        }
    }
    if (targets.empty())
        Fail("connect wants HOST:PORT");
    if (!options.requestPath.empty() && options.send)
        Fail("--request and --send exclude each other");
    // A timeout of 0 means the default of 30 seconds, not an endless wait.
    if (options.timeoutMs == 0)
        options.timeoutMs = 30000;

    SecurityManager* manager = SecurityManager::LiveOrCreate();
    if (!manager)
        Fail("the security store cannot be loaded");
    // Without --suites the offer is left as it is.
    if (!suites.empty() && !OfferSuiteIds(suites))
        Fail("--suites wants known suite ids such as 0005,000a");
    for (const std::string& authority : authorities)
        if (!AddAuthorityOption(authority))
            Fail("--authority: no certificate in \"" + authority + "\"");

    // The objects installed from here on are locals, and the installers receive their addresses.
    // They must outlive the clients and the registry, and are uninstalled before this function
    // returns.
    PrefsCoreSettings settings(prefs);
    CoreSettings::Install(&settings);
    ViewerList viewers;
    // The server entries drop their per-port SSL states through it when they go.
    SslServerSecurity serverSecurity;
    ServerSecurity::Install(&serverSecurity);
    FixedAnswer question(accept);
    CertificateQuestion::Install(&question);
    // Held by pointer so that it can be destroyed at a chosen moment below, while the services it
    // uses are still installed.
    auto registry = std::make_unique<UrlRegistry>(&prefs, &viewers);
    registry->SetWritesFilesAtExit(false);
    MessageHandler global;
    MessageHandler::SetGlobal(&global);
    CommNetworkHooks hooks;
    NetworkHooks::Install(&hooks);
    global.startTimer(100);

    std::vector<std::unique_ptr<ConnectClient>> clients;
    for (size_t i = 0; i < targets.size(); ++i) {
        ServerEntry* server = registry->FindServer(targets[i].host.c_str(), true);
        // Names are compared exactly, including case. If a name was given twice, the later address
        // overwrites the earlier one.
        for (const auto& [name, address] : resolved)
            if (server && name == targets[i].host)
                server->SetAddress(address);
        // Numbers follow the order of the targets and start at 1; they begin each printed line and
        // name the saved file.
        clients.push_back(std::make_unique<ConnectClient>(static_cast<int>(i + 1), server, targets[i].port, options));
    }
    size_t next = 0;
    // Runs once at the start and again after each client ends. With --parallel the first run
    // starts them all; otherwise each run starts one. For two targets in turn: the first run
    // starts 1, its end starts 2, and the end of 2 finds nothing left to start and quits the loop.
    // It refers to locals of this function, which stay alive because exec returns before they go.
    std::function<void()> advance = [&] {
        while (next < clients.size()) {
            if (next > 0 && !parallel && !clients[next - 1]->Ended())
                return;
            clients[next++]->Start(advance);
            if (!parallel)
                return;
        }
        for (const auto& client : clients)
            if (!client->Ended())
                return;
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    };
    // Queued rather than called, so that the first connection starts inside the running event
    // loop.
    QTimer::singleShot(0, QCoreApplication::instance(), advance);
    QCoreApplication::exec();

    // One connection that failed or timed out is enough for status 1.
    int status = 0;
    for (const auto& client : clients)
        if (!client->Succeeded())
            status = 1;
    for (auto& client : clients) {
        // The unique_ptr gives up ownership first, because a layer that is not yet safe to delete
        // must go through EndComm instead of being destroyed here.
        CommLayer* layer = client.release();
        if (layer->SafeToDelete())
            delete layer;
        else
            layer->EndComm();
    }
    ProcessCommDeletes();
    // The registry goes after the clients, whose connections were built on its server entries, and
    // before ServerSecurity is uninstalled, because the entries still use that on their way out.
    registry.reset();
    ProcessCommDeletes();
    CommLayer::FinalDeletionPass();
    // Clears the global pointers before the local objects behind them go out of scope.
    NetworkHooks::Install(nullptr);
    MessageHandler::SetGlobal(nullptr);
    CertificateQuestion::Install(nullptr);
    ServerSecurity::Install(nullptr);
    CoreSettings::Install(nullptr);
    return status;
}

}  // namespace ssltool

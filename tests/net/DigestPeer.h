// tests/net/DigestPeer.h
// An apache2 with mod_auth_digest on 127.0.0.1 for the Digest tests, and a plain HTTP/1.1 client.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <arpa/inet.h>
#include <csignal>
#include <fstream>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tirel::test {

// One response: status and fields (the body is kept whole).
struct PeerResponse {
    // Stays 0 when the connection fails or no complete header arrives, so a test can tell that
    // from a real answer.
    int status = 0;
    std::vector<std::pair<std::string, std::string>> fields;
    std::string body;

    // The name is matched without regard to case and the first match wins; an absent field and an
    // empty one both give an empty string.
    std::string Field(const std::string& name) const
    {
        for (const auto& [key, value] : fields)
            if (strcasecmp(key.c_str(), name.c_str()) == 0)
                return value;
        return {};
    }
};

// Started by the test in a private folder, on a free port, and stopped at its end. The
// folder /private/ is protected by Digest (realm "testrealm", user Mufasa, password
// "Circle Of Life", qop auth); nonces live nonceLifetime seconds.
class DigestPeer {
public:
    static constexpr const char* kBinary = "/usr/sbin/apache2";
    static constexpr const char* kModules = "/usr/lib/apache2/modules/";

    explicit DigestPeer(int nonceLifetime = 300) : m_lifetime(nonceLifetime) {}
    // The server is stopped and reaped before the members go, so m_dir removes the folder only
    // once the server's main process has ended.
    ~DigestPeer() { Stop(); }

    // False (with a test failure) when the server cannot be started.
    bool Start()
    {
        if (::access(kBinary, X_OK) != 0) {
            ADD_FAILURE() << kBinary << " is missing (scripts/setup.sh installs apache2)";
            return false;
        }
        const std::string root = m_dir.path().toStdString();
        // The server's children run as nobody: the folder must be readable by them.
        ::chmod(root.c_str(), 0755);
        ::mkdir((root + "/www").c_str(), 0755);
        ::mkdir((root + "/www/private").c_str(), 0755);
        ::mkdir((root + "/run").c_str(), 0755);
        Write(root + "/www/private/index.html", "hello\n");
        // The password file holds user, realm and the MD5 of user:realm:password. The realm is
        // part of the hash, so it must equal AuthName in the configuration below, or the right
        // password would be refused.
        Write(root + "/digest.pw", "Mufasa:testrealm:" + Md5Hex("Mufasa:testrealm:Circle Of Life") + "\n");
        m_port = FreePort();
        const std::string modules = kModules;
        std::string conf = "ServerRoot \"" + root +
            "\"\nServerName 127.0.0.1\nListen 127.0.0.1:" + std::to_string(m_port) + "\nPidFile " + root +
            "/run/httpd.pid\nDefaultRuntimeDir " + root + "/run\nErrorLog " + root + "/error.log\nLogLevel warn\n";
        // Each name is used twice: auth_digest becomes "LoadModule auth_digest_module
        // /usr/lib/apache2/modules/mod_auth_digest.so".
        for (const char* module :
             {"mpm_prefork", "authz_core", "authn_core", "authn_file", "authz_user", "auth_digest"})
            conf += "LoadModule " + std::string(module) + "_module " + modules + "mod_" + module + ".so\n";
        // Only root can switch to another user, so a run as an ordinary user leaves these lines
        // out.
        if (::geteuid() == 0)
            conf += "User nobody\nGroup nogroup\n";
        conf += "StartServers 1\nMinSpareServers 1\nMaxSpareServers 2\nKeepAlive Off\n"
                "DocumentRoot \"" +
            root + "/www\"\n<Directory \"" + root +
            "/www\">\n  Require all granted\n</Directory>\n"
            "<Directory \"" +
            root +
            "/www/private\">\n  AuthType Digest\n  AuthName \"testrealm\"\n"
            "  AuthDigestDomain /private/\n  AuthDigestProvider file\n  AuthDigestNonceLifetime " +
            std::to_string(m_lifetime) + "\n  AuthUserFile \"" + root +
            "/digest.pw\"\n  Require valid-user\n</Directory>\n";
        Write(root + "/httpd.conf", conf);

        const std::string confPath = root + "/httpd.conf";
        // FOREGROUND keeps the server from detaching, so m_pid stays the process that Stop must
        // signal and reap. When exec fails, the child leaves with _exit, which skips the exit
        // handlers and buffers copied from the test process.
        m_pid = ::fork();
        if (m_pid == 0) {
            // A session and process group of its own: the server signals its whole group
            // when it stops, which must never reach the test run.
            ::setsid();
            ::execl(kBinary, kBinary, "-f", confPath.c_str(), "-DFOREGROUND", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        if (m_pid < 0) {
            ADD_FAILURE() << "cannot start " << kBinary;
            return false;
        }
        // The port opens some time after the fork, so it is tried up to 100 times with 50 ms
        // between, about 5 seconds. On timeout m_pid stays set, and Stop still ends the process.
        for (int i = 0; i < 100; ++i) {
            if (CanConnect())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "apache2 did not start on port " << m_port;
        return false;
    }

    void Stop()
    {
        // The condition keeps -1 away from kill, which would signal every process it may reach,
        // and makes a second call or one without a started server do nothing.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);  // the server stops its children itself
            int status = 0;
            ::waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
    }

    uint16_t Port() const { return m_port; }

    // One GET with "Connection: close"; extra is inserted before the blank line.
    PeerResponse Get(const std::string& path, const std::string& extra = std::string()) const
    {
        PeerResponse response;
        const int fd = Connect();
        if (fd < 0)
            return response;
        const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(m_port) +
            "\r\nConnection: close\r\n" + extra + "\r\n";
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        std::string bytes;
        char buffer[4096];
        // The server closes the connection after its answer, so reading until recv gives 0
        // collects the response without looking at Content-Length.
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            bytes.append(buffer, static_cast<size_t>(n));
        ::close(fd);
        const size_t end = bytes.find("\r\n\r\n");
        if (end == std::string::npos)
            return response;
        response.body = bytes.substr(end + 4);
        size_t at = bytes.find("\r\n");
        // The space must lie in the first line: "HTTP/1.1 401 Unauthorized" has it at 8, and atoi
        // reads 401 from 9 and stops at the next space.
        if (bytes.compare(0, 5, "HTTP/") == 0 && bytes.find(' ') < at)
            response.status = std::atoi(bytes.c_str() + bytes.find(' ') + 1);
        // Here at is the CRLF before the next field, so the first pass skips the status line. The
        // last field's own CRLF is the one at end, which stops the loop; a header without fields
        // never enters it.
        while (at < end) {
            const size_t next = bytes.find("\r\n", at + 2);
            const std::string line = bytes.substr(at + 2, next - at - 2);
            const size_t colon = line.find(':');
            if (colon != std::string::npos)
                response.fields.emplace_back(line.substr(0, colon),
                                             line.substr(line.find_first_not_of(' ', colon + 1)));
            at = next;
        }
        return response;
    }

private:
    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream(path) << text;
        ::chmod(path.c_str(), 0644);
    }

    static std::string Md5Hex(const std::string& text)
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
        std::string hex;
        for (unsigned int i = 0; i < size; ++i) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02x", digest[i]);
            hex += pair;
        }
        return hex;
    }

    static uint16_t FreePort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and bind lets the system choose a free one, which getsockname
        // then reads back.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(fd);
        return ntohs(address.sin_port);
    }

    // The caller must close the returned descriptor; on failure it is closed here and -1 returned.
    int Connect() const
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_port = htons(m_port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    bool CanConnect() const
    {
        const int fd = Connect();
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }

    QTemporaryDir m_dir;
    int m_lifetime;
    uint16_t m_port = 0;
    pid_t m_pid = -1;
};

}  // namespace tirel::test

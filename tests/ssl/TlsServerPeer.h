// tests/ssl/TlsServerPeer.h
// A TLS server program (openssl s_server) started by a test on 127.0.0.1 and a free port, with its own certificate.
#pragma once

#include "tests/ssl/SslPeers.h"

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

namespace ssltest {

inline int FreeLocalPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(s);
    return port;
}

inline bool PortAnswers(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return ok;
}

// A self-signed RSA certificate for the names (the first is the subject's common name, all
// go into subjectAltName), made in the folder.
struct ServerCertificate {
    std::string key;
    std::string certificate;

    ServerCertificate(const ScratchFolder& folder, const std::string& name, int bits = 1024,
                      const std::string& altNames = "")
    {
        key = folder.Path(name + ".key");
        certificate = folder.Path(name + ".pem");
        std::vector<std::string> args = {"req",      "-x509",   "-newkey",     "rsa:" + std::to_string(bits),
                                         "-nodes",   "-subj",   "/CN=" + name, "-days",
                                         "2",        "-keyout", key,           "-out",
                                         certificate};
        if (!altNames.empty()) {
            args.push_back("-addext");
            args.push_back("subjectAltName=" + altNames);
        }
        Openssl(args);
    }
};

// openssl s_server with the given options after the certificate; stopped with the object.
class TlsServerPeer {
public:
    TlsServerPeer() = default;
    TlsServerPeer(const TlsServerPeer&) = delete;
    TlsServerPeer& operator=(const TlsServerPeer&) = delete;
    ~TlsServerPeer() { Stop(); }

    bool Start(const ServerCertificate& certificate, const std::vector<std::string>& options)
    {
        m_port = FreeLocalPort();
        std::vector<std::string> argv = {TIREL_OPENSSL, "s_server",
                                         "-accept",     "127.0.0.1:" + std::to_string(m_port),
                                         "-cert",       certificate.certificate,
                                         "-key",        certificate.key,
                                         "-quiet"};
        argv.insert(argv.end(), options.begin(), options.end());
        return Launch(argv);
    }

    // gnutls-serv --http with RC4, triple DES, MD5 MACs and RSA key exchange allowed under TLS 1.0. It
    // listens on every interface; the tests connect to 127.0.0.1 only.
    // With a body file, every request gets it as a 200 response (HTTP/1.0, Content-Length,
    // then the close).
    bool StartGnutls(const ServerCertificate& certificate, const std::string& body = "")
    {
        m_port = FreeLocalPort();
        std::vector<std::string> argv = {"/usr/bin/gnutls-serv",
                                         "--http",
                                         "-a",
                                         "--x509certfile=" + certificate.certificate,
                                         "--x509keyfile=" + certificate.key,
                                         "-p",
                                         std::to_string(m_port),
                                         "--priority",
                                         "NORMAL:+VERS-TLS1.0:+ARCFOUR-128:+3DES-CBC:+RSA:+SHA1:+MD5:%COMPAT"};
        if (!body.empty())
            argv.push_back("--httpdata=" + body);
        return Launch(argv);
    }

    // A server program of the test's choosing on a port it picked.
    bool Launch(const std::vector<std::string>& argv, int port)
    {
        m_port = port;
        return Launch(argv);
    }

    bool Launch(const std::vector<std::string>& argv)
    {
        if (::access(argv[0].c_str(), X_OK) != 0) {
            ADD_FAILURE() << argv[0] << " is missing (scripts/setup.sh installs it)";
            return false;
        }
        m_child = fork();
        if (m_child == 0) {
            const int null = ::open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            std::vector<char*> args;
            for (const std::string& a : argv)
                args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(args[0], args.data());
            _exit(127);
        }
        for (int i = 0; i < 100; ++i) {
            if (PortAnswers(m_port))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << argv[0] << " did not start";
        return false;
    }

    void Stop()
    {
        if (m_child > 0) {
            ::kill(m_child, SIGTERM);
            waitpid(m_child, nullptr, 0);
        }
        m_child = -1;
    }

    int Port() const { return m_port; }

private:
    pid_t m_child = -1;
    int m_port = 0;
};

}  // namespace ssltest

// tests/ui/tst_HttpsScreen.cpp
// The program on a real X server loads an https page from gnutls-serv: the certificate question box, Alt+Y, the page.
#include "tests/support/EventLoop.h"
#include "tests/ui/ScreenFixture.h"

#include <QImage>
#include <QRect>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace tirel::test {
namespace {

// Binds 127.0.0.1:0 to learn a free port (port 0 asks for one), or connects to a port.
int LocalSocket(int port, bool connectTo)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t length = sizeof address;
    // 0 stands for every failure, which works because no usable port has that number.
    int result = 0;
    if (connectTo)
        result = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ? port : 0;
    else if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
             ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        result = ntohs(address.sin_port);
    ::close(s);
    // The socket is closed by now in both uses, so a port learned by binding is free again for the
    // server to take.
    return result;
}

// Pixels of the rectangle that are not near white: text drawn on the page.
int Inked(const QImage& image, const QRect& rect)
{
    int n = 0;
    // Cutting the rectangle to the image keeps pixelColor() within its bounds; a null image leaves
    // nothing to loop over and gives 0.
    const QRect inside = rect & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += image.pixelColor(x, y).lightness() < 128;
    return n;
}

class HttpsScreenTest : public ScreenTest {
protected:
    // A self-signed certificate for localhost and gnutls-serv --http on 127.0.0.1 with RC4
    // allowed under TLS 1.0; its port.
    int StartGnutls()
    {
        // Either tool missing ends in 0, like each later step that fails, and the test then stops
        // at its check of the port.
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        const QString gnutls = QStandardPaths::findExecutable(QStringLiteral("gnutls-serv"));
        if (openssl.isEmpty() || gnutls.isEmpty())
            return 0;
        const QString key = home.filePath(QStringLiteral("server.key"));
        const QString certificate = home.filePath(QStringLiteral("server.pem"));
        QProcess make;
        // -nodes leaves the key without a passphrase, so the server can read it unattended. The
        // subject and the alternative name are both localhost, the host name the test puts in the
        // address.
        make.start(openssl,
                   {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                    QStringLiteral("rsa:1024"), QStringLiteral("-nodes"), QStringLiteral("-subj"),
                    QStringLiteral("/CN=localhost"), QStringLiteral("-days"), QStringLiteral("2"),
                    QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost"),
                    QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate});
        if (!make.waitForFinished(30000) || make.exitCode() != 0)
            return 0;
        const int port = LocalSocket(0, false);
        if (port == 0)
            return 0;
        server.start(gnutls,
                     {QStringLiteral("--http"), QStringLiteral("-a"), QStringLiteral("--x509certfile=") + certificate,
                      QStringLiteral("--x509keyfile=") + key, QStringLiteral("-p"), QString::number(port),
                      QStringLiteral("--priority"),
                      QStringLiteral("NORMAL:+VERS-TLS1.0:+ARCFOUR-128:+RSA:+SHA1:%COMPAT")});
        if (!server.waitForStarted(10000))
            return 0;
        // A started process need not be listening yet, so a connection is tried again and again
        // for up to 20 seconds; only a successful one makes the port worth returning.
        const bool listening = RunEventLoopUntil([port] { return LocalSocket(port, true) != 0; }, 20000);
        return listening ? port : 0;
    }
};

TEST_F(HttpsScreenTest, SignerQuestionAcceptedWithAltYShowsThePage)
{
    const int port = StartGnutls();
    ASSERT_NE(port, 0) << "gnutls-serv did not start (scripts/setup.sh installs gnutls-bin)";
    const QString address = QStringLiteral("https://localhost:%1/").arg(port);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TIREL_PROGRAM),
                  {QStringLiteral("-geom=0,0,800,600"), QStringLiteral("-page=") + address});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QString box = WaitWindow(QStringLiteral("Certificate signer not found"));
    ASSERT_FALSE(box.isEmpty()) << program.readAllStandardError().toStdString();
    RunEventLoopFor(500);
    Screenshot(QStringLiteral("https-question.png"));
    Keys(box, {QStringLiteral("alt+y")});
    // The title is matched as a pattern, hence the escaped dot and brackets. The address appears
    // in it only once the question has been answered and the page opened.
    ASSERT_TRUE(RunEventLoopUntil(
        [&] { return !FindWindow(QStringLiteral("Tirel 4\\.0b1 - \\[https://localhost:%1/\\]").arg(port)).isEmpty(); },
        kWindowWaitMs));
    // The page is gnutls-serv's report of the session: lines of text below the toolbars.
    bool drawn = false;
    QImage page;
    RunEventLoopUntil(
        [&] {
            page = Screenshot(QStringLiteral("https-page.png"));
            // The rectangle covers x 0 to 779 and y 80 to 529 of the screen. An empty white page
            // gives about 0 dark pixels, so more than 2000 means that lines of text are there.
            drawn = Inked(page, QRect(0, 80, 780, 450)) > 2000;
            return drawn;
        },
        20000);
    EXPECT_TRUE(drawn);
    // The box must also be gone, not merely have let the page load behind it.
    EXPECT_TRUE(FindShown(QStringLiteral("Certificate signer not found")).isEmpty());
}

}  // namespace
}  // namespace tirel::test

// tests/net/tst_FtpLoad.cpp
// FTP loads through the record, the FTP load handler and the connections, against a scripted peer.
#include "FtpFixture.h"

#include "comm/ftp/FtpConnection.h"
#include "comm/ftp/FtpRequest.h"
#include "comm/ftp/FtpServerQueue.h"
#include "comm/sockets/SocketComm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::FtpReceiver;
using tirel::test::PeerProcess;
using tirel::test::RunEventLoopUntil;

// The login every anonymous conversation starts with.
const std::vector<std::string> kLogin = {"say 220 ready\\r\\n", "say 331 guest ok\\r\\n", "say 230 in\\r\\n"};
// One entry fewer than kLogin, because the server speaks first: the 220 greeting answers no
// command. The line ends are spelled out as backslash text, the form in which the expected
// commands are compared.
const std::vector<std::string> kLoginCommands = {"USER anonymous\\r\\n", "PASS tirel@\\r\\n"};

// One scripted load. Each script step answers one command, in order, after a first step that
// greets the client, so script and commands have to be changed together. QUIT takes no step.
struct Conversation {
    const char* name;
    std::string path;                   // the address after "ftp://127.0.0.1:PORT/"
    std::vector<std::string> script;    // after the login (the whole script when login is false)
    std::vector<std::string> commands;  // after the login commands
    int failedId;                       // 0: loaded
    std::string bytes;                  // stored when loaded
    // Kept last with a default so that most rows can leave it out. A row that sets it to false
    // supplies its own greeting and login replies, and lists the login commands it expects.
    bool login = true;
};

// The rows show how a path is walked. Each segment is tried with SIZE, where 213 means a file, and
// a refusal leads to CWD. After a 500 to SIZE the remaining segments use CWD alone and the later
// SIZE is left out too. A refused CWD on the last segment means a file, so the load goes on to
// RETR; on an earlier segment it ends the load with 33062.
std::vector<Conversation> Conversations()
{
    // The data connection closes 100 ms before the final 226, so a load has to cope with the two
    // ends arriving apart. The row with 426 in that place shows why the data's end alone is no
    // success: its three bytes arrive, yet the load must fail.
    const std::string transfer = "say 150 go\\r\\n | accept | data hello | dataclose | wait 100 | say 226 done\\r\\n";
    // SIZE is sent again after TYPE and MODE, and a refusal at that point does not stop the load.
    // In the block mode rows a header is one flag byte and a two-byte length, high byte first. 10
    // 00 04 covers "MARK", which is skipped; 00 00 03 brings "hel"; 40 00 02 brings "lo" and ends
    // the file without the data connection closing. The header 00 00 10 promises 16 bytes but only
    // "abc" follows, so that load fails.
    return {
        {"file_with_size_type_and_refused_block_mode",
         "f.bin",
         {"say 213 5\\r\\n", "say 200 ok\\r\\n", "say 504 no\\r\\n", "say 213 5\\r\\n", "pasv", transfer},
         {"SIZE f.bin\\r\\n", "TYPE I\\r\\n", "MODE B\\r\\n", "SIZE f.bin\\r\\n", "PASV\\r\\n", "RETR f.bin\\r\\n"},
         0,
         "hello"},
        {"three_segments_walked_with_size_and_cwd",
         "a/b/c.txt",
         {"say 550 no\\r\\n", "say 250 ok\\r\\n", "say 550 no\\r\\n", "say 250 ok\\r\\n", "say 213 5\\r\\n",
          "say 200 ok\\r\\n", "say 504 no\\r\\n", "say 213 5\\r\\n", "pasv", transfer},
         {"SIZE a\\r\\n", "CWD a\\r\\n", "SIZE b\\r\\n", "CWD b\\r\\n", "SIZE c.txt\\r\\n", "TYPE I\\r\\n",
          "MODE B\\r\\n", "SIZE c.txt\\r\\n", "PASV\\r\\n", "RETR c.txt\\r\\n"},
         0,
         "hello"},
        {"size_unsupported_walks_with_cwd_and_a_failed_last_cwd_is_a_file",
         "a/f",
         {"say 500 what\\r\\n", "say 250 ok\\r\\n", "say 550 not a directory\\r\\n", "say 200 ok\\r\\n",
          "say 502 no\\r\\n", "pasv", transfer},
         {"SIZE a\\r\\n", "CWD a\\r\\n", "CWD f\\r\\n", "TYPE I\\r\\n", "MODE B\\r\\n", "PASV\\r\\n", "RETR f\\r\\n"},
         0,
         "hello"},
        {"block_mode_skips_a_restart_marker_and_ends_at_the_end_of_file_block",
         "f.bin",
         {"say 213 5\\r\\n", "say 200 ok\\r\\n", "say 200 block\\r\\n", "say 213 5\\r\\n", "pasv",
          "say 150 go\\r\\n | accept | data \\x10\\x00\\x04MARK\\x00\\x00\\x03hel\\x40\\x00\\x02lo | wait 100 | say "
          "226 "
          "done\\r\\n"},
         {"SIZE f.bin\\r\\n", "TYPE I\\r\\n", "MODE B\\r\\n", "SIZE f.bin\\r\\n", "PASV\\r\\n", "RETR f.bin\\r\\n"},
         0,
         "hello"},
        {"block_header_longer_than_its_data_is_cut",
         "f.bin",
         {"say 213 5\\r\\n", "say 200 ok\\r\\n", "say 200 block\\r\\n", "say 213 5\\r\\n", "pasv",
          "say 150 go\\r\\n | accept | data \\x00\\x00\\x10abc | dataclose | wait 100 | say 226 done\\r\\n"},
         {"SIZE f.bin\\r\\n", "TYPE I\\r\\n", "MODE B\\r\\n", "SIZE f.bin\\r\\n", "PASV\\r\\n", "RETR f.bin\\r\\n"},
         33063,
         ""},
        {"aborted_transfer_fails_after_its_data_closed",
         "f.bin",
         {"say 213 5\\r\\n", "say 200 ok\\r\\n", "say 504 no\\r\\n", "say 213 5\\r\\n", "pasv",
          "say 150 go\\r\\n | accept | data hel | dataclose | wait 200 | say 426 aborted\\r\\n"},
         {"SIZE f.bin\\r\\n", "TYPE I\\r\\n", "MODE B\\r\\n", "SIZE f.bin\\r\\n", "PASV\\r\\n", "RETR f.bin\\r\\n"},
         33063,
         ""},
        {"pasv_address_is_ignored_for_the_control_peer",
         "f.bin",
         {"say 213 5\\r\\n", "say 200 ok\\r\\n", "say 504 no\\r\\n", "say 213 5\\r\\n", "pasv 10,1,2,3", transfer},
         {"SIZE f.bin\\r\\n", "TYPE I\\r\\n", "MODE B\\r\\n", "SIZE f.bin\\r\\n", "PASV\\r\\n", "RETR f.bin\\r\\n"},
         0,
         "hello"},
        {"pasv_number_above_255_fails",
         "f.bin",
         {"say 213 5\\r\\n", "say 200 ok\\r\\n", "say 504 no\\r\\n", "say 213 5\\r\\n",
          "pasvraw 227 Entering Passive Mode (127,0,0,1,300,1)\\r\\n"},
         {"SIZE f.bin\\r\\n", "TYPE I\\r\\n", "MODE B\\r\\n", "SIZE f.bin\\r\\n", "PASV\\r\\n"},
         33064,
         ""},
        {"missing_file_is_unavailable",
         "nodir/f.bin",
         {"say 550 no\\r\\n", "say 550 no such directory\\r\\n"},
         {"SIZE nodir\\r\\n", "CWD nodir\\r\\n"},
         33062,
         ""},
        {"ascii_type_and_size_refused_in_ascii_mode",
         "t.txt;type=a",
         {"say 550 no\\r\\n", "say 550 not a directory\\r\\n", "say 200 ascii\\r\\n", "say 504 no\\r\\n",
          "say 550 SIZE not allowed in ASCII mode\\r\\n", "pasv", transfer},
         {"SIZE t.txt\\r\\n", "CWD t.txt\\r\\n", "TYPE A\\r\\n", "MODE B\\r\\n", "SIZE t.txt\\r\\n", "PASV\\r\\n",
          "RETR t.txt\\r\\n"},
         0,
         "hello"},
        {"multi_line_greeting_is_one_reply",
         "f.bin",
         {"say 220-Welcome\\r\\n220-to the test\\r\\n220 ready\\r\\n", "say 331 guest ok\\r\\n", "say 230 in\\r\\n",
          "say 213 5\\r\\n", "say 200 ok\\r\\n", "say 504 no\\r\\n", "say 213 5\\r\\n", "pasv", transfer},
         {"USER anonymous\\r\\n", "PASS tirel@\\r\\n", "SIZE f.bin\\r\\n", "TYPE I\\r\\n", "MODE B\\r\\n",
          "SIZE f.bin\\r\\n", "PASV\\r\\n", "RETR f.bin\\r\\n"},
         0,
         "hello",
         false},
        {"service_closing_at_the_greeting",
         "f.bin",
         {"say 421 too many users\\r\\n"},
         {"QUIT\\r\\n"},
         33056,
         "",
         false},
        {"crlf_in_the_path_is_refused_before_any_command", "a%0D%0ADELE%20x", {}, {}, 33062, "", false},
        {"lower_case_line_feed_escape_is_refused_too", "a%0aDELE", {}, {}, 33062, "", false},
        {"control_connection_lost_mid_transfer_fails",
         "f.bin",
         {"say 213 5\\r\\n", "say 200 ok\\r\\n", "say 504 no\\r\\n", "say 213 5\\r\\n", "pasv",
          "say 150 go\\r\\n | accept | data hel | close"},
         {"SIZE f.bin\\r\\n", "TYPE I\\r\\n", "MODE B\\r\\n", "SIZE f.bin\\r\\n", "PASV\\r\\n", "RETR f.bin\\r\\n"},
         33063,
         ""},
        {"reply_without_end_past_64_kilobytes_fails",
         "f.bin",
         {"say 220 ready\\r\\n", "say 331-" + std::string(70000, 'x') + "\\r\\n"},
         {"USER anonymous\\r\\n", "QUIT\\r\\n"},
         33057,
         "",
         false},
    };
}

class FtpConversationTest : public tirel::test::FtpFixture, public ::testing::WithParamInterface<Conversation> {};

// Checks the exact conversation as well as the outcome, so an additional, missing or reordered
// command fails even when the file arrives intact.
TEST_P(FtpConversationTest, SendsTheCommandsAndEndsTheLoad)
{
    const Conversation& c = GetParam();
    // Without the login the script starts empty. For the two paths with an escaped line break both
    // lists then stay empty, which requires that not even USER is sent.
    std::vector<std::string> script = c.login ? kLogin : std::vector<std::string>();
    script.insert(script.end(), c.script.begin(), c.script.end());
    PeerProcess peer;
    // The peer has to be running before the address is built, since its port is part of the
    // address.
    ASSERT_TRUE(StartPeer(peer, script));
    FtpReceiver r;
    UrlRecord* record = Load("ftp://127.0.0.1:" + std::to_string(peer.Port()) + "/" + c.path, r);
    std::vector<std::string> expected = c.login ? kLoginCommands : std::vector<std::string>();
    expected.insert(expected.end(), c.commands.begin(), c.commands.end());
    EXPECT_EQ(Commands(peer), expected);
    // For a failed load only the status and the message number are compared. The bytes of such a
    // row are not looked at, so a partial "hel" may or may not be stored.
    if (c.failedId) {
        EXPECT_EQ(record->GetLoadStatus(false), URL_LOAD_FAILED);
        EXPECT_EQ(r.FailedId(), c.failedId);
    } else {
        EXPECT_EQ(record->GetLoadStatus(false), URL_LOADED);
        EXPECT_EQ(r.FailedId(), 0);
        EXPECT_EQ(Stored(record), c.bytes);
    }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Conversations, FtpConversationTest, ::testing::ValuesIn(Conversations()),
                         [](const ::testing::TestParamInfo<Conversation>& info) { return info.param.name; });

class FtpLoadTest : public tirel::test::FtpFixture {
protected:
    std::string Address(PeerProcess& peer, const std::string& rest, const std::string& login = "")
    {
        return "ftp://" + login + "127.0.0.1:" + std::to_string(peer.Port()) + "/" + rest;
    }
};

TEST_F(FtpLoadTest, ListingPageEscapesTheServerTextAndListsTheEntries)
{
    PeerProcess peer;
    std::vector<std::string> script = kLogin;
    // The reply to CWD has two lines, and the text of the first is what the page shows above the
    // entries. The listing also holds a "total 2" line and a link with a target, to see what
    // becomes of both.
    script.insert(script.end(),
                  {"say 550 no\\r\\n", "say 250-Welcome <b>&\\r\\n250 ok\\r\\n", "say 200 ok\\r\\n", "say 504 no\\r\\n",
                   "pasv",
                   "say 150 go\\r\\n | accept | data total 2\\r\\n-rw-r--r-- 1 o g 1025 Mar 3 1999 b.txt\\r\\n"
                   "lrwxrwxrwx 1 o g 7 Jan 1 2000 link -> target\\r\\n | dataclose | wait 100 | say 226 done\\r\\n"});
    ASSERT_TRUE(StartPeer(peer, script));
    FtpReceiver r;
    UrlRecord* record = Load(Address(peer, "pub/"), r);
    std::vector<std::string> expected = kLoginCommands;
    // A directory gets no second SIZE before PASV, unlike a file, and LIST takes the place of
    // RETR. It needs no path because CWD has already entered the directory.
    expected.insert(expected.end(),
                    {"SIZE pub\\r\\n", "CWD pub\\r\\n", "TYPE I\\r\\n", "MODE B\\r\\n", "PASV\\r\\n", "LIST\\r\\n"});
    EXPECT_EQ(Commands(peer), expected);
    ASSERT_EQ(record->GetLoadStatus(false), URL_LOADED);
    EXPECT_STREQ(record->GetMimeType(), "text/html");
    const std::string page = Stored(record);
    EXPECT_NE(page.find("<PRE>"), std::string::npos) << page;
    EXPECT_NE(page.find("Welcome &lt;b&gt;&amp;\r\n\n<HR>\n<A href=\"..\">Up to Parent Directory</A>\r\n"),
              std::string::npos)
        << page;
    // The earlier search proves that the escaped text is there; this one proves that the raw tag
    // is nowhere else in the page.
    EXPECT_EQ(page.find("<b>"), std::string::npos) << page;
    const std::string entry = "<IMG SRC=\"internal-unknown\">  <A HREF=\"b.txt\">b.txt</A>" + std::string(25, ' ') +
        "1.00 kB    03.03.1999  00:00:00";
    EXPECT_NE(page.find(entry), std::string::npos) << page;
    // The link's name ends before " -> target", and it gets a slash like a directory.
    const size_t link = page.find("<A HREF=\"link/\">link/</A>");
    EXPECT_NE(link, std::string::npos) << page;
    // If the file's line were absent, find would return npos, the largest value, and this
    // comparison would fail too.
    EXPECT_LT(page.find(entry), link);
}

// The second load reuses a connection that is logged in and already in "pub". It therefore sends
// no USER, PASS or CWD and asks for "f.bin" relative to that directory. MODE B is not tried again
// after its 504, while TYPE and SIZE are.
TEST_F(FtpLoadTest, IdleConnectionServesTheNextRequestBelowItsDirectory)
{
    PeerProcess peer;
    std::vector<std::string> script = kLogin;
    script.insert(
        script.end(),
        {"say 550 no\\r\\n", "say 250 ok\\r\\n", "say 200 ok\\r\\n", "say 504 no\\r\\n", "pasv",
         "say 150 go\\r\\n | accept | data -rw-r--r-- 1 o g 5 Mar 3 1999 f.bin\\r\\n | dataclose | wait 100 | "
         "say 226 done\\r\\n",
         // The second request, on the same connection.
         "say 213 5\\r\\n", "say 200 ok\\r\\n", "say 213 5\\r\\n", "pasv",
         "say 150 go\\r\\n | accept | data hello | dataclose | wait 100 | say 226 done\\r\\n"});
    ASSERT_TRUE(StartPeer(peer, script));
    FtpReceiver first;
    // This load comes first and alone, so that its control connection is idle by the time the
    // second one asks for the same server.
    Load(Address(peer, "pub/"), first);
    FtpReceiver second;
    UrlRecord* file = Load(Address(peer, "pub/f.bin"), second);
    std::vector<std::string> expected = kLoginCommands;
    expected.insert(expected.end(),
                    {"SIZE pub\\r\\n", "CWD pub\\r\\n", "TYPE I\\r\\n", "MODE B\\r\\n", "PASV\\r\\n", "LIST\\r\\n",
                     "SIZE f.bin\\r\\n", "TYPE I\\r\\n", "SIZE f.bin\\r\\n", "PASV\\r\\n", "RETR f.bin\\r\\n"});
    EXPECT_EQ(Commands(peer), expected);
    // A second control connection would show here as another ACCEPT, even if the commands happened
    // to match.
    EXPECT_EQ(peer.CountLines("ACCEPT "), 1);
    EXPECT_EQ(Stored(file), "hello");
}

TEST_F(FtpLoadTest, IdleFtpConnectionUsedLongerAgoThanAnIdleHttpOneIsClosedForRoom)
{
    // Two slots in all: an idle FTP control connection, then an idle HTTP one, fill them.
    // A third server needs a slot: the FTP connection, used longer ago, is the one closed.
    prefs->SetMaxConnectionsTotal(2);
    PeerProcess ftp;
    std::vector<std::string> script = kLogin;
    script.insert(script.end(),
                  {"say 213 5\\r\\n", "say 200 ok\\r\\n", "say 504 no\\r\\n", "say 213 5\\r\\n", "pasv",
                   "say 150 go\\r\\n | accept | data hello | dataclose | wait 100 | say 226 done\\r\\n"});
    ASSERT_TRUE(StartPeer(ftp, script));
    // The length tells the client where the body ends, so the connection need not close to mark it
    // and can stay open as an idle one.
    const std::string ok = "HTTP/1.1 200 OK\\r\\nContent-Length: 2\\r\\n\\r\\nok";
    PeerProcess first;
    ASSERT_TRUE(StartScriptedPeer(first, "http_peer.py", {ok}));
    PeerProcess second;
    ASSERT_TRUE(StartScriptedPeer(second, "http_peer.py", {ok}));

    // The order of these loads sets the ages: the FTP connection is used first and is the older
    // one when room is needed. Swapping the two would change which connection is expected to go.
    FtpReceiver file;
    EXPECT_EQ(Stored(Load(Address(ftp, "f.bin"), file)), "hello");
    FtpReceiver page;
    Load("http://127.0.0.1:" + std::to_string(first.Port()) + "/", page);
    EXPECT_EQ(SocketComm::OpenCount(), 2);  // both kept open, idle

    // Both slots are taken at this point, so this load can only succeed if an idle connection
    // gives way.
    FtpReceiver other;
    Load("http://127.0.0.1:" + std::to_string(second.Port()) + "/", other);
    EXPECT_EQ(other.FailedId(), 0);
    // The FTP peer sees its control connection end (QUIT or a plain close); the HTTP
    // connection stays.
    EXPECT_TRUE(RunEventLoopUntil([&] { return ftp.CountLines("CMD 1 QUIT") + ftp.CountLines("EOF 1") > 0; }, 5000));
    // No END from the first HTTP peer means that its connection was not the one given up.
    EXPECT_EQ(first.CountLines("END"), 0);
    // Still two, but a different pair: the second HTTP connection has taken the slot of the FTP
    // one.
    EXPECT_EQ(SocketComm::OpenCount(), 2);
}

// A 331 with no password at hand ends the first connection with QUIT, and the prompt is shown. The
// answer is used on a new connection, which is why the script holds a second greeting and a second
// 331.
TEST_F(FtpLoadTest, NamedUserWithoutPasswordIsAskedAndTheRequestSentAgain)
{
    tirel::test::ScriptedPrompt prompt;
    prompt.answers = {"joe:secret"};
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer,
                          {"say 220 ready\\r\\n", "say 331 password please\\r\\n", "say 220 ready\\r\\n",
                           "say 331 password please\\r\\n", "say 230 in\\r\\n", "say 213 5\\r\\n", "say 200 ok\\r\\n",
                           "say 504 no\\r\\n", "say 213 5\\r\\n", "pasv",
                           "say 150 go\\r\\n | accept | data hello | dataclose | wait 100 | say 226 done\\r\\n"}));
    FtpReceiver r;
    UrlRecord* record = Load(Address(peer, "f.bin", "joe@"), r);
    EXPECT_EQ(prompt.lines, std::vector<std::string>({"auth-prompt proxy=0 retry=0 realm=\"\" answer=joe"}));
    // No PASS may go out before the answer is there, so the first attempt consists of USER and
    // QUIT alone.
    EXPECT_EQ(Commands(peer),
              std::vector<std::string>({"USER joe\\r\\n", "QUIT\\r\\n", "USER joe\\r\\n", "PASS secret\\r\\n",
                                        "SIZE f.bin\\r\\n", "TYPE I\\r\\n", "MODE B\\r\\n", "SIZE f.bin\\r\\n",
                                        "PASV\\r\\n", "RETR f.bin\\r\\n"}));
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOADED);
    EXPECT_EQ(Stored(record), "hello");
}

// The password from the address is refused first, and the prompt that follows still has retry=0.
// Only after an answer typed into the prompt is refused as well does the next one carry retry=1.
TEST_F(FtpLoadTest, RefusedLoginIsAskedAgainWithTheRetryMarkAndCancelEndsTheLoad)
{
    tirel::test::ScriptedPrompt prompt;
    prompt.answers = {"joe:wrong", "cancel"};
    PeerProcess peer;
    ASSERT_TRUE(StartPeer(peer,
                          {"say 220 ready\\r\\n", "say 331 password please\\r\\n", "say 530 no\\r\\n",
                           "say 220 ready\\r\\n", "say 331 password please\\r\\n", "say 530 no\\r\\n"}));
    FtpReceiver r;
    UrlRecord* record = Load(Address(peer, "f.bin", "joe:bad@"), r);
    EXPECT_EQ(prompt.lines,
              std::vector<std::string>({"auth-prompt proxy=0 retry=0 realm=\"\" answer=joe",
                                        "auth-prompt proxy=0 retry=1 realm=\"\" answer=cancel"}));
    // Two attempts and no third: cancelling the second prompt must not open another conversation.
    EXPECT_EQ(Commands(peer),
              std::vector<std::string>({"USER joe\\r\\n", "PASS bad\\r\\n", "QUIT\\r\\n", "USER joe\\r\\n",
                                        "PASS wrong\\r\\n", "QUIT\\r\\n"}));
    EXPECT_EQ(record->GetLoadStatus(false), URL_LOAD_FAILED);
    EXPECT_EQ(r.FailedId(), 33059);
}

// Takes a request's data and its end, as a load handler would.
struct RequestWatch : public MessageTarget {
    // Registers its own address with the request, so a watch must be created before Load and has
    // to stay where it is while messages can still arrive. It borrows the request and does not
    // delete it.
    explicit RequestWatch(FtpRequest* request) : request(request) { request->SetCallbacks(this, nullptr); }
    void HandleCallback(uint16_t msg, quintptr par1, quintptr par2) override
    {
        // Messages for other requests are ignored; par1 carries the id of the sender.
        if (par1 != request->GetId())
            return;
        if (msg == MSG_COMM_DATA_READY) {
            char buffer[4096];
            size_t got = 0;
            // Reads until nothing is left, so the buffer size limits one read and not the amount
            // taken per message. Pieces are appended in the order they come.
            while ((got = request->ReadData(buffer, sizeof buffer)) > 0)
                data.append(buffer, got);
        } else if (msg == MSG_COMM_CLOSED) {
            closed = true;
        } else if (msg == MSG_COMM_ERROR) {
            error = static_cast<int>(par2);
        }
    }
    // True after a normal close or an error, so a wait also stops on failure. The tests look at
    // closed afterwards to tell the two apart.
    bool Ended() const { return closed || error; }
    FtpRequest* request;
    std::string data;
    bool closed = false;
    int error = 0;
};

// The first request leaves the connection in block mode. The second, which starts at byte 3, must
// go back to stream mode with MODE S before it sends REST, and its data then comes without block
// headers.
TEST_F(FtpLoadTest, RestartSwitchesBlockModeToStreamBeforeRest)
{
    PeerProcess peer;
    std::vector<std::string> script = kLogin;
    script.insert(script.end(),
                  {"say 213 5\\r\\n", "say 200 ok\\r\\n", "say 200 block\\r\\n", "say 213 5\\r\\n", "pasv",
                   "say 150 go\\r\\n | accept | data \\x40\\x00\\x05hello | wait 100 | say 226 done\\r\\n",
                   // The restarted request, on the same connection.
                   "say 213 5\\r\\n", "say 200 ok\\r\\n", "say 200 stream\\r\\n", "say 213 5\\r\\n", "pasv",
                   "say 350 restarting at 3\\r\\n",
                   "say 150 go\\r\\n | accept | data lo | dataclose | wait 100 | say 226 done\\r\\n"});
    ASSERT_TRUE(StartPeer(peer, script));
    // Both requests are given this same server entry and port, which lets the second take over the
    // connection of the first.
    ServerEntry* server = registry->FindServer("127.0.0.1", true);
    auto* first =
        new FtpRequest(MessageHandler::Global(), server, peer.Port(), "f.bin", "", SecretText(), FTP_TYPE_BINARY);
    // The watch is attached before Load, otherwise early messages would have no receiver.
    RequestWatch firstWatch(first);
    first->Load();
    // Waits up to ten seconds for either end. The first request has to be over before the second
    // is loaded, or its connection would not be free.
    ASSERT_TRUE(RunEventLoopUntil([&] { return firstWatch.Ended(); }, 10000));
    EXPECT_TRUE(firstWatch.closed);
    EXPECT_EQ(firstWatch.data, "hello");
    auto* second =
        new FtpRequest(MessageHandler::Global(), server, peer.Port(), "g.bin", "", SecretText(), FTP_TYPE_BINARY);
    // Set before Load, since the offset decides whether MODE S and REST are part of the
    // conversation.
    second->SetRestart(3);
    RequestWatch secondWatch(second);
    second->Load();
    ASSERT_TRUE(RunEventLoopUntil([&] { return secondWatch.Ended(); }, 10000));
    EXPECT_TRUE(secondWatch.closed);
    // Only the bytes sent after the restart are delivered: "lo", with nothing put in for the three
    // that were skipped.
    EXPECT_EQ(secondWatch.data, "lo");
    EXPECT_TRUE(second->RestartAccepted());
    std::vector<std::string> expected = kLoginCommands;
    // The login commands appear once for both requests, which shows that they shared a connection.
    // REST stands directly before RETR, after PASV.
    expected.insert(expected.end(),
                    {"SIZE f.bin\\r\\n", "TYPE I\\r\\n", "MODE B\\r\\n", "SIZE f.bin\\r\\n", "PASV\\r\\n",
                     "RETR f.bin\\r\\n", "SIZE g.bin\\r\\n", "TYPE I\\r\\n", "MODE S\\r\\n", "SIZE g.bin\\r\\n",
                     "PASV\\r\\n", "REST 3\\r\\n", "RETR g.bin\\r\\n"});
    EXPECT_EQ(Commands(peer), expected);
    // The test created the requests and deletes them itself, after the last check that reads from
    // them.
    delete first;
    delete second;
}

}  // namespace

// tests/ssl/tst_SslSessions.cpp
// Per-port SSL states on server entries: sessions, remembered client certificates under a set clock, the IIS mark.
#include "ssl/crypto/SecurityClock.h"
#include "ssl/seams/SslServerSecurity.h"
#include "ssl/sessions/SSLAcceptedCertificates.h"
#include "ssl/sessions/SSLPortStateLink.h"
#include "ssl/sessions/SSLSession.h"
#include "ssl/sessions/SSLSessionCache.h"
#include "ssl/store/SSLCertificateEntry.h"
#include "url/registry/ServerEntry.h"
#include "url/registry/ServerTable.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the per-port SSL state of server entries: sessions are cached, counted by reference, made
// unusable for resuming and deleted, and client certificates are remembered and dropped. Tests
// reach a port state through Port, which makes it on first use, then act on that state or on the
// whole table and read the effect back from the state. Times are plain numbers of seconds passed
// as arguments, so no test has to wait. The fixture installs one security object for the length of
// each test, and the table and its entries live inside that span.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { ServerSecurity::Install(&security); }
    void TearDown() override
    {
        // The table goes first, while the security object is still installed, so whatever its
        // entries tear down does not run without one.
        table.reset();
        ServerSecurity::Install(nullptr);
        // The clock is set through a static call, so a time left in it would outlive the test.
        SecurityClock::Set(0);
    }

    SSLSessionCache& Port(ServerEntry& server, uint16_t port = 443)
    {
        // With the third argument left out, a missing state is made, so null counts as a failure
        // here.
        SSLSessionCache* state = SSLSessionCache::ForPort(server, port);
        EXPECT_NE(state, nullptr);
        return *state;
    }

    // The bytes are not a real certificate. That is enough because the tests only ask whether one
    // is remembered. The returned pointer owns the entry and the port states are handed just its
    // raw address, so callers keep it alive to the end of the test.
    static std::unique_ptr<SSLCertificateEntry> Entry(const char* nickname)
    {
        auto entry = std::make_unique<SSLCertificateEntry>();
        entry->nickname.AssignString(nickname);
        entry->certificate.AssignString("der bytes");
        return entry;
    }

    SslServerSecurity security;
    std::unique_ptr<ServerTable> table = std::make_unique<ServerTable>();
};

TEST_F(SessionTest, PortStatesAreMadeOncePerPort)
{
    ServerEntry* server = table->FindOrAdd("h", true);
    SSLSessionCache& first = Port(*server);
    EXPECT_EQ(&Port(*server, 0), &first);  // port 0 is 443
    EXPECT_NE(&Port(*server, 8443), &first);
    // Ports 443, 0 and 8443 were asked for, but 0 shares the state of 443.
    EXPECT_EQ(server->SslStates().Count(), 2);
    // With false the call only looks up, and 444 was never made.
    EXPECT_EQ(SSLSessionCache::ForPort(*server, 444, false), nullptr);
}

// idle is the time between the use at second 1000 and the expiry sweep.
struct ExpiryCase {
    const char* name;
    time_t idle;
    bool kept;
};

class ClientCertificateExpiry : public SessionTest, public ::testing::WithParamInterface<ExpiryCase> {};

// The limit itself still counts as fresh: a certificate used at 1000 survives a sweep at 1300 and
// is gone after one at 1301.
TEST_P(ClientCertificateExpiry, ForgottenAfterThreeHundredIdleSeconds)
{
    ServerEntry* server = table->FindOrAdd("h", true);
    const auto entry = Entry("mine");
    Port(*server).RememberClientCertificate(entry.get(), 1000);
    ASSERT_TRUE(Port(*server).HasClientCertificate());
    table->ExpireSslSessions(1000 + GetParam().idle);
    EXPECT_EQ(Port(*server).HasClientCertificate(), GetParam().kept);
    if (GetParam().kept) {
        // A use restarts the count.
        ASSERT_NE(Port(*server).TakeClientCertificate(1200), nullptr);
        // Second 1499 is 499 s after the first use but 299 s after the one at 1200, so the
        // certificate survives only if taking it moved the time of last use.
        table->ExpireSslSessions(1200 + 299);
        EXPECT_TRUE(Port(*server).HasClientCertificate());
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, ClientCertificateExpiry,
                         ::testing::Values(ExpiryCase {"used 299 s ago", 299, true},
                                           ExpiryCase {"used 300 s ago", 300, true},
                                           ExpiryCase {"used 301 s ago", 301, false}),
                         tirel::test::NameField());

TEST_F(SessionTest, AForgottenPasswordForgetsEveryClientCertificate)
{
    ServerEntry* a = table->FindOrAdd("a", true);
    ServerEntry* b = table->FindOrAdd("b", true);
    const auto entry = Entry("mine");
    Port(*a).RememberClientCertificate(entry.get(), 5);
    // Another server and another port, so clearing a single server or only port 443 would not
    // pass.
    Port(*b, 8443).RememberClientCertificate(entry.get(), 5);
    table->ForgetClientCertificates();
    EXPECT_FALSE(Port(*a).HasClientCertificate());
    EXPECT_FALSE(Port(*b, 8443).HasClientCertificate());
}

TEST_F(SessionTest, APortKeepsOneResumableSessionBesidesThoseInUse)
{
    ServerEntry* server = table->FindOrAdd("h", true);
    SSLSessionCache& state = Port(*server);
    SSLSession* first = state.NewSession(server);
    state.RegisterSession(first);
    SSLSession::Release(first);  // resumable: stays cached
    // The lookup adds no reference. The session is still held by nobody, so the registration below
    // may delete it, and cached must not be used after that.
    SSLSession* cached = state.FindCachedSession();
    ASSERT_NE(cached, nullptr);
    SSLSession* held = state.NewSession(server);
    state.RegisterSession(held);  // the cached one, held by nobody, is deleted
    EXPECT_EQ(state.Sessions().Count(), 1);
    EXPECT_EQ(state.FindCachedSession(), held);
    // Clearing the flag hides the session from lookups at once, but it stays in the list while a
    // reference is left.
    held->resumable = false;
    EXPECT_EQ(state.FindCachedSession(), nullptr);
    EXPECT_EQ(state.Sessions().Count(), 1);  // still held
    // A session that cannot be resumed goes with its last reference, unlike the first one, which
    // stayed cached after its release.
    SSLSession::Release(held);
    EXPECT_EQ(state.Sessions().Count(), 0);
}

TEST_F(SessionTest, PortsRejectingEmptyCertificatesGiveNewSessionsTheMark)
{
    ServerEntry* server = table->FindOrAdd("h", true);
    SSLSessionCache& state = Port(*server);
    // Set before NewSession, because a session takes the mark when it is made.
    state.rejectsEmptyCertificate = true;
    SSLSession* session = state.NewSession(server);
    EXPECT_FALSE(session->emptyCertificateAllowed);
    EXPECT_TRUE(session->resumable);
    // The one reference belongs to the caller, who has to give it back with Release.
    EXPECT_EQ(session->references, 1u);
    SSLSession::Release(session);
}

TEST_F(SessionTest, PasswordChangeEndsResumabilityAndForgetsCertificates)
{
    ServerEntry* server = table->FindOrAdd("h", true);
    SSLSessionCache& state = Port(*server);
    SSLSession* idle = state.NewSession(server);
    state.RegisterSession(idle);
    SSLSession::Release(idle);
    SSLSession* held = state.NewSession(server);
    // Put into the list by hand, since RegisterSession would delete the idle session and this test
    // needs an idle and a held one side by side.
    held->InsertBefore(state.Sessions().First());
    const auto entry = Entry("mine");
    state.RememberClientCertificate(entry.get(), 1);
    table->InvalidateSslSessions();
    // The idle session was deleted; the held one stays for its user but can no longer be resumed.
    EXPECT_EQ(state.Sessions().Count(), 1);
    EXPECT_FALSE(held->resumable);
    EXPECT_EQ(state.FindCachedSession(), nullptr);
    EXPECT_FALSE(state.HasClientCertificate());
    SSLSession::Release(held);
    EXPECT_EQ(state.Sessions().Count(), 0);
}

TEST_F(SessionTest, DeletingTheServerEntryKeepsTheSessionAConnectionHolds)
{
    // Made outside the table so that the test can delete it itself.
    ServerEntry* server = new ServerEntry("gone");
    SSLSessionCache& state = Port(*server);
    SSLPortStateLink link;
    link.Attach(&state);
    SSLSession* held = state.NewSession(server);
    state.RegisterSession(held);
    SSLSession* spare = state.NewSession(server);
    state.RegisterSession(spare);  // held stops being resumable but is in use
    SSLSession::Release(spare);
    // Deleting the entry has to clear the link, take the held session out of the list and null its
    // server pointer, so that neither is left pointing at freed memory.
    delete server;
    EXPECT_EQ(link.State(), nullptr);
    EXPECT_EQ(held->server, nullptr);
    EXPECT_FALSE(held->resumable);
    EXPECT_FALSE(held->InList());
    // The last holder deletes it (the sanitizer sees a leak or a double delete otherwise).
    SSLSession::Release(held);
    // Release takes the pointer by reference and nulls it.
    EXPECT_EQ(held, nullptr);
}

TEST_F(SessionTest, Iis4MarkGoesOnThePortState)
{
    ServerEntry* server = table->FindOrAdd("h", true);
    // Nothing has asked for port 8443 yet, so the mark must still be there when Port looks the
    // state up afterwards.
    server->SetIIS4Server(8443);
    EXPECT_TRUE(Port(*server, 8443).iis4Server);
    EXPECT_FALSE(Port(*server, 443).iis4Server);
}

TEST_F(SessionTest, AcceptedCertificatesAreMadeOnDemand)
{
    ServerEntry* server = table->FindOrAdd("h", true);
    EXPECT_EQ(SSLAcceptedCertificates::Of(*server, false), nullptr);
    SSLByteVector der;
    der.AssignString("certificate");
    SSLAcceptedCertificates* list = SSLAcceptedCertificates::Of(*server, true);
    ASSERT_NE(list, nullptr);
    list->Add(der, 1);
    // Asking without creation now finds the list made above.
    EXPECT_TRUE(SSLAcceptedCertificates::Of(*server, false)->IsAccepted(der));
    SSLByteVector other;
    other.AssignString("another");
    EXPECT_FALSE(list->IsAccepted(other));
}

}  // namespace

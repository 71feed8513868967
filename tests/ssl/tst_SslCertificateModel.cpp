// tests/ssl/tst_SslCertificateModel.cpp
// The certificates dialog's model: modes, list items, descriptions and OK, Cancel and Delete on the editing copy.
#include "ssl/certs/SSLCertificate.h"
#include "ssl/store/CertificateListModel.h"
#include "ssl/store/SSLCertificateEntry.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/vectors/SSLCertificateChain.h"
#include "tests/ssl/CertificateMaker.h"
#include "tests/ssl/StoreFixture.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

namespace {

using ssltest::Bytes;

// What the model must report for one mode number. Title and message are resource ids, and a mode
// the model does not know gives zeros throughout.
struct ModeCase {
    const char* name;
    uint32_t mode;
    uint16_t title;
    uint16_t message;
    uint8_t kind;
    uint8_t list;
    // Whether the dialog shows the warn and allow check boxes.
    bool flags;
};

class Modes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(Modes, IdsKindListAndFlags)
{
    const ModeCase& c = GetParam();
    // The mode alone decides these values: no store, certificate or chain is set up here.
    CertificateListModel model(c.mode);
    EXPECT_EQ(model.TitleId(), c.title);
    EXPECT_EQ(model.MessageId(), c.message);
    EXPECT_EQ(model.ListKind(), c.kind);
    EXPECT_EQ(model.ListId(), c.list);
    EXPECT_EQ(model.ShowFlags(), c.flags);
    // -1 stands for no selection, which is where a new model starts.
    EXPECT_EQ(model.Selected(), -1);
}

// Modes 7 and 8 share a title but differ in message and kind. The two store lists, 10733 and
// 10734, have kind 0 and are told apart by the list id, 1 for personal and 0 for authorities. Mode
// 11 lies just past the known run and falls through to zeros.
INSTANTIATE_TEST_SUITE_P(Model, Modes,
                         ::testing::Values(ModeCase {"install authority", 1, 21303, 21288, 1, 0, true},
                                           ModeCase {"chain two", 2, 21304, 21289, 1, 0, false},
                                           ModeCase {"client key choice", 3, 21305, 21309, 2, 0, false},
                                           ModeCase {"warned authority", 4, 21306, 21291, 1, 0, false},
                                           ModeCase {"other host", 5, 21307, 21293, 1, 0, false},
                                           ModeCase {"single six", 6, 21308, 21312, 4, 0, false},
                                           ModeCase {"unknown signer", 7, 21314, 21321, 1, 0, false},
                                           ModeCase {"single eight", 8, 21314, 21315, 4, 0, false},
                                           ModeCase {"chain with flags", 9, 21336, 21330, 1, 0, true},
                                           ModeCase {"expired", 10, 21377, 21378, 1, 0, false},
                                           ModeCase {"personal list", 10733, 21251, 21286, 0, 1, false},
                                           ModeCase {"authority list", 10734, 21250, 21287, 0, 0, true},
                                           ModeCase {"unknown mode", 11, 0, 0, 0, 0, false}),
                         tirel::test::NameField());

class ModelStore : public ssltest::StoreFixture {
protected:
    static void SetUpTestSuite()
    {
        s_maker = new ssltest::CertificateMaker();
        // Three self-signed authorities with the CNs "first CA", "second CA" and "third CA"; the
        // bare words are their file names.
        for (const char* name : {"first", "second", "third"})
            ASSERT_FALSE(s_maker->Make({name, std::string("/CN=") + name + " CA/O=Tirel Tests", ""}).empty());
    }
    static void TearDownTestSuite()
    {
        delete s_maker;
        s_maker = nullptr;
    }
    // An editing copy holding the named authorities, warn set on the second one.
    SecurityManager& EditCopyWith(const std::vector<std::string>& names)
    {
        // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT.
        EXPECT_TRUE(CreateSecurityEditCopy());
        SecurityManager& manager = *SecurityManager::EditCopy();
        for (const std::string& name : names) {
            auto* entry = new SSLCertificateEntry();
            const Bytes der = s_maker->Der(name);
            entry->certificate.AssignBytes(der.data(), static_cast<uint32_t>(der.size()));
            // The nickname is the bare word, without the " CA" of the certificate. Names therefore
            // shows "first" for entries made here and "first CA" for a certificate installed
            // without a nickname.
            entry->nickname.AssignString(name.c_str());
            // One entry that differs from the others lets the expected strings show flags landing
            // on the wrong entry.
            entry->warn = name == "second" ? 1 : 0;
            entry->deny = 0;
            manager.AddAuthority(entry);
        }
        return manager;
    }
    // Lists the authorities of the given manager in order, for example "first/00 second/10", with
    // warn ahead of deny.
    static std::string Names(SecurityManager& manager)
    {
        std::string text;
        for (uint32_t n = 0; n < manager.EntryCount(false); ++n) {
            std::string name;
            manager.GetEntryName(false, n, name);
            SSLCertificateEntry* entry = manager.FindEntry(false, n);
            text += (n ? " " : "") + name + "/" + std::to_string(entry->warn) + std::to_string(entry->deny);
        }
        return text;
    }
    // Lists every item as the dialog does, so the entries exist.
    static uint32_t ListAll(CertificateListModel& model)
    {
        std::string text;
        uint32_t n = 0;
        // GetItem returns false for the first index past the end, so n ends up as the number of
        // items.
        while (model.GetItem(text, n))
            ++n;
        return n;
    }
    static ssltest::CertificateMaker* s_maker;
};

// One pointer for the suites built on ModelStore. Suites run one after another, and each makes its
// certificates anew and clears the pointer at its end.
ssltest::CertificateMaker* ModelStore::s_maker = nullptr;

// One dialog step: "s N" select (and describe), "f W A" flags, "ok", "cancel", "del".
struct ActionCase {
    const char* name;
    std::vector<std::string> authorities;
    // A flat list of words: "s" is followed by one argument and "f" by two, each an element of its
    // own.
    std::vector<std::string> steps;
    // Just ok, cancel and del add to this; selecting and setting flags leave no trace in it.
    std::string results;  // each action's result and the selection after it, "R@S" blank-separated
    std::string store;    // the editing copy's authorities afterwards: name/warn deny
};

class ModelActions : public ModelStore, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ModelActions, ResultsSelectionAndStore)
{
    const ActionCase& c = GetParam();
    // The editing copy has to exist before the model lists it, and the reference is used again at
    // the end to see what the actions stored.
    SecurityManager& manager = EditCopyWith(c.authorities);
    CertificateListModel model(CertificateListModel::kAuthorityMode);
    EXPECT_EQ(ListAll(model), c.authorities.size());
    EXPECT_EQ(model.EntryCount(), c.authorities.size());
    std::string results;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const std::string& step = c.steps[i];
        uint32_t result = 0;
        if (step == "s") {
            // Moves i on to the argument, so the loop does not take the number for a step.
            model.SetSelected(std::stoi(c.steps[++i]));
            SSLByteVector description, subject, issuer;
            bool allow = false, warn = false;
            // The texts and flags are dropped here; the call is made because the dialog describes
            // an entry whenever it is selected.
            model.GetDescription(description, subject, issuer, allow, warn);
            continue;
        }
        if (step == "f") {
            // Warn comes first, then allow. The store keeps the opposite of allow, so "f 1 0" ends
            // as warn 1 and deny 1, written "/11".
            const bool warn = c.steps[++i] == "1";
            const bool allow = c.steps[++i] == "1";
            model.SetFlags(warn, allow);
            continue;
        }
        // 0 is ok, 1 is cancel and 2 is delete. A misspelt word would also run as a delete.
        result = model.DoAction(step == "ok" ? 0 : step == "cancel" ? 1 : 2);
        // A delete that leaves entry 1 selected, followed by ok, gives "2@1 1@1".
        results += (results.empty() ? "" : " ") + std::to_string(result) + "@" + std::to_string(model.Selected());
    }
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(Names(manager), c.store);
}

// Delete returns 2 and the dialog stays open; ok and cancel return 1, and 0 means nothing was
// done. Deletes reach the store at ok: "deleting the last goes back" has no ok and still ends with
// three entries. Indexes count what is left, so after deleting entry 0 of three, "s 1" picks the
// third certificate, and deleting that leaves "second/10".
INSTANTIATE_TEST_SUITE_P(
    Model, ModelActions,
    ::testing::Values(
        ActionCase {"deleting the only entry leaves 0", {"first"}, {"s", "0", "del", "ok"}, "2@0 1@0", ""},
        ActionCase {"deleting the last goes back",
                    {"first", "second", "third"},
                    {"s", "2", "del"},
                    "2@1",
                    "first/00 second/10 third/00"},
        ActionCase {"deleting the middle points at the next",
                    {"first", "second", "third"},
                    {"s", "1", "del", "ok"},
                    "2@1 1@1",
                    "first/00 third/00"},
        ActionCase {"two deletes at the front then ok",
                    {"first", "second", "third"},
                    {"s", "0", "del", "del", "ok"},
                    "2@0 2@0 1@0",
                    "third/00"},
        ActionCase {"deleting first and last keeps the middle",
                    {"first", "second", "third"},
                    {"s", "0", "del", "s", "1", "del", "ok"},
                    "2@0 2@0 1@0",
                    "second/10"},
        ActionCase {"without a selection delete does nothing", {"first"}, {"del"}, "0@-1", "first/00"},
        ActionCase {"unticking allow stores deny at ok",
                    {"first", "second"},
                    {"s", "1", "f", "1", "0", "ok"},
                    "1@1",
                    "first/00 second/11"},
        ActionCase {"cancel stores nothing",
                    {"first", "second"},
                    {"s", "0", "f", "1", "0", "del", "cancel"},
                    "2@0 1@0",
                    "first/00 second/10"},
        ActionCase {"flags of an unvisited entry stay",
                    {"first", "second"},
                    {"s", "0", "f", "0", "1", "ok"},
                    "1@0",
                    "first/00 second/10"}),
    tirel::test::NameField());

// Install on delete: Delete installs the chain's last certificate as an authority with the
// flags last set, accepted unless denied, and the dialog closes; the store lists stay as they were.
struct InstallCase {
    const char* name;
    bool warn;
    // Drives two results: the stored deny is its opposite, and the model reports acceptance
    // exactly when it is true.
    bool allow;
    const char* store;  // the live store's authorities afterwards: name/warn deny
};

class InstallOnDelete : public ModelStore, public ::testing::WithParamInterface<InstallCase> {};

TEST_P(InstallOnDelete, InstallsTheTopOfTheChain)
{
    const InstallCase& c = GetParam();
    SSLCertificateChain chain;
    chain.Resize(2);
    for (uint32_t n = 0; n < 2; ++n) {
        // The last item counts as the top of the chain, so "second" is the one to be installed and
        // "first" must not appear in the store.
        const Bytes der = s_maker->Der(n == 0 ? "first" : "second");
        chain.Item(n).AssignBytes(der.data(), static_cast<uint32_t>(der.size()));
    }
    SSLCertificate certificate;
    certificate.SetChain(chain);
    CertificateListModel model(7);
    model.SetCertificate(&certificate);
    model.SetChain(&chain);
    model.SetInstallOnDelete(true);
    model.SetSelected(1);
    model.SetFlags(c.warn, c.allow);
    // Returns 1, which closes the dialog, where a delete in the store list returns 2.
    EXPECT_EQ(model.DoAction(CertificateListModel::Delete), 1u);
    EXPECT_EQ(model.Accepted(), c.allow);
    EXPECT_EQ(model.InstallResult(), 0u);
    // Live can be null when no manager exists, and the next line dereferences it.
    ASSERT_NE(SecurityManager::Live(), nullptr);
    EXPECT_EQ(Names(*SecurityManager::Live()), c.store);
    // The store file holds it too: a fresh run finds it.
    auto fresh = Load();
    // A second manager loaded from the files must agree with the live one, which shows that the
    // install was saved and not just held in memory.
    EXPECT_EQ(Names(*fresh), c.store);
}

// Warn is stored as given and allow is turned round: (false, true) gives "/00", (true, true) gives
// "/10" and (false, false) gives "/01".
INSTANTIATE_TEST_SUITE_P(Model, InstallOnDelete,
                         ::testing::Values(InstallCase {"allowed without warning", false, true, "second CA/00"},
                                           InstallCase {"warned", true, true, "second CA/10"},
                                           InstallCase {"denied", false, false, "second CA/01"}),
                         tirel::test::NameField());

TEST_F(ModelStore, InstallOnDeleteWithoutAChainDoesNothing)
{
    CertificateListModel model(7);
    model.SetInstallOnDelete(true);
    // 0 means nothing was done, so the dialog stays open and acceptance is not set either.
    EXPECT_EQ(model.DoAction(CertificateListModel::Delete), 0u);
    EXPECT_FALSE(model.Accepted());
}

TEST_F(ModelStore, DescriptionShowsTheStoreFlagsOfTheSelectedEntry)
{
    EditCopyWith({"first", "second"});
    CertificateListModel model(CertificateListModel::kAuthorityMode);
    ListAll(model);
    model.SetSelected(1);
    SSLByteVector description, subject, issuer;
    // Both start out false, so the true values checked below must have been written by the model.
    // Entry 1 is "second", stored with warn 1 and deny 0.
    bool allow = false, warn = false;
    model.GetDescription(description, subject, issuer, allow, warn);
    EXPECT_TRUE(allow);
    EXPECT_TRUE(warn);
    // CN and O are put on lines of their own. The bytes are read as a C string, so they must end
    // in a zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(subject.Bytes())), "second CA\r\nTirel Tests");
    // rfind with position 0 tests for a prefix; the rest of the text varies with the certificate.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(description.Bytes())).rfind("Certificate version: 3\n", 0), 0u);
    // The personal list shows no check boxes.
    CertificateListModel personal(CertificateListModel::kPersonalMode);
    // The editing copy was given authorities and no personal entries.
    EXPECT_EQ(ListAll(personal), 0u);
}

// A protocol version as its two wire bytes, and the connection line that the description must show
// for it.
struct VersionCase {
    const char* name;
    uint8_t major;
    uint8_t minor;
    const char* line;
};

class ConnectionLine : public ModelStore, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(ConnectionLine, ProtocolNameAndVersion)
{
    const VersionCase& c = GetParam();
    const Bytes der = s_maker->Der("first");
    SSLCertificateChain chain;
    chain.Resize(1);
    chain.Item(0).AssignBytes(der.data(), static_cast<uint32_t>(der.size()));
    SSLCertificate certificate;
    certificate.SetChain(chain);
    CertificateListModel model(4);
    model.Set(c.major, c.minor);
    model.SetCertificate(&certificate);
    model.SetServerName("www.test:443");
    model.SetCipherDescription("RC4 128 bit");
    std::string item;
    EXPECT_TRUE(model.GetItem(item, 0));
    // In this mode the items come from the chain, which holds one certificate.
    EXPECT_FALSE(model.GetItem(item, 1));
    model.SetSelected(0);
    SSLByteVector description, subject, issuer;
    // Set to true beforehand so that the false values below prove the model wrote them. Mode 4 has
    // no check boxes.
    bool allow = true, warn = true;
    model.GetDescription(description, subject, issuer, allow, warn);
    EXPECT_FALSE(allow);
    EXPECT_FALSE(warn);
    const std::string text(reinterpret_cast<const char*>(description.Bytes()));
    // Cuts off the certificate's own text, leaving the server name and the connection line in
    // front of it.
    EXPECT_EQ(text.substr(0, text.find("Certificate version")), std::string("www.test:443\r\n") + c.line);
    EXPECT_EQ(model.DoAction(CertificateListModel::Ok), 1u);
    // Ok moves the selection from 0 to 1 here, unlike in the store list, where ok leaves it alone.
    EXPECT_EQ(model.Selected(), 1);
    EXPECT_TRUE(model.Accepted());
}

INSTANTIATE_TEST_SUITE_P(Model, ConnectionLine,
                         ::testing::Values(VersionCase {"tls 1.0", 3, 1, "Connection : TLS v1.0   RC4 128 bit\r\n\r\n"},
                                           VersionCase {"ssl 3.0", 3, 0, "Connection : SSL v3.0   RC4 128 bit\r\n\r\n"},
                                           VersionCase {"ssl 2.0", 2, 0, "Connection : SSL v2.0   RC4 128 bit\r\n\r\n"},
                                           VersionCase {"tls 1.1", 3, 2,
                                                        "Connection : TLS v1.1   RC4 128 bit\r\n\r\n"}),
                         tirel::test::NameField());

}  // namespace

namespace {

// The tool end to end in one home: a KEYGEN key, an authority installed, then the dialog model.
TEST(CertificateTool, KeygenInstallDescribeAndModel)
{
    // The home folder is what links the tool runs: the key, the authority and the flags written by
    // one run are found there by the next.
    ssltest::ScratchFolder home;
    ssltest::CertificateMaker maker;
    ASSERT_FALSE(maker.Make({"tool", "/CN=Tool CA/O=Tirel Tests", ""}).empty());
    // Takes the arguments by value because it puts the home option in front of them.
    auto tool = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--home", home.Path("")});
        // Starts at -1 so that a status left unset fails the check.
        int status = -1;
        const std::string out = ssltest::Tool(args, &status);
        EXPECT_EQ(status, 0) << out;
        return out;
    };
    const std::string keygen = tool({"--password", "pw", "--password", "pw", "keygen", "1", "--challenge", "c"});
    EXPECT_NE(keygen.find("\nspkac "), std::string::npos) << keygen;
    EXPECT_NE(keygen.find("\nkeygen stored \"512 Bit Private Key. Generated "), std::string::npos) << keygen;
    const std::string described = tool({"describe", "--key", "0"});
    // The key has no certificate yet, so a notice stands in for the description, and subject and
    // issuer come out empty.
    EXPECT_EQ(described.rfind("description 0 \"There's currently no certificate assigned to this private key.", 0), 0u)
        << described;
    EXPECT_NE(described.find("\nsubject 0 \"\"\nissuer 0 \"\"\n"), std::string::npos) << described;
    // The question carries the title and message ids that the Modes table expects for mode 1.
    EXPECT_EQ(tool({"install", maker.Path("tool.der"), "--answer", "yes", "--warn"}),
              "question 1 title=21303 message=21288\ninstalled 0\ncommitted 1\n");
    // Without --answer the question counts as declined: no installed line is printed and nothing
    // is committed.
    EXPECT_EQ(tool({"install", maker.Path("tool.der")}), "question 1 title=21303 message=21288\ncommitted 0\n");
    // The two flags are warn and allow, so "1 0" keeps the warning and withdraws the permission.
    const std::string model = tool({"model", "10734", "--select", "0", "--flags", "1", "0", "--do", "ok", "--commit"});
    // The comparison stops before the serial number, which depends on the certificate made for
    // this run.
    EXPECT_EQ(model.rfind("model title=21250 message=21287 kind=0 list=0 flags=1\nitem 0 \"Tool CA\"\nselected 0\n"
                          "description \"Certificate version: 3\\nSerial number: ",
                          0),
              0u)
        << model;
    // These are the flags as stored by the install with --warn, printed before the new ones are
    // applied.
    EXPECT_NE(
        model.find("\nsubject \"Tool CA\\r\\nTirel Tests\"\nissuer \"Tool CA\\r\\nTirel Tests\"\nallow=1 warn=1\n"),
        std::string::npos)
        << model;
    EXPECT_NE(model.find("\naction ok result=1 selected=0\ncommitted\n"), std::string::npos) << model;
    const std::string store = tool({"store", "show"});
    // A later run reads deny=1 from the store, which comes from the allow flag of 0 given to the
    // model run.
    EXPECT_NE(store.find("authority 0 \"Tool CA\" type=1 warn=1 deny=1 builtin=0"), std::string::npos) << store;
}

}  // namespace

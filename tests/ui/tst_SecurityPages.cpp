// tests/ui/tst_SecurityPages.cpp
// Tests of the security page over a security store in a scratch folder, the cipher dialog and the certificates dialog on a fake list.
#include "PrefsPageFixture.h"

#include "core/dialogs/MessageBoxService.h"
#include "ssl/crypto/RandomPool.h"
#include "ssl/crypto/SecurityPreferences.h"
#include "ssl/items/SSLProtocolVersion.h"
#include "ssl/seams/PasswordPrompt.h"
#include "ssl/vectors/SSLByteVector.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/suites/SSLGlobals.h"
#include "tests/support/TestNames.h"
#include "ui/dialogs/DialogBaseButton.h"
#include "ui/prefs/PageWidget.h"
#include "ui/prefs/security/CertificateListSource.h"
#include "ui/prefs/security/CertificatesDialog.h"
#include "ui/prefs/security/CertificatesWidget.h"
#include "ui/prefs/security/SSLConfigurationDialog.h"
#include "ui/prefs/security/SSLConfigurationWidget.h"
#include "ui/prefs/security/SecuritySettingsDialog.h"
#include "ui/prefs/security/SecuritySettingsWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <functional>

namespace tirel::test {
namespace {

// These tests drive the security page, its cipher dialog and the certificates dialog through their
// own widgets, then look at what reached the security store, the preferences and the recorded
// calls. A test first writes the preferences with LoadStore and then makes the page or an editing
// copy, since both read them. Widgets change the editing copy held by SecurityManager, and storing
// the page commits it to the live manager and to tlssl.dat. That manager, the SSL globals and the
// preferences pointer are shared by the whole process, so the fixture sets them up and takes them
// down around each test.
class SecurityPageTest : public PrefsPageTest {
protected:
    void SetUp() override
    {
        PrefsPageTest::SetUp();
        // A fatal failure here makes gtest skip the test body, while TearDown still runs.
        ASSERT_TRUE(InitSSLGlobals());
    }
    // The manager goes while the SSL globals still exist, and the preferences pointer is cleared
    // before the base fixture ends, because it refers to an object which that fixture holds.
    void TearDown() override
    {
        DestroySecurityManager();
        RandomPool::CloseRandomPool();
        SecurityPreferences::Set(nullptr);
        DestroySSLGlobals();
        PrefsPageTest::TearDown();
    }
    // The preferences with the scratch folder as the user directory, plus the given lines.
    void LoadStore(const std::string& lines = std::string())
    {
        storeDir = home.path().toStdString() + "/.tirel";
        // The given lines follow the user section, so a case can open a section of its own, such
        // as "[Security Prefs]". Without lines the preferences name just the store folder.
        Load("[User Prefs]\nTirel Directory=" + storeDir + "\n" + lines);
        SecurityPreferences::Set(prefs.get());
    }
    // The page comes from the general page factory by its number, 19, and has no parent, so the
    // returned pointer is its sole owner. Showing it is part of the setup: after this call the
    // boxes are filled and an editing copy exists, which ProtocolShownTest checks.
    std::unique_ptr<SecuritySettingsWidget> MakePage()
    {
        auto* page = dynamic_cast<SecuritySettingsWidget*>(PageWidget::MakePage(19, nullptr));
        page->show();
        return std::unique_ptr<SecuritySettingsWidget>(page);
    }
    // Compares whole lines. "call SetCiphers v3" therefore matches a call that chose no cipher,
    // but not "call SetCiphers v3 0,1".
    bool Called(const std::string& line) const { return std::find(calls.begin(), calls.end(), line) != calls.end(); }
    // A file that is missing or can't be opened reads as empty, so a test for non-empty content
    // also proves that the file was written.
    QByteArray StoreFile(const char* name) const
    {
        QFile file(QString::fromStdString(storeDir + "/" + name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    MessageBoxService boxService;
    std::string storeDir;
};

// Runs the step on the next modal dialog once it is up, then closes it if still open.
void OnModal(std::function<void(QDialog*)> step)
{
    // The timer fires in the event loop that the modal dialog runs, so OnModal has to be called
    // before the click that opens the dialog. The step is captured by value because it outlives
    // this call; what the step itself captures by reference must still exist when the timer fires.
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Without a modal dialog the step is dropped, and the variables it would have set keep
        // their first values. OpenCertificatesTest relies on this to see that no dialog opened.
        if (!dialog)
            return;
        step(dialog);
        // A step may have closed the dialog itself, for example with Ok, and that result must
        // stand. Otherwise closing it here lets the click that opened it return.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// The stored preference lines and the state each protocol box must then show.
struct ProtocolCase {
    const char* name;
    const char* stored;
    bool v2, v3, tls;
};

// The first case gives the defaults: with nothing stored, TLS alone is on. The last case stores 0
// for TLS, which shows that a stored value wins over that default.
const ProtocolCase kProtocolCases[] = {
    {"FreshOnlyTls", "", false, false, true},
    {"AllFromThePreferences", "[Security Prefs]\nEnable SSL v2=1\nEnable SSL v3=1\nEnable TLS v1.0=1\n", true, true,
     true},
    {"NoneFromThePreferences", "[Security Prefs]\nEnable TLS v1.0=0\n", false, false, false},
};

class ProtocolShownTest : public SecurityPageTest, public ::testing::WithParamInterface<ProtocolCase> {};

// The cases differ in their protocols and none stores the form warning, so that box has to show
// its default, on, each time.
TEST_P(ProtocolShownTest, BoxesShowTheEditingCopy)
{
    const ProtocolCase& test = GetParam();
    LoadStore(test.stored);
    auto page = MakePage();
    ASSERT_NE(SecurityManager::EditCopy(), nullptr);
    EXPECT_EQ(page->sslV2Enabled(), test.v2);
    EXPECT_EQ(page->sslV3Enabled(), test.v3);
    EXPECT_EQ(page->tlsEnabled(), test.tls);
    EXPECT_TRUE(page->warnInsecureForm());
}

INSTANTIATE_TEST_SUITE_P(Security, ProtocolShownTest, ::testing::ValuesIn(kProtocolCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

TEST_F(SecurityPageTest, StoringCommitsTheCopyOnceAndTheSecondStoreChangesNothing)
{
    LoadStore();
    auto page = MakePage();
    page->setSslV3Enabled(true);
    page->setWarnInsecureForm(false);
    // Drops what loading the page may have recorded, so that the checks below see the store alone.
    writes.clear();
    page->writeSettings();
    EXPECT_TRUE(Called("call CommitSecurityEditCopy"));
    // The commit uses up the editing copy. From here on the settings have to be read from the live
    // manager.
    EXPECT_EQ(SecurityManager::EditCopy(), nullptr);
    ASSERT_NE(SecurityManager::Live(), nullptr);
    // One protocol was switched on by the test, TLS was on by default and SSL 2.0 stays off: the
    // commit carries over the untouched boxes together with the changed one.
    EXPECT_TRUE(SecurityManager::Live()->SSLv3Enabled());
    EXPECT_TRUE(SecurityManager::Live()->TLSv1Enabled());
    EXPECT_FALSE(SecurityManager::Live()->SSLv2Enabled());
    EXPECT_FALSE(StoreFile("tlssl.dat").isEmpty());
    // Comparing the whole vector also proves that the preference was written once and not
    // repeated.
    EXPECT_EQ(WritesOf("User Prefs|Warn Insecure Form="), std::vector<std::string> {"User Prefs|Warn Insecure Form=0"});

    calls.clear();
    writes.clear();
    // The box is changed back on purpose. After one store, another on the same page without a new
    // load writes nothing, not even a changed value.
    page->setWarnInsecureForm(true);
    page->writeSettings();
    EXPECT_FALSE(Called("call CommitSecurityEditCopy"));
    EXPECT_TRUE(writes.empty());
}

TEST_F(SecurityPageTest, ALoadAfterCancelTakesUpTheSameCopy)
{
    LoadStore();
    auto page = MakePage();
    const SecurityManager* copy = SecurityManager::EditCopy();
    page->hide();
    // Clears the page's loaded state, so that the show() below loads it a second time, as when the
    // preferences are opened again after a cancel.
    page->resetLoaded();
    page->show();
    // Compares addresses: the second load must go on with the very same object, not with a new
    // copy of equal content.
    EXPECT_EQ(SecurityManager::EditCopy(), copy);
}

TEST_F(SecurityPageTest, DamagedStoreFileLeavesTheBoxesUnsetAndIsNotWrittenOver)
{
    // The preferences switch SSL 3.0 on, yet its box is expected off below: once a store file
    // exists, even a damaged one, these lines don't fill the boxes.
    LoadStore("[Security Prefs]\nEnable SSL v3=1\n");
    // The length is given because the data holds zero bytes. Taken as a plain C string it would
    // end after two bytes.
    const QByteArray damaged("\x03\x01\x00\x03\xff\xff\xff\xff\x00", 9);
    QFile file(QString::fromStdString(storeDir + "/tlssl.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    // Closing flushes the buffered bytes to disk before the page reads the file.
    file.close();
    auto page = MakePage();
    EXPECT_FALSE(page->sslV2Enabled());
    EXPECT_FALSE(page->sslV3Enabled());
    EXPECT_FALSE(page->tlsEnabled());
    page->writeSettings();
    // The store must leave the file as it was, byte for byte, so that unread data is not replaced
    // by the unset boxes.
    EXPECT_EQ(StoreFile("tlssl.dat"), damaged);
    // The protocols the store had are still on: an unread file does not turn SSL off.
    ASSERT_NE(SecurityManager::Live(), nullptr);
    EXPECT_TRUE(SecurityManager::Live()->AnyProtocolEnabled());
}

// The names the SSL 3.0 and TLS dialog lists, in order.
QStringList CipherNames(QDialog* dialog)
{
    QStringList names;
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("ciphers"));
    // A dialog without such a list gives no names, just like an empty list, so callers that need
    // entries check for them.
    for (int row = 0; list && row < list->count(); ++row)
        names << list->item(row)->text();
    return names;
}

// Sets the state of each row, which also clears what was selected before; an empty list of names
// deselects everything. Keeping two names needs a list that allows several selected rows.
void SelectOnly(QDialog* dialog, const QStringList& keep)
{
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("ciphers"));
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setSelected(keep.contains(list->item(row)->text()));
}

TEST_F(SecurityPageTest, CipherChoiceReachesTheStoreFileAtTheCommit)
{
    LoadStore();
    auto page = MakePage();
    QStringList listed;
    // Queued before the click on the configure button below. That click returns after this step
    // has closed the dialog, so the captured names can be used right after it.
    OnModal([&](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle().toStdString(), "SSL v3");
        listed = CipherNames(dialog);
        SelectOnly(dialog, {QStringLiteral("128 bit C4 (RSA/MD5)"), QStringLiteral("128 bit C4 (RSA/SHA)")});
        static_cast<DialogBase*>(dialog)->actionButton(DialogBase::Ok)->click();
    });
    Find<QAbstractButton>(page.get(), QStringLiteral("Co&nfigure v3 and TLS..."))->click();
    EXPECT_EQ(listed.size(), 10);
    const int md5 = static_cast<int>(listed.indexOf(QStringLiteral("128 bit C4 (RSA/MD5)")));
    const int sha = static_cast<int>(listed.indexOf(QStringLiteral("128 bit C4 (RSA/SHA)")));
    ASSERT_GE(md5, 0);
    // The expected call below names the MD5 row first, which is right only if it stands above the
    // SHA row.
    ASSERT_GT(sha, md5);
    // The ciphers are passed as row numbers in list order, joined by a comma: rows 2 and 3 would
    // give "call SetCiphers v3 2,3".
    EXPECT_TRUE(Called("call SetCiphers v3 " + std::to_string(md5) + "," + std::to_string(sha)))
        << (calls.empty() ? std::string() : calls.back());
    // Ok in the cipher dialog changed the editing copy. The file is checked after this call, which
    // commits the copy.
    page->writeSettings();
    // SSL 3.0 and TLS share the list: RC4-MD5 (00 04) and RC4-SHA (00 05).
    EXPECT_TRUE(StoreFile("tlssl.dat").contains(QByteArray("\x00\x00\x00\x06\x00\x04\x00\x05\x00\x04", 10)))
        << StoreFile("tlssl.dat").toHex(' ').toStdString();
}

TEST_F(SecurityPageTest, EmptySelectionStoresNoCipherAndApplyOutlivesCancel)
{
    LoadStore();
    // No page is made in this test, so the copy that the dialog works on is created directly.
    CreateSecurityEditCopy();
    SSLConfigurationDialog dialog(false, nullptr, nullptr, true);
    dialog.show();
    SelectOnly(&dialog, {});
    // Calls the slot by its name through Qt's meta-object system, which applies the choice and
    // leaves the dialog open.
    QMetaObject::invokeMethod(&dialog, "slotApply");
    EXPECT_TRUE(Called("call SetCiphers v3"));
    EXPECT_TRUE(dialog.isVisible());
    // Apply has already put the empty choice into the copy, so Cancel closes the dialog without
    // bringing the old ciphers back.
    dialog.actionButton(DialogBase::Cancel)->click();
    std::string name;
    bool enabled = true;
    bool anyEnabled = false;
    // Asks for the SSL 3.0 ciphers by rising number until the call returns false, which marks the
    // end of the list.
    for (uint32_t n = 0; SecurityManager::EditCopy()->GetCipherName(SSLProtocolVersion(3, 0), n, name, enabled); ++n)
        anyEnabled = anyEnabled || enabled;
    EXPECT_FALSE(anyEnabled);
}

// The current version is one value shared by the widgets, and the one made last sets it. Both
// dialogs stay alive here to show that the second replaces the version of the first.
TEST_F(SecurityPageTest, TheVersionIsSetAnewByEachWidget)
{
    LoadStore();
    CreateSecurityEditCopy();
    SSLConfigurationDialog v3(false, nullptr, nullptr, true);
    EXPECT_EQ(SSLConfigurationWidget::CurrentVersion().Major(), 3);
    SSLConfigurationDialog v2(true, nullptr, nullptr, true);
    EXPECT_EQ(SSLConfigurationWidget::CurrentVersion().Major(), 2);
    EXPECT_EQ(v2.windowTitle().toStdString(), "SSL v2");
    const QStringList names = CipherNames(&v2);
    EXPECT_FALSE(names.isEmpty());
    // The first dialog filled its list while the version was still 3, and the later change to 2
    // doesn't touch those entries.
    EXPECT_NE(names, CipherNames(&v3));
}

// LoadStore alone makes no editing copy. The dialog must cope with that: it lists nothing, and Ok
// passes on no choice.
TEST_F(SecurityPageTest, WithoutACopyTheCipherListIsEmptyAndNothingIsStored)
{
    LoadStore();
    SSLConfigurationDialog dialog(false, nullptr, nullptr, true);
    EXPECT_TRUE(CipherNames(&dialog).isEmpty());
    dialog.actionButton(DialogBase::Ok)->click();
    EXPECT_FALSE(Called("call SetCiphers v3"));
}

// Answers the password prompts in order and records the text ids asked; cancels when none is left.
class ScriptedPasswords : public PasswordPrompt {
public:
    // The id is recorded before the answers are looked at, so a cancelled prompt counts as asked:
    // with no answers at all, the cancel case still expects 21282. On a cancel the output is left
    // untouched.
    bool AskPassword(int textId, const char*, SSLByteVector& out) override
    {
        asked.push_back(textId);
        if (answers.empty())
            return false;
        out.AssignString(answers.front().c_str());
        answers.pop_front();
        return true;
    }
    std::deque<std::string> answers;
    std::vector<int> asked;
};

// One run of the password button: the answers typed in order, the prompts expected for them, and
// whether the last answer becomes the password.
struct PasswordCase {
    const char* name;
    // A password set first, before the page asks (empty: the store has none).
    const char* before;
    std::deque<std::string> answers;
    std::vector<int> asked;
    bool changed;
};

// In the last case "wrong" answers 21281, "first" answers the repeated question 21284, and
// "second" answers both 21282 and 21283. Without an earlier password, 21281 is not asked.
const PasswordCase kPasswordCases[] = {
    {"FirstPasswordAsksOnlyTheNewOneTwice", "", {"secret", "secret"}, {21282, 21283}, true},
    {"DifferentRepetitionSetsNothing", "", {"secret", "other"}, {21282, 21283}, false},
    {"CancelSetsNothing", "", {}, {21282}, false},
    {"ChangeAsksTheOldOneFirst", "first", {"first", "second", "second"}, {21281, 21282, 21283}, true},
    {"WrongOldOneIsAskedAgain", "first", {"wrong", "first", "second", "second"}, {21281, 21284, 21282, 21283}, true},
};

class SetPasswordTest : public SecurityPageTest, public ::testing::WithParamInterface<PasswordCase> {
protected:
    // The installed prompt is a member of this fixture, so it is taken out before the fixture and
    // the member go away.
    void TearDown() override
    {
        PasswordPrompt::Install(nullptr);
        SecurityPageTest::TearDown();
    }
    ScriptedPasswords passwords;
};

TEST_P(SetPasswordTest, SetPasswordChangesTheEditingCopy)
{
    const PasswordCase& test = GetParam();
    LoadStore();
    PasswordPrompt::Install(&passwords);
    auto page = MakePage();
    SecurityManager* copy = SecurityManager::EditCopy();
    ASSERT_NE(copy, nullptr);
    // The earlier password is set straight on the copy, with an empty old one because the store
    // has none yet. No prompt is used, so the recorded ids come from the button alone.
    if (*test.before) {
        SSLByteVector none;
        SSLByteVector first;
        first.AssignString(test.before);
        ASSERT_TRUE(copy->ChangePassword(none, first));
    }
    passwords.answers = test.answers;
    Find<QAbstractButton>(page.get(), QStringLiteral("&Set password..."))->click();
    EXPECT_EQ(passwords.asked, test.asked);
    SSLByteVector last;
    last.AssignString(test.answers.empty() ? "" : test.answers.back().c_str());
    // A password must exist before it is checked. After a cancel or a differing repetition there
    // is none, so the left side is false, as the case expects.
    EXPECT_EQ(copy->HasPasswordCheck() && copy->CheckPassword(last), test.changed);
    // None of the cases may show a message box, not even a differing repetition or a wrong old
    // password.
    EXPECT_TRUE(display.boxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Security, SetPasswordTest, ::testing::ValuesIn(kPasswordCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

// The two buttons open the store's own lists over the editing copy.
TEST_F(SecurityPageTest, CertificateButtonsOpenTheStoreLists)
{
    LoadStore();
    auto page = MakePage();
    QStringList opened;
    OnModal([&](QDialog* dialog) {
        opened << dialog->windowTitle();
        dialog->reject();
    });
    Find<QAbstractButton>(page.get(), QStringLiteral("&Authorities..."))->click();
    // If the click opened no dialog, its step is still queued and would act on the second dialog
    // instead. Running the events here uses it up.
    QApplication::processEvents();
    OnModal([&](QDialog* dialog) {
        opened << dialog->windowTitle();
        dialog->reject();
    });
    Find<QAbstractButton>(page.get(), QStringLiteral("&Personal..."))->click();
    QApplication::processEvents();
    EXPECT_EQ(opened,
              (QStringList {QStringLiteral("Certificate Authorities"), QStringLiteral("Personal Certificates")}))
        << opened.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(display.boxes.isEmpty()) << display.boxes.join(QLatin1Char('|')).toStdString();
}

// ---- The certificates dialog on a fake list ----

// A store list of named entries whose actions are recorded; deletions happen only in it.
class FakeCertificates : public CertificateListSource {
public:
    FakeCertificates(uint16_t title, uint16_t message, bool flags, QStringList entries)
        : names(std::move(entries)),
          m_title(title),
          m_message(message),
          m_flags(flags)
    {
        // Gives the entries differing flags as (allow, warn): entry 0 has both, entry 1 neither,
        // entry 2 just allow and entry 3 just warn.
        for (int n = 0; n < names.size(); ++n)
            trust.push_back({n % 2 == 0, n % 3 == 0});
    }
    // Returning false tells the caller that there is no entry with this number, which is how it
    // finds the end of the list.
    bool GetItem(QString& text, int n) override
    {
        if (n < 0 || n >= names.size())
            return false;
        text = names[n];
        return true;
    }
    void SetSelected(int n) override { selected = n; }
    // The results are cleared first, so without a valid selection the dialog gets empty texts and
    // unset flags. The delete test relies on this after the last entry is gone.
    void GetDescription(QString& description, QString& subject, QString& issuer, bool& allow, bool& warn) override
    {
        description.clear();
        subject.clear();
        issuer.clear();
        allow = warn = false;
        if (selected < 0 || selected >= names.size())
            return;
        description = QStringLiteral("About ") + names[selected];
        subject = QStringLiteral("CN=") + names[selected];
        issuer = QStringLiteral("CN=Issuer of ") + names[selected];
        allow = trust[selected].first;
        warn = trust[selected].second;
    }
    // The arguments come as (warn, allow), but the trust pairs are kept as (allow, warn), so they
    // are swapped on storing. The call is recorded even when nothing is selected.
    void SetFlags(bool warn, bool allow) override
    {
        flagCalls.push_back({warn, allow});
        if (selected >= 0 && selected < names.size())
            trust[selected] = {allow, warn};
    }
    // Records the action whatever comes of it. Ok and Cancel always let the dialog close; a Delete
    // returns the result chosen by the test and removes an entry only if that result is
    // ItemRemoved.
    unsigned DoAction(unsigned action) override
    {
        actions.push_back(action);
        if (action != Delete)
            return CloseDialog;
        // With no entry to remove, the result must not claim a removal. Other results set by the
        // test pass through unchanged.
        if (selected < 0 || selected >= names.size())
            return deleteResult == ItemRemoved ? NothingDeleted : deleteResult;
        if (deleteResult == ItemRemoved) {
            // Both lists lose the same index, so that names and flags keep belonging together. The
            // selection is left as it was; the dialog has to set a new one.
            names.removeAt(selected);
            trust.erase(trust.begin() + selected);
        }
        return deleteResult;
    }
    bool ShowFlags() const override { return m_flags; }
    uint16_t MessageId() const override { return m_message; }
    uint16_t TitleId() const override { return m_title; }

    QStringList names;
    // Runs parallel to the names, each pair being (allow, warn).
    std::vector<std::pair<bool, bool>> trust;
    int selected = -1;
    // What a Delete returns; a test sets CloseDialog to see the dialog end with its entries kept.
    unsigned deleteResult = ItemRemoved;
    std::vector<unsigned> actions;
    // Pairs in the order of the call, (warn, allow), the reverse of the trust pairs.
    std::vector<std::pair<bool, bool>> flagCalls;

private:
    uint16_t m_title;
    uint16_t m_message;
    bool m_flags;
};

// The two text ids a list hands to the dialog, and the caption, explanation and default button
// expected for them.
struct CaptionCase {
    const char* name;
    uint16_t title;
    uint16_t message;
    const char* caption;
    const char* explanation;
    bool cancelIsDefault;
};

// Caption and explanation are looked up separately. Title 21314 stands with two messages and gets
// two explanations, title 0 falls back to "Certificate" while its message is still found, and an
// unknown message gives an empty text.
const CaptionCase kCaptionCases[] = {
    {"Authorities", 21250, 21287, "Certificate Authorities",
     "These are the Certificate Authorities registered in the database.", false},
    {"Personal", 21251, 21286, "Personal Certificates",
     "These are the personal certificates registered in the database.", false},
    {"InstallAuthority", 21303, 21288, "Install Authority Certificate",
     "Install this Certificate Authority's certificate chain in the database?", false},
    {"InstallClient", 21304, 21289, "Install Client Certificate",
     "Install this personal certificate chain in the database?", false},
    {"SelectClient", 21305, 21309, "Select Client Certificate",
     "The server requested a certificate. Please select one of these certificates, or Cancel to send none.", false},
    {"Warning", 21306, 21291, "Certificate warning", "You are about to send a request to this server. Continue?",
     false},
    {"WrongName", 21307, 21293, "Wrong certificate name", "The server's certificate didn't match its hostname. Accept?",
     true},
    {"Expired", 21308, 21312, "Certificate Expired",
     "This certificate has expired. You should delete it, and install an updated certificate.", true},
    {"SignerMissingChain", 21314, 21321, "Certificate signer not found",
     "The server's certificate chain is incomplete, and the signer(s) are not registered. Accept?", true},
    {"SignerMissingSingle", 21314, 21315, "Certificate signer not found",
     "The signer of this certificate is needed, but not registered. Please install this certificate.", true},
    {"Pem", 21336, 21330, "Install PEM Certificate", "Install this PEM encoded certificate chain in the database?",
     false},
    {"ServerChainExpired", 21377, 21378, "Certificate Expired",
     "One of the certificates presented by the server has expired. Do you wish to accept the certificate?", true},
    {"RootNotRegistered", 0, 21322, "Certificate",
     "The root certificate for this server isn't registered. You may install this certificate. Accept/install?", false},
    {"UnknownIds", 12345, 999, "Certificate", "", false},
};

class CertificateCaptionTest : public PrefsPageTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CertificateCaptionTest, CaptionExplanationAndDefaultButton)
{
    const CaptionCase& test = GetParam();
    FakeCertificates model(test.title, test.message, false, {QStringLiteral("one")});
    CertificatesDialog dialog(&model, nullptr, nullptr, true);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString(), test.caption);
    auto* explanation = dialog.findChild<QLabel*>(QStringLiteral("explanation"));
    ASSERT_NE(explanation, nullptr);
    EXPECT_EQ(explanation->text().toStdString(), test.explanation);
    EXPECT_EQ(dialog.actionButton(DialogBase::Cancel)->isDefault(), test.cancelIsDefault);
    EXPECT_EQ(dialog.actionButton(DialogBase::Ok)->isDefault(), !test.cancelIsDefault);
    // Escape means Cancel in each case, including those where Return would press Ok.
    EXPECT_EQ(dialog.escapeButton(), int(DialogBase::Cancel));
    EXPECT_EQ(dialog.actionButton(DialogBase::User1)->text().toStdString(), "Delete");
}

INSTANTIATE_TEST_SUITE_P(Certificates, CertificateCaptionTest, ::testing::ValuesIn(kCaptionCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

// A missing field gives "(none)" rather than an empty text, so a check for an empty field can't
// pass because the field isn't there.
QString FieldText(QWidget* dialog, const char* name)
{
    auto* field = dialog->findChild<QTextEdit*>(QString::fromLatin1(name));
    return field ? field->toPlainText() : QStringLiteral("(none)");
}

TEST_F(PrefsPageTest, CertificateListShowsTheFirstEntryAndFollowsTheSelection)
{
    FakeCertificates model(21250, 21287, true, {QStringLiteral("Alpha CA"), QStringLiteral("Beta CA")});
    CertificatesDialog dialog(&model, nullptr, nullptr, true);
    dialog.show();
    EXPECT_EQ(model.selected, 0);
    EXPECT_EQ(FieldText(&dialog, "name").toStdString(), "CN=Alpha CA");
    EXPECT_EQ(FieldText(&dialog, "issuer").toStdString(), "CN=Issuer of Alpha CA");
    EXPECT_EQ(FieldText(&dialog, "description").toStdString(), "About Alpha CA");
    auto* allow = Find<QCheckBox>(&dialog, QStringLiteral("Allow connections to sites certified by this authority"));
    auto* warn =
        Find<QCheckBox>(&dialog, QStringLiteral("Warn before sending data to sites certified by this authority"));
    ASSERT_TRUE(allow && warn);
    EXPECT_TRUE(allow->isVisible());
    EXPECT_TRUE(allow->isChecked());
    EXPECT_TRUE(warn->isChecked());
    // Entry 1 of the fake list has neither flag, while entry 0 had both, so the boxes have to
    // change with the row.
    dialog.findChild<QListWidget*>(QStringLiteral("certificates"))->setCurrentRow(1);
    EXPECT_EQ(model.selected, 1);
    EXPECT_FALSE(allow->isChecked());
    EXPECT_FALSE(warn->isChecked());
    // Showing an entry's flags sets none; a click passes both boxes as (warn, allow).
    EXPECT_TRUE(model.flagCalls.empty());
    allow->click();
    ASSERT_EQ(model.flagCalls.size(), 1u);
    EXPECT_EQ(model.flagCalls.back(), std::make_pair(false, true));
    // The allow box is still on from the click before, so the pair goes from (false, true) to
    // (true, true).
    warn->click();
    EXPECT_EQ(model.flagCalls.back(), std::make_pair(true, true));
}

// The box is found although it can't be seen: with flags turned off by the list, the dialog hides
// it and doesn't leave it out. The dialog is shown first because children of a hidden window count
// as invisible anyway.
TEST_F(PrefsPageTest, PersonalListHidesTheTrustBoxes)
{
    FakeCertificates model(21251, 21286, false, {QStringLiteral("Mine")});
    CertificatesDialog dialog(&model, nullptr, nullptr, true);
    dialog.show();
    EXPECT_FALSE(Find<QCheckBox>(&dialog, QStringLiteral("Allow connections to sites certified by this authority"))
                     ->isVisible());
}

// How many entries the list has, which row is deleted, and where the selection must end up.
struct DeleteCase {
    const char* name;
    int entries;
    int row;
    // The row selected after the delete (-1 none).
    int after;
};

// The row before the deleted one is selected, but never one below 0 while entries remain: row 2 of
// 4 gives 1, row 0 of 3 gives 0. Deleting the only entry gives -1.
const DeleteCase kDeleteCases[] = {
    {"FirstOfThreeSelectsTheFirst", 3, 0, 0},    {"SecondOfThreeSelectsTheFirst", 3, 1, 0},
    {"ThirdOfFourSelectsTheOneBefore", 4, 2, 1}, {"LastOfFourSelectsTheOneBefore", 4, 3, 2},
    {"OnlyEntryLeavesNone", 1, 0, -1},
};

class CertificateDeleteTest : public PrefsPageTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(CertificateDeleteTest, DeleteRemovesTheItemAndSelectsTheOneBefore)
{
    const DeleteCase& test = GetParam();
    QStringList names;
    for (int n = 0; n < test.entries; ++n)
        names << QStringLiteral("Entry %1").arg(n);
    FakeCertificates model(21250, 21287, true, names);
    CertificatesDialog dialog(&model, nullptr, nullptr, true);
    dialog.show();
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("certificates"));
    list->setCurrentRow(test.row);
    DialogBaseButton* remove = dialog.actionButton(DialogBase::User1);
    EXPECT_TRUE(remove->isEnabled());
    remove->click();
    EXPECT_EQ(list->count(), test.entries - 1);
    EXPECT_EQ(list->currentRow(), test.after);
    // The list source must be told of the new selection too, including -1, or its next action
    // would apply to an old index.
    EXPECT_EQ(model.selected, test.after);
    // Delete is switched off once the last entry is gone.
    EXPECT_EQ(remove->isEnabled(), test.entries > 1);
    if (test.after >= 0) {
        // The details must belong to the newly selected entry, not to the one just removed.
        EXPECT_EQ(FieldText(&dialog, "name"), QStringLiteral("CN=") + list->currentItem()->text());
    } else {
        EXPECT_TRUE(FieldText(&dialog, "name").isEmpty());
    }
    EXPECT_TRUE(dialog.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Certificates, CertificateDeleteTest, ::testing::ValuesIn(kDeleteCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

TEST_F(PrefsPageTest, OkAndCancelRunTheListActions)
{
    FakeCertificates model(21250, 21287, true, {QStringLiteral("A")});
    {
        CertificatesDialog dialog(&model, nullptr, nullptr, true);
        dialog.show();
        dialog.actionButton(DialogBase::User1)->click();
        dialog.actionButton(DialogBase::Ok)->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Checked after the dialog is destroyed, so an extra action sent while closing would show up
    // here. Delete also emptied the list that the next dialog starts with.
    EXPECT_EQ(model.actions, (std::vector<unsigned> {CertificateListSource::Delete, CertificateListSource::Ok}));
    model.actions.clear();
    {
        CertificatesDialog dialog(&model, nullptr, nullptr, true);
        dialog.show();
        // An empty list starts with Delete enabled; it does nothing then.
        EXPECT_TRUE(dialog.actionButton(DialogBase::User1)->isEnabled());
        dialog.actionButton(DialogBase::Cancel)->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(model.actions, (std::vector<unsigned> {CertificateListSource::Cancel}));
}

TEST_F(PrefsPageTest, DeleteThatClosesAcceptsTheDialog)
{
    FakeCertificates model(21303, 21288, true, {QStringLiteral("A"), QStringLiteral("B")});
    // The fake list then keeps both entries, and the dialog must close as accepted without taking
    // a row out of its own list.
    model.deleteResult = CertificateListSource::CloseDialog;
    CertificatesDialog dialog(&model, nullptr, nullptr, true);
    dialog.show();
    dialog.actionButton(DialogBase::User1)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.findChild<QListWidget*>(QStringLiteral("certificates"))->count(), 2);
}

// Preference lines to start from, and the message box they lead to, if any.
struct OpenCase {
    const char* name;
    const char* stored;
    // The box text shown (null: the dialog opens).
    const char* box;
};

const OpenCase kOpenCases[] = {
    {"OpensWithAProtocol", "", nullptr},
    {"NoProtocolIsReported", "[Security Prefs]\nEnable TLS v1.0=0\n", "SSL is not available"},
};

class OpenCertificatesTest : public SecurityPageTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenCertificatesTest, ChecksTheStoreFirst)
{
    const OpenCase& test = GetParam();
    LoadStore(test.stored);
    auto page = MakePage();
    FakeCertificates model(21250, 21287, true, {QStringLiteral("A")});
    QString opened;
    // The step just notes the caption; OnModal then closes the dialog, which lets openCertificates
    // return.
    OnModal([&](QDialog* dialog) { opened = dialog->windowTitle(); });
    page->openCertificates(&model);
    // When a box is reported instead of a dialog, the step is still queued. It runs here, while
    // the string it refers to exists, and finds no modal dialog.
    QApplication::processEvents();
    if (test.box) {
        EXPECT_TRUE(opened.isEmpty());
        ASSERT_EQ(display.boxes.size(), 1);
        EXPECT_TRUE(display.boxes.front().contains(QString::fromUtf8(test.box))) << display.boxes.front().toStdString();
    } else {
        EXPECT_EQ(opened.toStdString(), "Certificate Authorities");
        EXPECT_TRUE(display.boxes.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Security, OpenCertificatesTest, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return NameFromText(info.param.name); });

TEST_F(SecurityPageTest, StandAloneDialogStoresOnOkOnly)
{
    LoadStore();
    {
        SecuritySettingsDialog dialog(nullptr, nullptr, true);
        dialog.show();
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Security settings");
        dialog.actionButton(DialogBase::Cancel)->click();
    }
    // The cancelled dialog is already destroyed, so this covers closing as well. It also shows
    // that the commit found at the end comes from the second dialog.
    EXPECT_FALSE(Called("call CommitSecurityEditCopy"));
    SecuritySettingsDialog dialog(nullptr, nullptr, true);
    dialog.show();
    dialog.actionButton(DialogBase::Ok)->click();
    EXPECT_TRUE(Called("call CommitSecurityEditCopy"));
}

}  // namespace
}  // namespace tirel::test

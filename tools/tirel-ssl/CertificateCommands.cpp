// tools/tirel-ssl/CertificateCommands.cpp
// The describe and model commands: certificate texts and the certificates dialog's model without a window.
#include "ssl/certs/CertificateDescription.h"
#include "ssl/certs/SSLCertificate.h"
#include "ssl/certs/SSLCertificateInfo.h"
#include "ssl/seams/CertificateQuestion.h"
#include "ssl/seams/CertificateQuestionBox.h"
#include "ssl/store/CertificateImport.h"
#include "ssl/store/CertificateListModel.h"
#include "doc/tree/FormObjectFactory.h"
#include "ssl/store/KeyGeneration.h"
#include "ssl/store/SSLCertificateEntry.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/suites/SSLGlobals.h"
#include "ssl/vectors/SSLCertificateChain.h"
#include "tools/tirel-ssl/ToolText.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace ssltool {

namespace {

// A NUL-terminated text vector, quoted up to its NUL.
std::string QuotedText(const SSLByteVector& text)
{
    // The five bytes a, b, NUL, c, d are quoted as "ab". Without a NUL the whole vector is used,
    // and a null pointer skips the search, since memchr must not be given one.
    const uint8_t* bytes = text.Bytes();
    size_t length = text.Length();
    if (bytes) {
        const void* nul = std::memchr(bytes, 0, length);
        if (nul)
            length = static_cast<size_t>(static_cast<const uint8_t*>(nul) - bytes);
    }
    return Quoted(bytes, length);
}

// Puts every certificate from the files into chain, in file order and then in order within a file,
// and returns a certificate object set up with that chain. The chain is the caller's, so that
// ModelCommand can hand the same one to its model.
std::unique_ptr<SSLCertificate> LoadChain(const std::vector<std::string>& files, SSLCertificateChain& chain)
{
    std::vector<Bytes> certificates;
    for (const std::string& file : files)
        for (Bytes& der : ReadCertificates(file))
            certificates.push_back(std::move(der));
    // The chain is sized first because the loop fills existing items and does not add any.
    chain.Resize(static_cast<uint32_t>(certificates.size()));
    for (size_t i = 0; i < certificates.size(); ++i)
        chain.Item(static_cast<uint32_t>(i))
            .AssignBytes(certificates[i].data(), static_cast<uint32_t>(certificates[i].size()));
    // The concrete certificate type comes from the prototype in SSLGlobals, so this code needs
    // just the base class.
    std::unique_ptr<SSLCertificate> certificate(SSLGlobals::CertificatePrototype()->CreateEmpty());
    certificate->SetChain(chain);
    return certificate;
}

// The label follows the row's keyword directly and so brings its own leading space: " 0" gives
// rows such as "subject 0 ...".
void PrintTexts(const std::string& label, const SSLCertificateInfo& info)
{
    SSLByteVector description, subject, issuer;
    DescribeCertificate(info, description, subject, issuer);
    std::printf("description%s %s\n", label.c_str(), QuotedText(description).c_str());
    std::printf("subject%s %s\n", label.c_str(), QuotedText(subject).c_str());
    std::printf("issuer%s %s\n", label.c_str(), QuotedText(issuer).c_str());
}

// Has the edit copy created before handing it out, so changes made through it wait for
// CommitSecurityEditCopy.
SecurityManager& EditingCopy()
{
    if (!CreateSecurityEditCopy())
        Fail("no security manager");
    return *SecurityManager::EditCopy();
}

// Whatever is neither Ok nor Cancel is named delete. That holds because ModelCommand passes one of
// exactly three values.
const char* ActionName(uint32_t action)
{
    return action == CertificateListModel::Ok ? "ok" : action == CertificateListModel::Cancel ? "cancel" : "delete";
}

// Prints the model's current item and texts. ModelCommand calls it for the first highlight and
// again after each --select. The flags row appears when the model says its flags are shown, with
// allow ahead of warn.
void PrintSelection(CertificateListModel& model)
{
    std::printf("selected %d\n", model.Selected());
    SSLByteVector description, subject, issuer;
    bool allow = false, warn = false;
    model.GetDescription(description, subject, issuer, allow, warn);
    std::printf("description %s\n", QuotedText(description).c_str());
    std::printf("subject %s\n", QuotedText(subject).c_str());
    std::printf("issuer %s\n", QuotedText(issuer).c_str());
    if (model.ShowFlags())
        std::printf("allow=%d warn=%d\n", allow ? 1 : 0, warn ? 1 : 0);
}

// Prints each question and answers with the --answer words in order; none left is no.
class ToolQuestions : public CertificateQuestion {
public:
    explicit ToolQuestions(std::vector<bool> answers) : m_answers(std::move(answers)) {}
    bool Ask(const CertificateQuestionInfo& info) override
    {
        int captionId = 0, messageId = 0;
        const char* caption = nullptr;
        const char* explanation = nullptr;
        CertificateQuestionBox::Texts(info.mode, captionId, caption, messageId, explanation);
        std::printf("question %d title=%d message=%d\n", info.mode, captionId, messageId);
        // The bounds test comes first, so m_next moves only when an answer is taken. With the
        // single answer yes, the first question gets true and later ones false.
        return m_next < m_answers.size() && m_answers[m_next++];
    }

private:
    std::vector<bool> m_answers;
    size_t m_next = 0;
};

}  // namespace

// Installs the file named by the first argument; the rest are options. Questions raised on the way
// go to a ToolQuestions object. The command returns 0 even when the install is declined or finds
// nothing, so the printed rows carry the outcome.
int InstallCommand(const std::vector<std::string>& args)
{
    if (args.empty())
        Fail("install wants a file");
    // Left empty when --mode is missing; the install below then uses kInstallAuthority.
    std::optional<uint32_t> mode;
    std::vector<bool> answers;
    bool warn = false, deny = false;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--mode" && i + 1 < args.size()) {
            const std::string& m = args[++i];
            // In the last branch the comma supplies 0u after Fail, giving the conditional a value
            // of the type the other branches need.
            mode = m == "ca"  ? kInstallAuthority
                : m == "user" ? kInstallPersonal
                : m == "pem"  ? kInstallPem
                              : (Fail("--mode wants ca, user or pem"), 0u);
        } else if (args[i] == "--answer" && i + 1 < args.size()) {
            const std::string& a = args[++i];
            if (a != "yes" && a != "no")
                Fail("--answer wants yes or no");
            answers.push_back(a == "yes");
        } else if (args[i] == "--warn") {
            warn = true;
        } else if (args[i] == "--deny") {
            deny = true;
        } else {
            Fail("unknown install argument \"" + args[i] + "\"");
        }
    }
    ToolQuestions questions(answers);
    // The question handler is global and the new one lives on this stack frame, so the previous
    // one is remembered and put back as soon as the install returns.
    CertificateQuestion* previous = CertificateQuestion::Installed();
    CertificateQuestion::Install(&questions);
    const CertificateInstallOutcome outcome =
        InstallCertificateFile(mode.value_or(kInstallAuthority), args[0].c_str(), warn, deny);
    CertificateQuestion::Install(previous);
    // Nothing is installed when the file gives no chain or the install was declined.
    if (!outcome.read)
        std::printf("installed none\n");
    else if (!outcome.declined)
        std::printf("installed %u\n", outcome.bits);
    std::printf("committed %d\n", outcome.committed ? 1 : 0);
    return 0;
}

// Describes either one personal entry of the security manager, with --key N, or each certificate
// in the given files. Both forms print through PrintTexts, labelled with the number.
int DescribeCommand(const std::vector<std::string>& args)
{
    if (args.empty())
        Fail("describe wants certificate files or --key N");
    if (args[0] == "--key") {
        if (args.size() != 2)
            Fail("describe --key wants an entry number");
        const uint32_t n = static_cast<uint32_t>(ParseNumber(args[1], "entry", 1u << 20));
        SSLCertificateInfo info;
        if (!EditingCopy().GetEntryInfo(true, n, info))
            Fail("no personal entry " + args[1]);
        PrintTexts(" " + std::to_string(n), info);
        return 0;
    }
    SSLCertificateChain chain;
    std::unique_ptr<SSLCertificate> certificate = LoadChain(args, chain);
    if (certificate->Count() == 0)
        Fail("no certificate decodes");
    // Numbering runs on across files because LoadChain joined them into one chain: with two
    // certificates in the first file, the second file starts at 2.
    for (uint32_t n = 0; n < certificate->Count(); ++n) {
        SSLCertificateInfo info;
        certificate->GetInfo(n, info);
        PrintTexts(" " + std::to_string(n), info);
    }
    return 0;
}

// Drives the dialog's model from the arguments in two passes that share i: set-up options first,
// then the steps. Between them the model gets its certificate and keys and its opening state is
// printed, as the dialog would show it.
int ModelCommand(const std::vector<std::string>& args)
{
    if (args.empty())
        Fail("model wants a mode");
    const uint32_t mode = static_cast<uint32_t>(ParseNumber(args[0], "mode", 0xFFFFFFFFu));
    SecurityManager& manager = EditingCopy();
    CertificateListModel model(mode);
    // The options before the first step set the model up; the steps run in the order given.
    std::vector<std::string> chainFiles;
    size_t i = 1;
    // Moves i onto the value and returns a reference into args, which stays valid because args is
    // not changed.
    auto value = [&](const char* what) -> const std::string& {
        if (i + 1 >= args.size())
            Fail(std::string(what) + " wants a value");
        return args[++i];
    };
    for (; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--chain") {
            // Takes file names until an argument that begins with "--"; searching back from
            // position 0 tests just the beginning. "--chain a.pem b.pem --server x" gives two
            // files.
            while (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                chainFiles.push_back(args[++i]);
        } else if (option == "--server") {
            model.SetServerName(value("--server"));
        } else if (option == "--version") {
            const std::string& text = value("--version");
            // "3.1" gives major 3 and minor 1. Each part has the limit 255 because it is stored in
            // a uint8_t.
            const size_t dot = text.find('.');
            if (dot == std::string::npos)
                Fail("--version wants M.N");
            model.Set(static_cast<uint8_t>(ParseNumber(text.substr(0, dot), "major", 255)),
                      static_cast<uint8_t>(ParseNumber(text.substr(dot + 1), "minor", 255)));
        } else if (option == "--cipher") {
            model.SetCipherDescription(value("--cipher"));
        } else if (option == "--install-on-delete") {
            model.SetInstallOnDelete(true);
        } else {
            // i stays on the first step, where the second loop resumes. A set-up option placed
            // after a step is therefore refused as unknown.
            break;
        }
    }
    // Declared outside the if below because the model is given pointers to these objects and is
    // used until the end of the function.
    SSLCertificateChain chain;
    std::unique_ptr<SSLCertificate> certificate;
    SSLCertificateInfo info;
    std::vector<SSLCertificateEntry*> keys;
    if (!chainFiles.empty()) {
        certificate = LoadChain(chainFiles, chain);
        model.SetCertificate(certificate.get());
        model.SetChain(&chain);
        certificate->GetInfo(0, info);
        model.SetInfo(&info);
    }
    // Entries are numbered from 0 and the first null one ends the list, so the pointers are
    // gathered without asking for a count.
    for (uint32_t n = 0; SSLCertificateEntry* entry = manager.FindEntry(true, n); ++n)
        keys.push_back(entry);
    model.SetClientKeys(&keys);
    std::printf("model title=%u message=%u kind=%u list=%u flags=%d\n", model.TitleId(), model.MessageId(),
                model.ListKind(), model.ListId(), model.ShowFlags() ? 1 : 0);
    std::string text;
    // After the loop this is the number of items, and the first highlight depends on it: item 0
    // when there are items or the list kind is SingleCertificate, otherwise -1 for no selection.
    uint32_t count = 0;
    for (; model.GetItem(text, count); ++count)
        std::printf("item %u %s\n", count, Quoted(text).c_str());
    // The dialog highlights its first item.
    model.SetSelected(count > 0 || model.ListKind() == CertificateListModel::SingleCertificate ? 0 : -1);
    PrintSelection(model);
    bool commit = false;
    for (; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--select") {
            const std::string& n = value("--select");
            model.SetSelected(static_cast<int32_t>(ParseNumber(n, "item", 1u << 20)));
            PrintSelection(model);
        } else if (option == "--flags") {
            // --flags takes two values, warn and then allow. Separate statements fix that order,
            // because each call to value moves i: "--flags 1 0" sets warn and clears allow.
            const bool warn = ParseNumber(value("--flags"), "warn", 1) != 0;
            const bool allow = ParseNumber(value("--flags"), "allow", 1) != 0;
            model.SetFlags(warn, allow);
        } else if (option == "--do") {
            const std::string& name = value("--do");
            const uint32_t action = name == "ok" ? CertificateListModel::Ok
                : name == "cancel"               ? CertificateListModel::Cancel
                : name == "delete"               ? CertificateListModel::Delete
                                                 : (Fail("--do wants ok, cancel or delete"), 0u);
            const uint32_t result = model.DoAction(action);
            std::printf("action %s result=%u selected=%d\n", ActionName(action), result, model.Selected());
            // An install result is reported for a delete that returned 1 on a model set to install
            // on delete; other actions print the action row alone.
            if (action == CertificateListModel::Delete && model.InstallOnDelete() && result == 1)
                std::printf("installed %u accepted=%d\n", model.InstallResult(), model.Accepted() ? 1 : 0);
        } else if (option == "--commit") {
            // Just remembered here, so the commit comes after the last step wherever --commit
            // stands among them.
            commit = true;
        } else {
            Fail("unknown model option \"" + option + "\"");
        }
    }
    if (commit && !CommitSecurityEditCopy())
        std::printf("save failed\n");
    if (commit)
        std::printf("committed\n");
    return 0;
}

// Makes a private key for the given choice and prints the text that comes back, then the name of
// the stored entry. It takes one argument, or three with --challenge in the middle. A failed
// generation prints "keygen failed" and still returns 0.
int KeygenCommand(const std::vector<std::string>& args)
{
    if (args.empty() || (args.size() != 1 && !(args.size() == 3 && args[1] == "--challenge")))
        Fail("keygen wants a choice and an optional --challenge TEXT");
    const unsigned bits = static_cast<unsigned>(KeygenKeySize(static_cast<int>(ParseNumber(args[0], "choice", 1000))));
    // Null, not an empty string, tells GeneratePrivateKey that no challenge was given.
    const char* challenge = args.size() == 3 ? args[2].c_str() : nullptr;
    // The buffer the form code passes.
    std::vector<char> text(16384, '\0');
    const int stored =
        GeneratePrivateKey(challenge, static_cast<uint16_t>(bits), text.data(), static_cast<unsigned>(text.size()));
    if (!stored) {
        std::printf("keygen failed\n");
        return 0;
    }
    // Copies up to the first NUL, leaving out the unused rest of the zero-filled buffer.
    const std::string lines(text.data());
    // Prints one row per nonempty line. For "A\nB" the first newline is at 1, so A is printed and
    // at becomes 2; no further newline is found, so B runs to the end and the loop breaks.
    for (size_t at = 0; at < lines.size();) {
        const size_t end = lines.find('\n', at);
        const std::string line = lines.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty())
            std::printf("spkac %s\n", line.c_str());
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    // Reads the live manager, not an edit copy. The name shown is that of the last personal entry,
    // at count - 1; with no manager or no entries the count is 0 and an empty name is quoted.
    SecurityManager* manager = SecurityManager::Live();
    const uint32_t count = manager ? manager->EntryCount(true) : 0;
    std::string name;
    if (count > 0)
        manager->GetEntryName(true, count - 1, name);
    std::printf("keygen stored %s\n", Quoted(name).c_str());
    return 0;
}

}  // namespace ssltool

// tests/windows/tst_DocumentManager.cpp
// The document manager without a network: messages for other addresses, headers out of turn, nested messages.
#include "WindowFixture.h"

#include "core/dialogs/DialogDisplay.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "windows/documents/Document.h"
#include "windows/manager/DocHistoryEntry.h"
#include "windows/manager/DocumentManager.h"
#include "url/loading/UrlLoadState.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

using tirel::test::WindowFixture;

// Messages name an address by the pointer to its record, so the number is good only while that
// record lives. The tests keep the Url in a variable for as long as they use it.
quintptr IdOf(const Url& url)
{
    return reinterpret_cast<quintptr>(url.GetRep());
}

// A shown document that is complete, and notes the messages the manager passes on to it;
// it may pass one more message to the manager while it handles one, as a dialog's loop would.
class ShownDocument : public Document {
public:
    ShownDocument(DocumentManager* manager, const Url& url) : Document(manager, url, 0, 0, -1) {}
    int GetKind() const override { return kHtmlDocument; }
    void SaveAsText(const char* fileName) override { log.push_back(std::string("text ") + fileName); }
    // Together with the answer below, this makes the document count as complete, so the manager
    // has no reason to load it again.
    int IsFormatted() override { return 1; }
    bool NeedsLoading(bool) override { return false; }
    // Start and end lines bracket the handling, so the log shows whether a second message ran
    // inside the first or after it. Addresses are logged as 1 when they match the first id and as
    // 2 otherwise.
    void HandleMessage(uint16_t msg, quintptr par1, quintptr) override
    {
        log.push_back("start " + std::to_string(msg) + " " + std::to_string(par1 == first ? 1 : 2));
        if (nested) {
            // Cleared before the call: a manager that handled the second message at once would
            // come back here and send it without end.
            nested = false;
            GetDocManager()->HandleMessage(MSG_URL_DATA_LOADED, second, 0);
        }
        log.push_back("end " + std::to_string(par1 == first ? 1 : 2));
    }

    std::vector<std::string> log;
    bool nested = false;
    quintptr first = 0;
    quintptr second = 0;
};

class DocumentManagerTest : public WindowFixture {
protected:
    // The window shows a complete document of a loaded address at history number 1.
    ShownDocument* ShowPage()
    {
        page = LoadedUrl("http://127.0.0.1:9/page");
        DocumentManager* manager = window->GetDocManager0();
        window->NewHistoryNumber();
        manager->AddHistoryEntry(page, true, 1, nullptr);
        auto* document = new ShownDocument(manager, page);
        manager->FirstEntry()->SetDocument(document);
        window->SetHistoryPos(1, true);
        return document;
    }

    Url page;
};

// The document sends the second message while it handles the first. The manager must hold it back
// until the first handler returns: the log reads start 1, end 1, start 2, end 2. Handling it at
// once would give start 1, start 2, end 2, end 1.
TEST_F(DocumentManagerTest, AMessageArrivingDuringOneIsHandledRightAfterIt)
{
    ShownDocument* document = ShowPage();
    ASSERT_EQ(window->GetCurrentDoc(), document);
    const Url one = LoadedUrl("http://127.0.0.1:9/one.png");
    const Url two = LoadedUrl("http://127.0.0.1:9/two.png");
    // Both ids have to be set before the message goes out, as the handler compares against the
    // first and sends the second.
    document->first = IdOf(one);
    document->second = IdOf(two);
    document->nested = true;
    window->GetDocManager0()->HandleMessage(MSG_URL_DATA_LOADED, IdOf(one), 0);
    const std::string data = std::to_string(MSG_URL_DATA_LOADED);
    EXPECT_EQ(document->log,
              (std::vector<std::string> {"start " + data + " 1", "end 1", "start " + data + " 2", "end 2"}));
}

// An image's messages must reach the document without touching the page's own load: no new entry,
// load state still 0 and no error box, even for the failure.
TEST_F(DocumentManagerTest, MessagesForOtherAddressesGoToTheShownDocumentOnly)
{
    ShownDocument* document = ShowPage();
    const Url other = LoadedUrl("http://127.0.0.1:9/image.png");
    DocumentManager* manager = window->GetDocManager0();
    const int entries = manager->GetEntryCount();
    for (uint16_t msg : {MSG_URL_LOADING_FAILED, MSG_HEADER_LOADED, MSG_URL_ALREADY_LOADED, MSG_MULTIPART_RELOAD})
        manager->HandleMessage(msg, IdOf(other), 33041);
    // Four messages with a start and an end line each make eight.
    EXPECT_EQ(document->log.size(), 8u);
    EXPECT_EQ(manager->GetEntryCount(), entries);
    EXPECT_EQ(manager->GetLoadState(), 0);
    // No box for another address's failure.
    EXPECT_EQ(window->GetMessageHandler()->QueuedBoxCount(), 0);
}

// This header is for the shown page itself, but with load state 0 no load is waiting for one. It
// must neither add an entry nor replace the document, and the document isn't told of it.
TEST_F(DocumentManagerTest, AHeaderOutOfTurnIsIgnored)
{
    ShownDocument* document = ShowPage();
    DocumentManager* manager = window->GetDocManager0();
    ASSERT_EQ(manager->GetLoadState(), 0);
    manager->HandleMessage(MSG_HEADER_LOADED, IdOf(page), 0);
    EXPECT_EQ(manager->GetEntryCount(), 1);
    EXPECT_EQ(window->GetCurrentDoc(), document);
    EXPECT_TRUE(document->log.empty());
}

// The current address is moved away without a document to go with it, as if a load had begun.
// Stopping has to return it to the page, and the comparison is by record, not by text.
TEST_F(DocumentManagerTest, StoppingShowsTheDocumentsAddressAgain)
{
    ShowPage();
    DocumentManager* manager = window->GetDocManager0();
    manager->SetCurrentURL(LoadedUrl("http://127.0.0.1:9/elsewhere"));
    EXPECT_EQ(window->Stop(), 1);
    EXPECT_EQ(manager->GetCurrentURL().GetRep(), page.GetRep());
    EXPECT_EQ(window->GetState(), 2);
    EXPECT_FALSE(window->IsLoading());
}

// Answers the save dialog with a fixed name.
class NamingDisplay : public DialogDisplay {
public:
    // Being the installed display lasts exactly as long as the object, so it has to stay in scope
    // across the save call. Two of them at once would clash, since the end of either one
    // uninstalls whatever is there.
    explicit NamingDisplay(QString name) : name(std::move(name)) { Install(this); }
    ~NamingDisplay() override { Install(nullptr); }
    int ShowMessageBox(const MessageBox&) override { return NoButton; }
    QString AskSaveFileName(QWidget*, const QString&) override { return name; }
    QString name;
};

struct SaveCase {
    const char* name;
    const char* fileName;
    // True when the document must be asked to write its text; false when its log must stay empty.
    bool asText;
};

class DocumentSaveTest : public DocumentManagerTest, public ::testing::WithParamInterface<SaveCase> {};

// The ending of the chosen name decides how the page is saved. The log tells the two ways apart,
// because only saving as text goes through the document, and it also shows that the full path is
// passed on.
TEST_P(DocumentSaveTest, AnHtmlPageSavedUnderATextNameIsWrittenAsText)
{
    const SaveCase& c = GetParam();
    ShownDocument* document = ShowPage();
    page.GetRep()->SetContentType(0);
    const std::string path = HomePath(c.fileName);
    NamingDisplay display(QString::fromStdString(path));
    EXPECT_EQ(window->SaveURLAs(page, false, false), 1);
    const std::vector<std::string> expected =
        c.asText ? std::vector<std::string> {"text " + path} : std::vector<std::string> {};
    EXPECT_EQ(document->log, expected);
}

// The ending counts in either case of letters, but it needs its dot: a file called just "txt" has
// no ending and isn't written as text.
const SaveCase kSaveCases[] = {
    {"upper_case_txt", "page.TXT", true},
    {"lower_case_txt", "page.txt", true},
    {"htm_copies_the_stored_data", "page.htm", false},
    {"no_extension", "txt", false},
};

INSTANTIATE_TEST_SUITE_P(Names, DocumentSaveTest, ::testing::ValuesIn(kSaveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

// Asking for inline files overrides the choice by name: the same .txt ending that gives text
// elsewhere gives the stored source here.
TEST_F(DocumentManagerTest, SavingWithInlineFilesWritesTheStoredPageEvenUnderATextName)
{
    ShownDocument* document = ShowPage();
    page.GetRep()->SetContentType(0);
    // The data has to be stored and finished before the save, which reads it back from the record.
    page.GetRep()->GetLoadState()->WriteText("<p>saved</p>");
    page.GetRep()->WriteDocumentDataFinished();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path().toStdString() + "/page.txt";
    NamingDisplay display(QString::fromStdString(path));
    EXPECT_EQ(window->SaveURLAs(page, false, true), 1);
    QFile saved(QString::fromStdString(path));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), "<p>saved</p>");
    // The page's source is written, not its text.
    EXPECT_TRUE(document->log.empty());
}

struct SaveReportCase {
    const char* name;
    bool asDownload;
    bool folderExists;
    // Boxes expected in the queue; 0 also means that the file must exist afterwards.
    int boxes;
};

class DocumentSaveReportTest : public DocumentManagerTest, public ::testing::WithParamInterface<SaveReportCase> {};

// The temporary folder exists but its "missing" subfolder is never made, so a file there can't be
// created. Both the plain save and the download have to report that with one box.
TEST_P(DocumentSaveReportTest, ASaveThatCannotBeWrittenQueuesABox)
{
    const SaveReportCase& c = GetParam();
    ShowPage();
    page.GetRep()->SetContentType(0);
    page.GetRep()->GetLoadState()->WriteText("<p>saved</p>");
    page.GetRep()->WriteDocumentDataFinished();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path().toStdString() + (c.folderExists ? "" : "/missing") + "/page.htm";
    NamingDisplay display(QString::fromStdString(path));
    if (c.asDownload)
        page.GetRep()->IncUsed(1);
    // The result is 1 even when the file can't be written, so a caller learns of the failure from
    // the box and not from this value.
    EXPECT_EQ(window->SaveURLAs(page, c.asDownload, false), 1);
    EXPECT_EQ(window->GetMessageHandler()->QueuedBoxCount(), c.boxes);
    EXPECT_EQ(QFile::exists(QString::fromStdString(path)), c.boxes == 0);
}

const SaveReportCase kSaveReportCases[] = {
    {"written_page_no_box", false, true, 0},
    {"page_into_missing_folder", false, false, 1},
    {"written_download_no_box", true, true, 0},
    {"download_into_missing_folder", true, false, 1},
};

INSTANTIATE_TEST_SUITE_P(Reports, DocumentSaveReportTest, ::testing::ValuesIn(kSaveReportCases),
                         [](const ::testing::TestParamInfo<SaveReportCase>& info) { return info.param.name; });

// Cancelling still returns 1; the 0 is for an address that is empty.
TEST_F(DocumentManagerTest, ACancelledSaveDialogSavesNothing)
{
    ShownDocument* document = ShowPage();
    // A null name stands for the cancelled dialog. The braces matter: with parentheses the line
    // would declare a function and install no display.
    NamingDisplay display {QString()};
    EXPECT_EQ(window->SaveURLAs(page, false, false), 1);
    EXPECT_EQ(window->SaveURLAs(Url(), false, false), 0);
    EXPECT_TRUE(document->log.empty());
}

}  // namespace

// tests/windows/tst_DocHistory.cpp
// History entries that own or share one document, and the renumbering and dropping of a manager's entries.
#include "WindowFixture.h"

#include "windows/documents/Document.h"
#include "windows/manager/DocHistoryEntry.h"
#include "windows/manager/DocumentManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::WindowFixture;

// A document that notes what its entries tell it, and its end, in a shared log.
class LoggingDocument : public Document {
public:
    LoggingDocument(const char* name, std::vector<std::string>* log)
        : Document(nullptr, Url(), 0, 0, -1),
          name(name),
          log(log)
    {
    }
    // A document's end is itself a log line, so the borrowed log has to outlive each document that
    // points to it.
    ~LoggingDocument() override { log->push_back(name + " deleted"); }
    void ForgetHistoryNumber(int number) override { log->push_back(name + " forgets " + std::to_string(number)); }
    void RemoveHistoryFrom(int number) override { log->push_back(name + " removes from " + std::to_string(number)); }

    std::string name;
    std::vector<std::string>* log;
};

// Two entries hold one document, and the fourth constructor argument says which of them owns it.
// Deleting the sharer at number 2 leaves the document alive with one number fewer; the owner's end
// deletes it.
TEST(DocHistoryEntryTest, DeletingASharingEntryOnlyForgetsItsNumber)
{
    std::vector<std::string> log;
    LinkedList list;
    auto* document = new LoggingDocument("A", &log);
    auto* owner = new DocHistoryEntry(Url(), document, 1, true, "t");
    auto* sharer = new DocHistoryEntry(Url(), document, 2, false, "t");
    owner->AppendTo(&list);
    sharer->AppendTo(&list);
    // The sharer goes first: while the owner is still there, the log must gain the forget line and
    // no deletion.
    delete sharer;
    EXPECT_EQ(log, (std::vector<std::string> {"A forgets 2"}));
    delete owner;
    EXPECT_EQ(log, (std::vector<std::string> {"A forgets 2", "A deleted"}));
}

TEST(DocHistoryEntryTest, ANewDocumentForTheOwnerPassesTheOldOneOn)
{
    // Declared before the list, so it is destroyed after it, and a document that ends late still
    // has a log to write to.
    std::vector<std::string> log;
    LinkedList list;
    auto* old = new LoggingDocument("A", &log);
    auto* owner = new DocHistoryEntry(Url(), old, 1, true, nullptr);
    auto* other = new DocHistoryEntry(Url(), nullptr, 2, false, nullptr);
    auto* sharer = new DocHistoryEntry(Url(), old, 3, false, nullptr);
    owner->AppendTo(&list);
    other->AppendTo(&list);
    sharer->AppendTo(&list);

    // Document A is still held at number 3, so it is told to forget number 1 and its ownership
    // moves to that entry. The entry at number 2 holds no document and has to be passed over.
    // Afterwards B is owned at number 1 and A at number 3.
    owner->SetDocument(new LoggingDocument("B", &log));
    EXPECT_EQ(log, (std::vector<std::string> {"A forgets 1"}));
    EXPECT_TRUE(sharer->OwnsDocument());
    EXPECT_TRUE(owner->OwnsDocument());

    // A document that no later entry holds goes.
    owner->SetDocument(new LoggingDocument("C", &log));
    // No other entry took up B, so it is deleted instead of passed on. The check reads just the
    // last line and leaves open what was logged before it.
    EXPECT_EQ(log.back(), "B deleted");
    list.Clear();
}

// A title starts as null, survives being set again to an equal text, and can become empty, which
// stays distinct from null.
TEST(DocHistoryEntryTest, AnEqualTitleIsKept)
{
    DocHistoryEntry entry(Url(), nullptr, 1, true, nullptr);
    EXPECT_EQ(entry.GetTitle(), nullptr);
    entry.SetTitle("Start");
    entry.SetTitle("Start");
    EXPECT_STREQ(entry.GetTitle(), "Start");
    entry.SetTitle("");
    EXPECT_STREQ(entry.GetTitle(), "");
}

class ManagerHistoryTest : public WindowFixture {
protected:
    // Reads the numbers in list order, so a comparison checks the order of the entries as well as
    // their values.
    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        for (DocHistoryEntry* entry = window->GetDocManager0()->FirstEntry(); entry; entry = entry->Next())
            numbers.push_back(entry->GetNumber());
        return numbers;
    }
};

// Numbers 1, 2 and 5 become 1, 2 and 3. The two range variables are input and output: they go in
// as 2 and 2 and come back as 1 and 3.
TEST_F(ManagerHistoryTest, CompactingClosesTheGapsAboveTheHighest)
{
    DocumentManager* manager = window->GetDocManager0();
    for (int number : {1, 2, 5})
        ASSERT_NE(manager->AddHistoryEntry(LoadedUrl(("http://example.org/" + std::to_string(number)).c_str()), true,
                                           number, nullptr),
                  nullptr);
    int lowest = 2;
    int highest = 2;
    manager->CompactHistoryNumbers(0, &lowest, &highest);
    EXPECT_EQ(Numbers(), (std::vector<int> {1, 2, 3}));
    EXPECT_EQ(lowest, 1);
    EXPECT_EQ(highest, 3);
    EXPECT_EQ(manager->GetEntryCount(), 3);
}

// The cut includes the given number: of 1 to 4, dropping from 3 leaves 1 and 2. Entry 2 is added
// without frames, so the survivors show that each kept its own kind of document.
TEST_F(ManagerHistoryTest, DroppingFromANumberDeletesTheEntriesFromTheLast)
{
    DocumentManager* manager = window->GetDocManager0();
    for (int number : {1, 2, 3, 4})
        manager->AddHistoryEntry(LoadedUrl(("http://example.org/" + std::to_string(number)).c_str()), number != 2,
                                 number, "t");
    manager->DropEntriesFrom(3);
    EXPECT_EQ(Numbers(), (std::vector<int> {1, 2}));
    EXPECT_EQ(manager->GetEntryCount(), 2);
    // The entry for number 2 holds a plain document.
    EXPECT_EQ(manager->FirstEntry()->Next()->GetDocument()->GetKind(), 0);
    EXPECT_EQ(manager->FirstEntry()->GetDocument()->GetKind(), 6);
}

// An empty address gives null and leaves the count at 0, so a caller can't take an entry for
// granted.
TEST_F(ManagerHistoryTest, AnAddressWithoutNameMakesNoEntry)
{
    DocumentManager* manager = window->GetDocManager0();
    EXPECT_EQ(manager->AddHistoryEntry(Url(), true, 1, nullptr), nullptr);
    EXPECT_EQ(manager->GetEntryCount(), 0);
}

}  // namespace

// tests/core/tst_Lists.cpp
// Intrusive lists, record lists and the hashed list: links, moves, lookups and iteration.
#include "core/containers/HashedList.h"
#include "core/containers/LinkedList.h"
#include "core/containers/ListElement.h"
#include "core/containers/ListRecord.h"
#include "core/text/UrlStrings.h"
#include "tests/support/TestNames.h"

#include <QByteArray>
#include <QtGlobal>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tirel::test::JoinName;
using tirel::test::NameFromText;

// Exercises lists whose links live inside the elements: an element knows its list, sits in one
// list at a time, and takes itself out when it is unlinked or deleted. Item supplies the key for
// lookups and can count its own deletions. Forward and Backward join the keys into a string, so
// one comparison checks content and order, and ExpectConsistent checks that both directions agree.
// The hashed list files the same elements into buckets of such lists by the UrlHash of their keys,
// so the URL text functions are tested here too.
struct Item : ListElement {
    explicit Item(std::string k, int* deaths = nullptr) : key(std::move(k)), deaths(deaths) {}
    ~Item() override
    {
        if (deaths)
            ++*deaths;
    }
    // An empty key becomes null, which gives the hashed list tests an element without a key.
    const char* GetKey() const override { return key.empty() ? nullptr : key.c_str(); }
    std::string key;
    // Points to a counter owned by the test, which must outlive the item; null when nothing is
    // counted.
    int* deaths;
};

// The cast is unchecked, so the list may hold nothing but Item elements.
std::string Forward(const LinkedList& list)
{
    std::string out;
    for (ListElement* e = list.First(); e; e = e->NextElement())
        out += static_cast<Item*>(e)->key;
    return out;
}

std::string Backward(const LinkedList& list)
{
    std::string out;
    for (ListElement* e = list.Last(); e; e = e->PrevElement())
        out += static_cast<Item*>(e)->key;
    return out;
}

// Checks the invariants of a list: both directions agree and every element knows its list.
void ExpectConsistent(const LinkedList& list)
{
    std::string forward = Forward(list);
    std::string backward = Backward(list);
    // The backward walk reversed equals the forward one only if the next and previous links
    // describe the same order.
    EXPECT_EQ(forward, std::string(backward.rbegin(), backward.rend()));
    for (ListElement* e = list.First(); e; e = e->NextElement())
        EXPECT_EQ(e->OwnerList(), &list);
    EXPECT_EQ(list.First() == nullptr, list.Last() == nullptr);
    // One character stands for one element here, so this check fits only lists whose keys are one
    // character long.
    EXPECT_EQ(list.Count(), static_cast<int>(forward.size()));
}

TEST(LinkedList, InsertionsAndUnlinkKeepBothDirections)
{
    LinkedList list;
    // These live on the stack, so Clear must not be called on the list, as it deletes its
    // elements; they are unlinked one by one instead.
    Item a("a"), b("b"), c("c"), d("d"), e("e");
    b.AppendTo(&list);
    d.AppendTo(&list);
    a.PrependTo(&list);
    c.InsertBefore(&d);
    e.InsertAfter(&d);
    EXPECT_EQ(Forward(list), "abcde");
    ExpectConsistent(list);

    a.Unlink();  // the first
    e.Unlink();  // the last
    c.Unlink();  // a middle one
    EXPECT_EQ(Forward(list), "bd");
    ExpectConsistent(list);
    EXPECT_FALSE(c.InList());
    EXPECT_EQ(c.NextElement(), nullptr);
    EXPECT_EQ(c.PrevElement(), nullptr);

    c.Unlink();  // in no list: nothing happens
    EXPECT_EQ(Forward(list), "bd");

    // Inserting an element that is still listed moves it instead of corrupting the list.
    b.InsertAfter(&d);
    // b has left its old place in front: bd became db, with two elements and not three.
    EXPECT_EQ(Forward(list), "db");
    ExpectConsistent(list);
    list.First()->Unlink();
    list.First()->Unlink();
    EXPECT_TRUE(list.Empty());
}

TEST(LinkedList, PrecedesWithinOneList)
{
    LinkedList list;
    Item a("a"), b("b"), c("c"), stray("s");
    a.AppendTo(&list);
    b.AppendTo(&list);
    c.AppendTo(&list);
    EXPECT_TRUE(a.Precedes(&b));
    EXPECT_TRUE(a.Precedes(&c));
    EXPECT_FALSE(c.Precedes(&a));
    EXPECT_FALSE(b.Precedes(&b));
    EXPECT_FALSE(c.Precedes(&c));  // the last precedes nothing
    EXPECT_FALSE(a.Precedes(nullptr));
    EXPECT_FALSE(a.Precedes(&stray));
    list.First()->Unlink();
    list.First()->Unlink();
    list.First()->Unlink();
}

TEST(LinkedList, ClearDeletesEveryElement)
{
    int deaths = 0;
    LinkedList list;
    for (const char* k : {"a", "b", "c"})
        (new Item(k, &deaths))->AppendTo(&list);
    EXPECT_EQ(list.Count(), 3);
    // Clear deletes the elements, which is why they were made with new; the counter proves that
    // the destructors ran and the elements were not merely unlinked.
    list.Clear();
    EXPECT_EQ(deaths, 3);
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Count(), 0);
}

TEST(LinkedList, DeletingAListedElementUnlinksIt)
{
    LinkedList list;
    Item a("a"), c("c");
    a.AppendTo(&list);
    (new Item("b"))->AppendTo(&list);
    c.AppendTo(&list);
    // The next element after a is b. Its destructor takes it out of the list, so a and c become
    // neighbours without a call to Unlink.
    delete a.NextElement();
    EXPECT_EQ(Forward(list), "ac");
    ExpectConsistent(list);
    {
        // A list that goes away first leaves its elements unlisted, not dangling.
        LinkedList shortLived;
        a.Unlink();
        a.AppendTo(&shortLived);
    }
    EXPECT_FALSE(a.InList());
    c.Unlink();
}

struct AppendCase {
    const char* target;
    const char* source;
    const char* joined;
};

class AppendListTest : public ::testing::TestWithParam<AppendCase> {};

TEST_P(AppendListTest, MovesEveryElementInOrder)
{
    const AppendCase& c = GetParam();
    LinkedList target, source;
    for (const char* p = c.target; *p; ++p)
        (new Item(std::string(1, *p)))->AppendTo(&target);
    for (const char* p = c.source; *p; ++p)
        (new Item(std::string(1, *p)))->AppendTo(&source);
    // Taken before the move, since source is empty afterwards; null when there was nothing to
    // move, and the last part of the test is then skipped.
    ListElement* firstMoved = source.First();

    target.AppendList(&source);
    EXPECT_EQ(Forward(target), c.joined);
    EXPECT_TRUE(source.Empty());
    EXPECT_EQ(source.Last(), nullptr);
    ExpectConsistent(target);

    // Unlinking the first moved element keeps the elements before it in the list.
    if (firstMoved) {
        firstMoved->Unlink();
        delete firstMoved;
        // The joined text without the first letter of the source: ab and cd give abd.
        std::string rest = std::string(c.target) + (c.source[0] ? c.source + 1 : "");
        EXPECT_EQ(Forward(target), rest);
        ExpectConsistent(target);
    }
    target.Clear();
}

INSTANTIATE_TEST_SUITE_P(Lists, AppendListTest,
                         ::testing::Values(AppendCase {"ab", "cd", "abcd"}, AppendCase {"", "cd", "cd"},
                                           AppendCase {"ab", "", "ab"}, AppendCase {"", "", ""},
                                           AppendCase {"a", "b", "ab"}),
                         [](const auto& info) {
                             return JoinName({NameFromText(info.param.target), NameFromText(info.param.source)});
                         });

TEST(ListRecord, ItemsByOneBasedPosition)
{
    static const char first[] = "one";
    static const char second[] = "second";
    LinkedList list;
    ListRecord r1(11, first, 3), r2(22, second, 6);
    r1.AppendTo(&list);
    r2.AppendTo(&list);

    struct Case {
        int n;
        const void* data;
        size_t length;
        quintptr item;
    };
    // Positions below 1 give the first record, and those past the end give null data, length 0 and
    // item 0.
    const Case cases[] = {
        {-5, first, 3, 11}, {0, first, 3, 11},  {1, first, 3, 11},
        {2, second, 6, 22}, {3, nullptr, 0, 0}, {100, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        // 99 is no length in the table, so the check shows that the length is written even when
        // there is no such record.
        size_t length = 99;
        EXPECT_EQ(GetListItemData(&list, c.n, &length), c.data) << c.n;
        EXPECT_EQ(length, c.length) << c.n;
        EXPECT_EQ(GetListItem(&list, c.n), c.item) << c.n;
    }
    size_t length = 99;
    EXPECT_EQ(GetListItemData(nullptr, 1, &length), nullptr);
    EXPECT_EQ(length, 0u);
    r1.Unlink();
    r2.Unlink();
}

// --- URL text hashing and comparison ---------------------------------------

struct HashCase {
    const char* text;
    uint32_t buckets;
    uint32_t expected;
};

TEST(UrlHash, PacksDecodedCharactersIntoWords)
{
    // Four characters fill a 32-bit word, the first in the highest byte, and the words are joined
    // by XOR: abcde gives 0x61626364 ^ 0x65 = 0x61626301. The magnitude of that is then taken
    // modulo the bucket count, so the large counts here leave it visible, while a count of 1 gives
    // 0.
    const HashCase cases[] = {
        {"", 1023, 0},
        {nullptr, 1023, 0},
        {"a", 1000000, 0x61},
        {"ab", 1000000, 0x6162},
        {"abcd", 0x7fffffff, 0x61626364},
        {"abcde", 0x7fffffff, 0x61626364 ^ 0x65},
        {"%41", 1000000, 0x41},   // an escape is one character
        {"%4", 1000000, 0x2534},  // '%' then one character: plain text
        {"%", 1000000, 0x25},
        {"%G1", 1000000, 0x01},             // a non-hex digit counts 0
        {"%4G", 1000000, 0x40},             // a bad second digit adds nothing
        {"\xE9", 1000000, 0x17 % 1000000},  // sign-extended: 0xFFFFFFE9 gives |-23|
        {"%e9", 1000000, 0x17},
        {"abc", 1, 0},
    };
    for (const HashCase& c : cases)
        EXPECT_EQ(UrlHash(c.text, c.buckets), c.expected) << (c.text ? c.text : "(null)");
}

TEST(UrlHash, MostNegativeSumHasMagnitudeTwoToThe31)
{
    // 0x80 sign-extends, so the first group packs to 0x80616263; XOR with the second
    // group 0x00616263 gives the most negative 32-bit value.
    EXPECT_EQ(UrlHash("\x80"
                      "abcabc",
                      0xFFFFFFFFu),
              0x80000000u);
    // 2^31 does not fit a signed 32-bit integer, so the magnitude has to be unsigned before the
    // remainder is taken: 2147483648 % 2729 = 800.
    EXPECT_EQ(UrlHash("\x80"
                      "abcabc",
                      2729),
              0x80000000u % 2729);
}

struct CompareCase {
    const char* a;
    const char* b;
    int expected;
};

TEST(CompareUrlStrings, DecodesEscapesOnBothSides)
{
    // The result is exactly -1, 0 or 1, and a null text compares like an empty one.
    const CompareCase cases[] = {
        {"a%41", "aA", 0},  {"%7e", "~", 0},    {"%7E", "%7e", 0},    {"x%2Fy", "x/y", 0},
        {"abc", "abc", 0},  {"", "", 0},        {"", "a", -1},        {"a", "", 1},
        {"ab", "abc", -1},  {"abd", "abc", 1},  {"ab%", "ab%41", -1},  // '%' at the end of a text
        {"ab%4", "abc", 1},                                            // '%' and one character at the end
        {"abc", "ab%4", 1}, {"abc", "ab%", -1}, {"\xE9", "a", -1},     // characters compare as signed bytes
        {nullptr, "", 0},   {nullptr, "a", -1},
    };
    for (const CompareCase& c : cases)
        EXPECT_EQ(CompareUrlStrings(c.a, c.b), c.expected)
            << (c.a ? c.a : "(null)") << " vs " << (c.b ? c.b : "(null)");
}

// --- HashedList -------------------------------------------------------------

TEST(HashedList, BucketCountIsCapped)
{
    // Requests above 2729 are cut to that number, and 0 becomes 1, so there is always a bucket and
    // the modulo never divides by zero.
    const struct {
        uint32_t requested;
        uint32_t actual;
    } cases[] = {{1, 1},       {1023, 1023}, {1024, 1024},        {2729, 2729},
                 {2730, 2729}, {8192, 2729}, {0xFFFFFFFFu, 2729}, {0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(HashedList(c.requested).BucketCount(), c.actual) << c.requested;
}

TEST(HashedList, OneBucketFilesEverythingInBucketZero)
{
    // Any hash modulo 1 is 0, so all keys share the one bucket and Find must tell them apart by
    // comparison. Insert appends, so the bucket keeps the order of insertion.
    HashedList table(1);
    Item a("alpha"), b("beta"), c("gamma");
    for (Item* i : {&a, &b, &c})
        table.Insert(i);
    EXPECT_EQ(table.Count(), 3u);
    EXPECT_EQ(Forward(table.Bucket(0)), "alphabetagamma");
    EXPECT_EQ(table.Find("beta"), &b);
    for (Item* i : {&a, &b, &c})
        table.Remove(i);
    EXPECT_EQ(table.Count(), 0u);
}

TEST(HashedList, EscapedAndPlainKeysAreOneKey)
{
    HashedList table(1023);
    Item escaped("x%2Fy"), other("http://host/");
    table.Insert(&escaped);
    table.Insert(&other);
    // Equal hashes have to come first: if %2F were hashed undecoded, Find could look in a
    // different bucket from the one that holds the element.
    EXPECT_EQ(UrlHash("x%2Fy", 1023), UrlHash("x/y", 1023));
    EXPECT_EQ(table.Find("x/y"), &escaped);
    EXPECT_EQ(table.Find("x%2fy"), &escaped);
    EXPECT_EQ(table.Find("http://host/"), &other);
    EXPECT_EQ(table.Find("x/z"), nullptr);
    EXPECT_EQ(table.Find(nullptr), nullptr);

    HashedList plain(1023);
    Item slash("x/y");
    plain.Insert(&slash);
    EXPECT_EQ(plain.Find("x%2Fy"), &slash);
    table.Remove(&escaped);
    table.Remove(&other);
    plain.Remove(&slash);
}

TEST(HashedList, DuplicatesAndNullKeys)
{
    // The hash is case-sensitive, so keys that differ in case share a bucket only
    // by chance; one bucket shows the comparison alone.
    HashedList table(1, qstricmp);
    Item older("Key"), newer("KEY"), nokey("");
    table.Insert(&older);
    table.Insert(&newer);
    table.Insert(&nokey);
    table.Insert(nullptr);
    // Two and not four: the element without a key and the null pointer are turned away.
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_FALSE(nokey.InList());
    EXPECT_EQ(table.Find("key"), &older);  // the older of two equal keys
    table.Remove(&older);
    EXPECT_EQ(table.Find("key"), &newer);
    EXPECT_EQ(table.Count(), 1u);

    // Removing an element that is not filed here touches neither it nor the count.
    LinkedList elsewhere;
    Item foreign("Key");
    foreign.AppendTo(&elsewhere);
    table.Remove(&foreign);
    EXPECT_EQ(foreign.OwnerList(), &elsewhere);
    EXPECT_EQ(table.Count(), 1u);
    table.Remove(&newer);
    table.Remove(&newer);  // a second removal does not drive the count below 0
    EXPECT_EQ(table.Count(), 0u);
    foreign.Unlink();
}

TEST(HashedList, FilingAnElementAgainCountsItOnce)
{
    HashedList table(1);
    Item a("a"), b("b");
    table.Insert(&a);
    table.Insert(&b);
    table.Insert(&a);  // moves to the end of its bucket
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(Forward(table.Bucket(0)), "ba");
    table.Remove(&a);
    table.Remove(&b);
    EXPECT_EQ(table.Count(), 0u);
}

TEST(HashedList, IterationVisitsBucketsInOrderAndSurvivesRemoval)
{
    HashedList table(5);
    std::vector<Item*> items;
    for (int i = 0; i < 20; ++i) {
        items.push_back(new Item(std::string("k") + std::to_string(i)));
        table.Insert(items.back());
    }
    std::vector<std::string> expected;
    for (uint32_t b = 0; b < table.BucketCount(); ++b) {
        for (ListElement* e = table.Bucket(b).First(); e; e = e->NextElement())
            expected.push_back(static_cast<Item*>(e)->key);
    }
    std::vector<std::string> seen;
    for (ListElement* e = table.First(); e; e = table.Next())
        seen.push_back(static_cast<Item*>(e)->key);
    EXPECT_EQ(seen, expected);

    // Remove every other element as it is returned; the walk continues with the
    // element that followed it.
    std::vector<std::string> visited;
    // Dropping starts with the first element, so of 20 the 1st, 3rd and so on go, and 10 stay.
    bool drop = true;
    for (ListElement* e = table.First(); e; e = table.Next()) {
        visited.push_back(static_cast<Item*>(e)->key);
        if (drop) {
            // The element is freed before Next is called, so the table must keep its place in the
            // walk without reading that element again.
            table.Remove(e);
            delete e;
        }
        drop = !drop;
    }
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(table.Count(), 10u);

    for (ListElement* e = table.First(); e; e = table.Next()) {
        table.Remove(e);
        delete e;
    }
    EXPECT_EQ(table.Count(), 0u);
    EXPECT_EQ(table.First(), nullptr);
}

TEST(HashedList, CallerOwnedBuckets)
{
    // Declared outside the block so that it outlives the table, which only borrows it.
    LinkedList buckets[3];
    {
        HashedList table(buckets, 3);
        EXPECT_EQ(table.BucketCount(), 3u);
        Item a("a");
        table.Insert(&a);
        EXPECT_EQ(a.OwnerList(), &buckets[UrlHash("a", 3)]);
        table.Remove(&a);
    }
    // The table left the caller's array alone.
    EXPECT_TRUE(buckets[0].Empty());
    // Without an array the table falls back to one bucket, so elements still have somewhere to go.
    HashedList fallback(nullptr, 0);
    EXPECT_EQ(fallback.BucketCount(), 1u);
}

}  // namespace

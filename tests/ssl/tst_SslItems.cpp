// tests/ssl/tst_SslItems.cpp
// Alerts, their travel up parent chains, fixed-size items, the resumable readers and id selection.
#include "ssl/items/SSLAlert.h"
#include "ssl/items/SSLChangeCipherSpec.h"
#include "ssl/items/SSLCompressionList.h"
#include "ssl/items/SSLProtocolVersion.h"
#include "ssl/items/WireFormat.h"
#include "ssl/vectors/SSLCipherIdList.h"
#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

namespace {

// Each row gives the pair passed to SetAlert, the pair Alert() must return afterwards, and the
// expected answer of Error().
struct SetAlertCase {
    const char* name;
    uint32_t level, description;
    uint32_t storedLevel, storedDescription;
    bool error;
};

class SetAlertTest : public ::testing::TestWithParam<SetAlertCase> {};

TEST_P(SetAlertTest, StoresCheckedValues)
{
    const SetAlertCase& c = GetParam();
    SSLErrorStatus status;
    // Level and description are checked separately, so a bad half does not spoil the other: 3, 47
    // is stored as 511, 47, while 2, 99 is stored as 2, 80.
    status.SetAlert(c.level, c.description);
    EXPECT_EQ(status.Alert(), (SSLAlertValue {c.storedLevel, c.storedDescription}));
    SSLAlertValue out;
    EXPECT_EQ(status.Error(&out), c.error);
    // Storing is not raising. Even rows whose Error() is true must leave the raised mark unset,
    // since that mark belongs to the Raise calls tested below.
    EXPECT_FALSE(status.IsRaised());
}

// Only the pair 0, 511 counts as no error here. A warning with description 0 does count as one, so
// a caller can't take a zero description to mean that nothing happened. Descriptions above 255,
// such as 336 and 1104, pass the check unchanged.
INSTANTIATE_TEST_SUITE_P(Alerts, SetAlertTest,
                         ::testing::Values(SetAlertCase {"bad level", 3, 47, 511, 47, true},
                                           SetAlertCase {"unknown description", 2, 99, 2, 80, true},
                                           SetAlertCase {"none", 0, 511, 0, 511, false},
                                           SetAlertCase {"own description kept", 511, 336, 511, 336, true},
                                           SetAlertCase {"warning close", 1, 0, 1, 0, true},
                                           SetAlertCase {"own 1104", 2, 1104, 2, 1104, true},
                                           SetAlertCase {"unknown 101", 1, 101, 1, 80, true}),
                         tirel::test::NameField());

TEST(AlertRaise, ReachesEveryParentAndStopsWhereTheHookSays)
{
    SSLErrorStatus top, middle, bottom;
    // The links run from bottom to middle to top, so one RaiseAlert at the bottom has to store the
    // pair and set the raised mark in all three objects.
    middle.SetParent(&top);
    bottom.SetParent(&middle);
    bottom.RaiseAlert(2, 40);
    for (SSLErrorStatus* s : {&top, &middle, &bottom}) {
        EXPECT_EQ(s->Alert(), (SSLAlertValue {2, 40}));
        EXPECT_TRUE(s->IsRaised());
    }
    bottom.ResetError();
    EXPECT_FALSE(bottom.Error());
    EXPECT_TRUE(top.Error());  // nothing clears it implicitly

    // The hook's result decides whether the climb goes on. With 7 returned, the keeper itself
    // still stores the alert, its parent hears nothing, and the 7 comes back as the result of
    // RaiseAlert on the child.
    struct Keeper : SSLErrorStatus {
        int ErrorRaised() override { return 7; }
    } keeper;
    SSLErrorStatus above, below;
    keeper.SetParent(&above);
    below.SetParent(&keeper);
    EXPECT_EQ(below.RaiseAlert(1, 0), 7);
    EXPECT_TRUE(keeper.Error());
    EXPECT_FALSE(above.Error());
}

TEST(AlertRaise, RaiseValueCopiesUnchecked)
{
    SSLErrorStatus a, b;
    // SetAlert would replace an unknown level or description, but this path keeps 7, 999 as given.
    // RaiseFrom then copies the pair from another status, again without a check.
    a.RaiseAlertValue({7, 999});
    EXPECT_EQ(a.Alert(), (SSLAlertValue {7, 999}));
    b.RaiseFrom(a);
    EXPECT_EQ(b.Alert(), (SSLAlertValue {7, 999}));
    SSLErrorStatus c, other;
    // The last argument is a second status that receives the same pair but is not marked as
    // raised.
    c.RaiseAlertWith(2, 47, &other);
    EXPECT_EQ(other.Alert(), (SSLAlertValue {2, 47}));
    EXPECT_FALSE(other.IsRaised());
}

TEST(FixedItems, TwoByteItemFedByteByByteAndAgain)
{
    SSLProtocolVersion version(0, 0);
    const uint8_t bytes[] = {3, 1, 2, 0};
    // Only one byte is offered, so the item has to remember its position between calls. The count
    // is passed by reference and used up by decoding, which is why it is set to 1 again before
    // each call.
    uint32_t remaining = 1;
    version.Decode(bytes, remaining);
    EXPECT_FALSE(version.Finished());
    remaining = 1;
    version.Decode(bytes + 1, remaining);
    EXPECT_TRUE(version.Finished());
    EXPECT_EQ(version, SSLProtocolVersion(3, 1));
    // A finished item that is fed again starts over. The byte 2 replaces the major number and
    // Finished() turns false, but the old minor number 1 stays readable until its own byte
    // arrives, so the value should be used only once finished.
    remaining = 1;
    version.Decode(bytes + 2, remaining);
    EXPECT_FALSE(version.Finished());
    EXPECT_EQ(version.Major(), 2);
    EXPECT_EQ(version.Minor(), 1);  // overwritten from the first byte on
}

TEST(FixedItems, SixteenBitReaderInTwoCalls)
{
    const uint8_t bytes[] = {0x01, 0x02};
    uint32_t value = 0, counter = 0, remaining = 1;
    // The base step 5 is passed separately from the running step, so the reader can sit inside a
    // longer sequence of steps: 5 awaits the high byte, 6 the low byte, and 7 means done. The
    // caller has to keep value, step and counter between the calls.
    int32_t step = 5;
    const uint8_t* p = ReadUint16Step(bytes, remaining, value, step, 5, counter);
    EXPECT_EQ(step, 6);
    remaining = 1;
    ReadUint16Step(p, remaining, value, step, 5, counter);
    // The high byte comes first: 1 * 256 + 2 = 258.
    EXPECT_EQ(value, 258u);
    EXPECT_EQ(step, 7);
}

TEST(FixedItems, AlertDecodeAndEncode)
{
    SSLAlert decoded;
    // Neither byte is a known value, so decoding replaces both just as SetAlert does: 7 becomes
    // 511 and 200 becomes 80. Valid() then returns false and hands out the replaced pair.
    const uint8_t bytes[] = {7, 200};
    uint32_t remaining = 2;
    decoded.Decode(bytes, remaining);
    EXPECT_EQ(decoded.Value(), (SSLAlertValue {511, 80}));
    SSLAlertValue out;
    EXPECT_FALSE(decoded.Valid(&out));
    EXPECT_EQ(out, (SSLAlertValue {511, 80}));

    // A description has one byte on the wire, too small for 336. The byte written is 80, which is
    // 336 - 256.
    SSLAlert own(2, 336);
    uint8_t encoded[2];
    own.Encode(encoded);
    EXPECT_EQ(encoded[0], 2);
    EXPECT_EQ(encoded[1], 80);
}

TEST(FixedItems, ChangeCipherSpecAcceptsOnlyOne)
{
    SSLChangeCipherSpec good, bad;
    const uint8_t one = 1, two = 2;
    uint32_t remaining = 1;
    good.Decode(&one, remaining);
    EXPECT_EQ(remaining, 0u);
    EXPECT_FALSE(good.Error());
    remaining = 1;
    // Any byte but 1 is a malformed message; the 2 must leave a fatal alert with description 47 in
    // the item.
    bad.Decode(&two, remaining);
    EXPECT_EQ(bad.Alert(), (SSLAlertValue {2, 47}));
    uint8_t out = 0;
    good.Encode(&out);
    EXPECT_EQ(out, 1);
}

TEST(FixedItems, CompressionListNeverHandsOutASlotBeyondIt)
{
    SSLCompressionList list;
    list.Resize(1);
    list.Item(0) = 0;
    EXPECT_TRUE(list.Contains(0));
    // The list has one slot, so index 5 lies outside it. The write must not land in the list,
    // which is why Contains(9) stays false. Overran() is asked of the class, so it does not tell
    // which list was overrun.
    list.Item(5) = 9;
    EXPECT_TRUE(SSLCompressionList::Overran());
    EXPECT_FALSE(list.Contains(9));
}

void Ids(SSLCipherIdList& list, std::initializer_list<std::pair<uint8_t, uint8_t>> ids)
{
    // The size has to be set first, because Item() does not grow a list; writing to an empty one
    // would only touch the shared id.
    list.Resize(static_cast<uint32_t>(ids.size()));
    uint32_t i = 0;
    for (auto [a, b] : ids)
        list.Item(i++) = SSLCipherId(a, b);
}

TEST(CipherIds, SelectInOrderBothWays)
{
    SSLCipherIdList order, filter;
    Ids(order, {{0, 1}, {0, 2}, {0, 3}});
    Ids(filter, {{0, 1}, {0, 3}});
    SSLCipherIdList result;
    // With true the order list is walked from its end. {0, 2} drops out because the filter lacks
    // it, which leaves 3 and then 1.
    result.SelectInOrder(order, filter, true);
    ASSERT_EQ(result.Count(), 2u);
    EXPECT_EQ(result.Item(0), SSLCipherId(0, 3));
    EXPECT_EQ(result.Item(1), SSLCipherId(0, 1));
    // The same result object is used again, so the selection has to replace the earlier ids;
    // appending would give a count of 4.
    result.SelectInOrder(order, filter, false);
    ASSERT_EQ(result.Count(), 2u);
    EXPECT_EQ(result.Item(0), SSLCipherId(0, 1));
    EXPECT_EQ(result.Item(1), SSLCipherId(0, 3));
}

TEST(CipherIds, EmptyListAnswersZeroId)
{
    SSLCipherIdList empty;
    EXPECT_EQ(empty.Item(0), SSLCipherId(0, 0));
    empty.Item(3) = SSLCipherId(9, 9);
    EXPECT_EQ(empty.Item(0), SSLCipherId(0, 0));  // the shared id is reset on every call
    SSLAlertValue out;
    // Its encoding is the two-byte prefix alone: even and non-zero.
    EXPECT_TRUE(empty.Valid(&out));
    SSLCipherIdList one;
    // With one id the encoding is the prefix plus two bytes, 4 in all, which is again even and
    // non-zero.
    Ids(one, {{0, 4}});
    EXPECT_TRUE(one.Valid(&out));
}

}  // namespace

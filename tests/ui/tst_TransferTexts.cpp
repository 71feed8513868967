// tests/ui/tst_TransferTexts.cpp
// The transfer rows' texts and bar steps: times remaining, amounts, sizes, speeds and the bar thresholds.
#include "tests/support/TestNames.h"
#include "ui/transfer/TransferTexts.h"

#include <gtest/gtest.h>

namespace tirel::test {
namespace {

// Named cases are fed to the static functions of TransferTexts, and what comes back is compared
// with the exact string or number expected. No window, clock or transfer takes part, so a failure
// points at the formatting or the arithmetic itself. For times and amounts the tables set the last
// value of one form beside the first value of the next, so a limit that moves by one second or one
// byte fails a case.
struct RemainingCase {
    const char* name;
    qint64 loaded;
    qint64 total;
    qint64 rate;
    const char* text;
};

class TimeRemaining : public ::testing::TestWithParam<RemainingCase> {};

TEST_P(TimeRemaining, FollowsTheSecondsTable)
{
    const RemainingCase& c = GetParam();
    // Both sides are compared as text by content, so padding zeros and the singular "second"
    // count.
    EXPECT_EQ(TransferTexts::TimeRemainingText(c.loaded, c.total, c.rate).toStdString(), c.text);
}

// The seconds left are (total - loaded) / rate, rounded down: 3599 / 2 gives 1799, shown as 29:59.
// Up to 60 they are spelled out, up to 3600 they are minutes and seconds, hence 60:00, and above
// that hours come in front. 5368709120 / 50000 gives 107374 seconds, which is 29 h 49 min 34 s and
// needs a 64-bit total. A total or a rate of 0 gives an empty text, and a loaded count past the
// total gives zero, not a negative time.
INSTANTIATE_TEST_SUITE_P(Texts, TimeRemaining,
                         ::testing::Values(RemainingCase {"r_0_seconds_form", 100, 100, 10, "0 seconds"},
                                           RemainingCase {"r_1_singular", 0, 10, 10, "1 second"},
                                           RemainingCase {"r_2_plural", 0, 20, 10, "2 seconds"},
                                           RemainingCase {"r_60_still_seconds", 0, 60, 1, "60 seconds"},
                                           RemainingCase {"r_61_minutes", 0, 61, 1, "01:01"},
                                           RemainingCase {"r_3600_sixty_minutes", 0, 3600, 1, "60:00"},
                                           RemainingCase {"r_3601_hours", 0, 3601, 1, "01:00:01"},
                                           RemainingCase {"r_rounds_down", 0, 3599, 2, "29:59"},
                                           RemainingCase {"unknown_total_empty", 0, 0, 10, ""},
                                           RemainingCase {"no_rate_yet_empty", 0, 100, 0, ""},
                                           RemainingCase {"more_than_announced_is_zero", 200, 100, 10, "0 seconds"},
                                           RemainingCase {"five_gigabytes_hours", 0, 5368709120LL, 50000, "29:49:34"}),
                         NameField());

// One byte count drives three texts, because the row and the details word the same amount
// differently.
struct AmountCase {
    const char* name;
    qint64 bytes;
    const char* loaded;
    const char* transferred;
    const char* size;
};

class Amounts : public ::testing::TestWithParam<AmountCase> {};

TEST_P(Amounts, ChangeUnitAboveTheirLimits)
{
    const AmountCase& c = GetParam();
    EXPECT_EQ(TransferTexts::LoadedText(c.bytes).toStdString(), c.loaded);
    EXPECT_EQ(TransferTexts::TransferredText(c.bytes).toStdString(), c.transferred);
    EXPECT_EQ(TransferTexts::SizeText(c.bytes).toStdString(), c.size);
}

// The unit changes only above its limit: 1024 is still bytes and 1048576 is still 1024.0Kb, while
// one byte more moves to the next unit. LoadedText starts with a space and gives Kb one decimal
// but Mb two. Zero is a plain amount for the first two texts, but SizeText takes it as a size not
// known.
INSTANTIATE_TEST_SUITE_P(
    Texts, Amounts,
    ::testing::Values(
        AmountCase {"zero", 0, " 0 bytes", "0 Bytes", "Unknown"},
        AmountCase {"bytes_1024", 1024, " 1024 bytes", "1024 Bytes", "1024 Bytes"},
        AmountCase {"kilo_1025", 1025, " 1.0Kb", "1.00Kb (1025 bytes)", "1.00Kb (1025 bytes"},
        AmountCase {"kilo_1536", 1536, " 1.5Kb", "1.50Kb (1536 bytes)", "1.50Kb (1536 bytes"},
        AmountCase {"kilo_1048576", 1048576, " 1024.0Kb", "1024.00Kb (1048576 bytes)", "1024.00Kb (1048576 bytes"},
        AmountCase {"mega_1048577", 1048577, " 1.00Mb", "1.00Mb (1048577 bytes)", "1.00Mb (1048577 bytes"},
        AmountCase {"five_gigabytes_64_bit", 5368709120LL, " 5120.00Mb", "5120.00Mb (5368709120 bytes)",
                    "5120.00Mb (5368709120 bytes"}),
    NameField());

struct SpeedCase {
    const char* name;
    qint64 rate;
    const char* text;
};

class Speeds : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(Speeds, WholeUnitsWithTwoDecimals)
{
    EXPECT_EQ(TransferTexts::SpeedText(GetParam().rate).toStdString(), GetParam().text);
}

// The division drops the fraction before the decimals are written: 50000 / 1024 is 48.8 and shows
// as 48.00Kb, and 3000000 / 1048576 is 2.86 and shows as 2.00Mb.
INSTANTIATE_TEST_SUITE_P(Texts, Speeds,
                         ::testing::Values(SpeedCase {"none", 0, "0 Bytes/Sec"},
                                           SpeedCase {"bytes_1024", 1024, "1024 Bytes/Sec"},
                                           SpeedCase {"kilo_1500_truncated", 1500, "1.00Kb/Sec"},
                                           SpeedCase {"kilo_50000", 50000, "48.00Kb/Sec"},
                                           SpeedCase {"mega_3000000", 3000000, "2.00Mb/Sec"}),
                         NameField());

struct StepCase {
    const char* name;
    qint64 loaded;
    qint64 total;
    int step;
};

class BarSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(BarSteps, CountTheThresholdsReached)
{
    EXPECT_EQ(TransferTexts::ProgressStep(GetParam().loaded, GetParam().total), GetParam().step);
}

// Steps count from 0, so step 0 is one segment and step 9 is all ten. 179 of 1000 is still step 0,
// and 180 reaches the 18% threshold for step 1. From 90% on the step stays at 9, even past the
// total. A total of 0 gives -1, which is no step at all.
INSTANTIATE_TEST_SUITE_P(Texts, BarSteps,
                         ::testing::Values(StepCase {"unknown_size_keeps_bar", 500, 0, -1},
                                           StepCase {"start", 0, 1000, 0},
                                           StepCase {"p_17_9_one_segment", 179, 1000, 0},
                                           StepCase {"p_18_two_segments", 180, 1000, 1},
                                           StepCase {"p_89_9", 899, 1000, 8}, StepCase {"p_90_all_ten", 900, 1000, 9},
                                           StepCase {"whole", 1000, 1000, 9}, StepCase {"past_total", 2000, 1000, 9}),
                         NameField());

TEST(TransferRate, WholeSecondsOnly)
{
    // Milliseconds are cut to whole seconds before dividing: 2999 ms counts as 2 s, so 5000 bytes
    // give 2500. Below one second the rate is 0, the value for which the remaining time is left
    // empty.
    EXPECT_EQ(TransferTexts::Rate(5000, 999), 0);
    EXPECT_EQ(TransferTexts::Rate(5000, 1000), 5000);
    EXPECT_EQ(TransferTexts::Rate(5000, 2999), 2500);
}

}  // namespace
}  // namespace tirel::test

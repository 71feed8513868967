// tests/ecmascript/tst_Identifiers.cpp
// Interning of names in the identifier table: same text, same identifier; newest wins; destruction removes.
#include "lang/ecmascript/runtime/ES_Memory.h"
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exercises the identifier table from outside, through creation, lookup, reference counts and the
// entry count. A test makes identifiers with Intern or Create, asks FindIdentifier which one a
// text leads to, then destroys them by Release or delete and looks again. The table outlives a
// single test, so the texts differ from test to test and the growth test counts relative to the
// number it found at its start.
TEST(Identifier, InterningTheSameTextGivesTheSameIdentifier)
{
    JS_Identifier* a = JS_Identifier::Intern("interned_alpha");
    ASSERT_NE(a, nullptr);
    a->AddRef();
    EXPECT_EQ(JS_Identifier::Intern("interned_alpha"), a);
    EXPECT_EQ(FindIdentifier("interned_alpha"), a);
    EXPECT_STREQ(a->Text(), "interned_alpha");
    // A lookup must compare the whole text: one character fewer or one more is a different name.
    EXPECT_EQ(FindIdentifier("interned_alph"), nullptr);
    EXPECT_EQ(FindIdentifier("interned_alphaX"), nullptr);
    // Texts with equal prefixes or bytes above 127 are told apart.
    JS_Identifier* b = JS_Identifier::Intern("interned_\xe9");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(FindIdentifier("interned_\xe9"), b);
    // This undoes the single AddRef above and must destroy the identifier, so neither call of
    // Intern may have taken a reference of its own.
    a->Release();
    EXPECT_EQ(FindIdentifier("interned_alpha"), nullptr);
}

TEST(Identifier, NewestOfTwoWithTheSameTextIsFound)
{
    JS_Identifier* older = JS_Identifier::Create("twin");
    JS_Identifier* newer = JS_Identifier::Create("twin");
    ASSERT_NE(older, nullptr);
    ASSERT_NE(newer, nullptr);
    EXPECT_NE(older, newer);
    EXPECT_EQ(FindIdentifier("twin"), newer);
    // Removing the newer twin must uncover the older one, not drop the text from the table.
    delete newer;
    EXPECT_EQ(FindIdentifier("twin"), older);
    delete older;
    EXPECT_EQ(FindIdentifier("twin"), nullptr);
}

TEST(Identifier, ReleaseDestroysAtTheLastHolder)
{
    JS_Identifier* id = JS_Identifier::Intern("held_twice");
    id->AddRef();
    id->AddRef();
    // Two AddRef calls give exactly 2, so a new identifier starts with a count of zero.
    EXPECT_EQ(id->RefCount(), 2u);
    id->Release();
    EXPECT_EQ(FindIdentifier("held_twice"), id);
    id->Release();
    EXPECT_EQ(FindIdentifier("held_twice"), nullptr);
}

TEST(Identifier, ManyNamesKeepNewestFirstAcrossTableGrowth)
{
    // Enough names to make the hash index grow several times, with
    // duplicates made before and after each growth.
    uint32_t before = ES_IdentifierCount();
    std::vector<JS_Identifier*> first, second;
    for (int i = 0; i < 3000; ++i)
        first.push_back(JS_Identifier::Create(("name" + std::to_string(i)).c_str()));
    for (int i = 0; i < 3000; i += 3)
        second.push_back(JS_Identifier::Create(("name" + std::to_string(i)).c_str()));
    // 3000 names plus a duplicate for each third one, 1000 more, make 4000 new entries.
    EXPECT_EQ(ES_IdentifierCount(), before + 4000);
    for (int i = 0; i < 3000; ++i) {
        // Names divisible by three have a newer twin: for i = 6 that is second[2], while i = 7 has
        // just first[7].
        JS_Identifier* expected = i % 3 == 0 ? second[i / 3] : first[i];
        ASSERT_EQ(FindIdentifier(("name" + std::to_string(i)).c_str()), expected) << i;
    }
    for (JS_Identifier* id : second)
        delete id;
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(FindIdentifier(("name" + std::to_string(i)).c_str()), first[i]) << i;
    for (JS_Identifier* id : first)
        delete id;
    EXPECT_EQ(ES_IdentifierCount(), before);
}

TEST(Identifier, CountedLengthTextsAndEmptyName)
{
    JS_Identifier* id = JS_Identifier::Intern("prefix_rest", 6);
    ASSERT_NE(id, nullptr);
    EXPECT_STREQ(id->Text(), "prefix");
    EXPECT_EQ(FindIdentifier("prefix"), id);
    JS_Identifier* empty = JS_Identifier::Intern("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(FindIdentifier(""), empty);
    // Nothing ever took a reference, so no Release would come to destroy these two.
    delete id;
    delete empty;
}

TEST(Identifier, CreationWithoutMemoryGivesNull)
{
    ES_SetAllocationFailureAfter(0);
    JS_Identifier* id = JS_Identifier::Intern("made_without_memory");
    // Normal allocation returns before the checks, so that only Intern runs without memory.
    ES_SetAllocationFailureAfter(-1);
    EXPECT_EQ(id, nullptr);
    EXPECT_EQ(FindIdentifier("made_without_memory"), nullptr);
}

}  // namespace

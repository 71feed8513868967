// tests/ecmascript/tst_ClassNames.cpp
// Class names kept by code: equal texts share a code, a name outlives the buffer it came from, and objects read back the class they were made with.
#include "EngineFixture.h"

#include "lang/ecmascript/runtime/objects/ES_ClassNames.h"
#include "lang/ecmascript/runtime/objects/ES_HostObject.h"
#include "lang/ecmascript/runtime/objects/ES_NativeObject.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

TEST(ClassNames, ObjectIsCodeZeroAndNullReadsAsObject)
{
    EXPECT_EQ(ES_ClassNames::CodeOf("Object"), 0);
    EXPECT_EQ(ES_ClassNames::CodeOf(nullptr), 0);
    EXPECT_STREQ(ES_ClassNames::NameOf(0), "Object");
    // A code no name was given reads as "Object", not as memory past the table.
    EXPECT_STREQ(ES_ClassNames::NameOf(65535), "Object");
}

TEST(ClassNames, EqualTextsFromDifferentBuffersShareOneCodeThatOutlivesThem)
{
    auto first = std::make_unique<char[]>(32);
    std::strcpy(first.get(), "ClassNamesWidget");
    uint16_t code = ES_ClassNames::CodeOf(first.get());
    EXPECT_NE(code, 0);
    // The buffer is overwritten and freed: the table kept its own copy.
    std::strcpy(first.get(), "Overwritten");
    first.reset();
    EXPECT_STREQ(ES_ClassNames::NameOf(code), "ClassNamesWidget");
    std::string second = "ClassNamesWidget";
    EXPECT_EQ(ES_ClassNames::CodeOf(second.c_str()), code);
    EXPECT_NE(ES_ClassNames::CodeOf("ClassNamesGadget"), code);
}

// Enough names that the table's index and list grow several times, each
// read back after all were entered.
TEST(ClassNames, ManyNamesKeepTheirCodes)
{
    uint16_t codes[300];
    for (int i = 0; i < 300; ++i)
        codes[i] = ES_ClassNames::CodeOf(("ClassNamesMany" + std::to_string(i)).c_str());
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(ES_ClassNames::NameOf(codes[i]), "ClassNamesMany" + std::to_string(i));
        EXPECT_EQ(ES_ClassNames::CodeOf(("ClassNamesMany" + std::to_string(i)).c_str()), codes[i]);
    }
}

class ObjectClassNames : public EngineTest {};

TEST_F(ObjectClassNames, ObjectsReadBackTheClassTheyWereMadeWith)
{
    auto* plain = new ES_NativeObject(global, nullptr, "Error");
    auto* host = new ES_HostObject(global, nullptr, "ClassNamesHostThing", nullptr);
    EXPECT_STREQ(plain->GetClassName(), "Error");
    EXPECT_STREQ(host->GetClassName(), "ClassNamesHostThing");
    plain->AddRef();
    host->AddRef();
    plain->Release();
    host->Release();
    // A later host object of the same class, after the first is gone.
    auto* again = new ES_HostObject(global, nullptr, "ClassNamesHostThing", nullptr);
    EXPECT_STREQ(again->GetClassName(), "ClassNamesHostThing");
    again->AddRef();
    again->Release();
}

}  // namespace

// tests/app/tst_Seams.cpp
// The program started whole installs, in every seam whose implementation exists, that implementation.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using tirel::test::ProgramFixture;

// Starts and stops the program once and compares the implementation that each "seam" line of its
// trace names with a fixed table. The lines are collected in a map by seam name; the check of its
// size and the check of each row together demand an exact match. A seam that the trace lacks fails
// the test, and so does one that the table lacks, so a new seam in the trace needs a row here.
struct SeamCase {
    const char* seam;
    const char* implementation;  // "none": nothing of the program's exists yet
};

// Every seam of docs/internals/seams.md and what the program must have installed in it.
const SeamCase kSeams[] = {
    {"NetworkHooks", "ProgramNetworkHooks"},
    {"SslConnectionFactory", "SslConnectionMaker"},
    {"WindowListHooks", "WindowList"},
    {"CoreSettings", "PrefsCoreSettings"},
    {"PrefsServices", "ProgramPrefsServices"},
    {"DialogDisplay", "WidgetDialogDisplay"},
    {"AuthenticationPrompt", "WidgetAuthenticationPrompt"},
    {"MessageBoxHost", "ProgramMessageBoxHost"},
    {"MemoryPurgeHooks", "ImageCacheHooks"},
    {"ServerSecurity", "SslServerSecurity"},
    {"CharsetConverterFactory", "DocumentConverterFactory"},
    {"FormObjectFactory", "WidgetFormObjectFactory"},
    {"HtmlTokenizerHooks", "DocumentTokenizerHooks"},
    {"SystemFontList", "QtSystemFontList"},
    {"FontAttributesFactory", "FontAttributesMaker"},
    {"GlobalHistoryAccess", "GlobalHistory"},
    {"FontFamilySource", "QtFontFamilySource"},
    {"WindowListServices", "WindowList"},
    {"ScriptEnvironmentFactory", "ProgramScriptEnvironments"},
    {"DocumentWindowFactory", "MainWindow"},
    {"GlobalHistoryServices", "GlobalHistory"},
    {"ImageCacheServices", "ImageCacheHooks"},
    {"DeviceViewFactory", "TirelViewFactory"},
    {"CertificateInstaller", "ProgramCertificateInstaller"},
    {"DigestServices", "SslDigestServices"},
    {"PasswordPrompt", "WidgetPasswordPrompt"},
    {"HotListViewFactory", "HotListViewMaker"},
    {"CertificateQuestion", "CertificateQuestionBox"},
    {"KeyGenerator", "ProgramKeyGenerator"},
    {"ViewerListHost", "ProgramViewerList"},
};

class SeamsTest : public ProgramFixture {};

TEST_F(SeamsTest, EverySeamWithAnImplementationHasItInstalled)
{
    auto run = Run();
    ASSERT_EQ(run->StartAndStop(), 0) << run->StandardError();
    std::map<std::string, std::string> installed;
    for (const std::string& line : run->TraceLines()) {
        // With position 0, rfind can match only at the start of the line, which makes it a prefix
        // test.
        if (line.rfind("seam ", 0) != 0)
            continue;
        // The name starts at index 5, after "seam ". In "seam KeyGenerator ProgramKeyGenerator"
        // the space is at 17, so the name is the 12 characters from 5. Without a second space the
        // name runs to the end of the line and the implementation is left empty.
        const size_t space = line.find(' ', 5);
        installed[line.substr(5, space - 5)] = space == std::string::npos ? "" : line.substr(space + 1);
    }
    // The size has to be checked before the loop, because operator[] adds an empty entry for each
    // seam it does not find.
    EXPECT_EQ(installed.size(), std::size(kSeams));
    for (const SeamCase& c : kSeams)
        EXPECT_EQ(installed[c.seam], c.implementation) << c.seam;
}

}  // namespace

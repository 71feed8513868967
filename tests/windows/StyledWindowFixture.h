// tests/windows/StyledWindowFixture.h
// A window whose pages can be laid out: preferences, a fixed font list and the start-up styles around the window fixture.
#pragma once

#include "tests/windows/WindowFixture.h"

#include "core/prefs/PrefsServices.h"
#include "doc/style/StartupStyles.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"
#include "doc/style/StylePrefsServices.h"
#include "doc/style/SystemFontList.h"
#include "layout/devices/OutputDevice.h"
#include "windows/documents/FramesDocument.h"
#include "windows/manager/DocumentManager.h"

#include <memory>
#include <string>
#include <vector>

namespace tirel::test {

// A fixed list of families, so that font numbers do not depend on the machine's fonts.
class WindowFontList : public SystemFontList {
public:
    std::vector<SystemFontFamily> GetFamilies() override
    {
        return {{"Times", true, false}, {"Helvetica", true, false}, {"Courier", true, true}};
    }
};

// The window's first manager has an 800x600 view.
class StyledWindowFixture : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        PrefsServices::Install(&m_services);
        SystemFontList::Install(&m_families);
        m_fonts.AddSystemFonts();
        prefs->ReadAll();
        m_global = CreateStartupStyles(m_fonts, *prefs);
        manager = window->GetDocManager0();
        manager->GetOutputDevice()->SetViewSize(800, 600);
    }
    void TearDown() override
    {
        m_fonts.SetPrefs(nullptr);
        PrefsServices::Install(nullptr);
        SystemFontList::Install(nullptr);
        WindowFixture::TearDown();
    }

    // Writes the whole text into the document and parses it to its end.
    static void ParseWhole(FramesDocument& document, const std::string& html)
    {
        document.SetInUse(true);
        document.WriteText(html.data(), html.size());
        document.PassDataOn(false, false);
        document.CloseWrite();
        for (int i = 0; i < 10000 && !document.IsParsed(); ++i)
            document.PassDataOn(false, false);
    }

    WindowFontList m_families;
    StyleManager m_fonts;
    StylePrefsServices m_services;
    std::unique_ptr<Style> m_global;
    DocumentManager* manager = nullptr;
};

}  // namespace tirel::test

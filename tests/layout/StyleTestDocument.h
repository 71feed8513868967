// tests/layout/StyleTestDocument.h
// A parsed page with preferences, start-up styles and a font device, ready for style resolution.
#pragma once

#include "core/memory/MemoryManager.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "core/prefs/PrefsServices.h"
#include "doc/document/LogicalDocument.h"
#include "doc/style/StartupStyles.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"
#include "doc/style/StylePrefsServices.h"
#include "doc/style/SystemFontList.h"
#include "layout/properties/LayoutRecordMaker.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/style/LayoutHost.h"
#include "layout/style/LayoutSettings.h"
#include "layout/style/StyleDevice.h"
#include "url/registry/UrlRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace tirel::test {

// A fixed list of families, so that font numbers do not depend on the machine's fonts.
class FixtureFontList : public SystemFontList {
public:
    std::vector<SystemFontFamily> GetFamilies() override
    {
        return {{"Times", true, false},
                {"Helvetica", true, false},
                {"Courier", true, true},
                {"adobe-courier", true, true},
                // The layout fixtures' font: at 20 px every Latin-1 glyph is 12 px wide.
                {"Nimbus Mono PS [urw]", true, true}};
    }
};

// Changes are "Section|Key=Value" lines written over the defaults before the styles are made.
class StyleTestDocument {
public:
    explicit StyleTestDocument(const std::vector<std::string>& changes = {})
    {
        m_memory.SetLayoutRecordFactory(LayoutRecordMaker::Shared());
        PrefsServices::Install(&m_services);
        SystemFontList::Install(&m_families);
        m_fonts.AddSystemFonts();
        m_prefs.ReadAll();
        for (const std::string& change : changes) {
            const size_t bar = change.find('|');
            const size_t equals = change.find('=', bar);
            m_prefs.Store().WriteString(change.substr(0, bar).c_str(), change.substr(bar + 1, equals - bar - 1).c_str(),
                                        change.substr(equals + 1).c_str());
        }
        m_prefs.ReadAll();
        m_prefs.LoadLocalStyleSheet();
        m_global = CreateStartupStyles(m_fonts, m_prefs);
        m_device = std::make_unique<FontStyleDevice>();
    }
    ~StyleTestDocument()
    {
        m_fonts.SetPrefs(nullptr);
        m_prefs.Store().DropChanges();
        PrefsServices::Install(nullptr);
        SystemFontList::Install(nullptr);
    }

    LogicalDocument& Parse(const std::string& html, const char* address = "http://h/dir/page.html")
    {
        m_document.SetAddress(m_registry.GetUrl(address));
        m_document.GetData()->settings = ParseSettings::FromPrefs(&m_prefs);
        m_document.FeedHtml(html.data(), html.size(), false);
        return m_document;
    }

    // Starts a page that arrives in pieces: Feed each, the last with moreData false.
    LogicalDocument& Start(const char* address = "http://h/dir/page.html")
    {
        m_document.SetAddress(m_registry.GetUrl(address));
        m_document.GetData()->settings = ParseSettings::FromPrefs(&m_prefs);
        return m_document;
    }
    void Feed(const std::string& piece, bool moreData) { m_document.FeedHtml(piece.data(), piece.size(), moreData); }

    // The run information over the page, the device and the host.
    HTMLayoutInfo& Info()
    {
        m_info.document = &m_host;
        m_info.device = m_device.get();
        m_info.documentData = m_document.GetData();
        m_info.cssMode = m_prefs.GetDocumentMode();
        m_info.settings = LayoutSettings::FromPrefs(&m_prefs, m_info.cssMode);
        m_info.documentTextColour = m_document.GetData()->textColor;
        m_info.viewWidth = 500;
        m_info.viewHeight = 400;
        return m_info;
    }

    LogicalDocument& Document() { return m_document; }
    BasicLayoutHost& Host() { return m_host; }
    FontStyleDevice& Device() { return *m_device; }
    Prefs& Preferences() { return m_prefs; }
    MemoryManager& Memory() { return m_memory; }

private:
    MemoryManager m_memory {0, 0};
    FixtureFontList m_families;
    StyleManager m_fonts;
    StylePrefsServices m_services;
    Prefs m_prefs {"", "", ""};
    std::unique_ptr<Style> m_global;
    std::unique_ptr<FontStyleDevice> m_device;
    UrlRegistry m_registry;
    LogicalDocument m_document;
    BasicLayoutHost m_host;
    HTMLayoutInfo m_info;
};

}  // namespace tirel::test

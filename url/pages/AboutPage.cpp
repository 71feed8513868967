// url/pages/AboutPage.cpp
// The information page: version, operating system, where the program keeps its files, fonts.
#include "url/pages/AboutPage.h"

#include "core/prefs/Prefs.h"
#include "url/names/TextToHtml.h"
#include "url/pages/FontFamilySource.h"

#include <sys/utsname.h>

#include <cstring>
#include <string>

namespace {

// Composes the page as one HTML string from the product version, uname, the preferences and the
// installed font source. GetText runs Build the first time and hands out the stored copy
// afterwards. GetLength reports zero until GetText has built the page, so a caller asks for the
// text first. Without preferences or a font source the values are left out, but the page is still
// made.
constexpr const char* kProduct = "Tirel";
constexpr const char* kVersion = "4.0b1";
// The plug-in folder is copied with this size limit.
constexpr int kPluginPathSize = 255;

// Appends the label, the escaped value (nothing for a null one) and the closing piece.
void Line(std::string& page, const char* label, const char* value, const char* close)
{
    // Only the value is escaped: label and close go in as raw HTML, so callers pass fixed markup
    // there.
    page += label;
    if (value)
        page += EscapeHtml(value);
    page += close;
}

}  // namespace

// The pointer is kept, not a copy, so a non-null prefs must live until the first GetText has built
// the page.
AboutPage::AboutPage(const Prefs* prefs) : m_prefs(prefs)
{
}

const char* AboutPage::GetText()
{
    // When Build gets no memory, m_text stays null: this call answers an empty text and the next
    // one tries again.
    if (!m_text)
        Build();
    return m_text ? m_text.get() : "";
}

void AboutPage::Build()
{
    std::string page;
    page += "<HTML>\r\n<HEAD>\r\n<TITLE>About ";
    page += kProduct;
    page += "</TITLE>\r\n</HEAD>\r\n<BODY>\r\n";
    page +=
        "<TABLE WIDTH=100% BORDER=0>\r\n<TR><TD ALIGN=CENTER COLSPAN=2 BGCOLOR=#0000C0>\r\n<FONT SIZE=4 COLOR=#FFFFFF>";
    page += kProduct;
    page += " 4.0 for Linux - [";
    page += kVersion;
    page += "]</FONT>\r\n</TD></TR>\r\n</TABLE>\r\n";
    page += "<TABLE WIDTH=100% BORDER=0>\r\n<TR VALIGN=TOP>\r\n<TD WIDTH=* BGCOLOR=#FFFFFF>\r\n";
    page += "<B>Version Information</B><BR>\r\nVersion : ";
    page += kVersion;
    page += "<P>\r\n";

    // A failed uname leaves every system value empty rather than unfilled.
    struct utsname system;
    if (uname(&system) != 0)
        std::memset(&system, 0, sizeof system);
    page += "<B>Operating System Information</B><BR>\r\n";
    Line(page, "Running on : ", system.sysname, "<BR>\r\n");
    const std::string kernel = std::string(system.release) + " " + system.version;
    // kernel holds at least the joining space, even with both parts empty, so the parts themselves
    // are tested before it is printed.
    Line(page, "Kernel version : ", system.release[0] || system.version[0] ? kernel.c_str() : nullptr, "<BR>\r\n");
    Line(page, "Machine : ", system.machine, "<BR>\r\n");
    Line(page, "Node : ", system.nodename, "<BR>\r\n");
    Line(page, "Domain : ", system.domainname, "<P>\r\n");

    page += "<B>Configuration Information</B><BR>\r\n";
    // The array has one zeroed byte beyond the limit passed below, so a path of the full 255
    // characters still ends in a NUL.
    char plugins[kPluginPathSize + 1] = {};
    const bool hasPlugins = m_prefs && m_prefs->GetPluginPath(plugins, kPluginPathSize) > 0;
    Line(page, "Preference file : ", m_prefs ? m_prefs->GetUserIniPath() : nullptr, "<BR>\r\n");
    Line(page, "Tirel directory : ", m_prefs ? m_prefs->GetUserDirectory() : nullptr, "<BR>\r\n");
    Line(page, "Window data storage file : ", m_prefs ? m_prefs->GetWindowsStorageFile() : nullptr, "<BR>\r\n");
    Line(page, "Hot List file : ", m_prefs ? m_prefs->GetHotListFile() : nullptr, "<BR>\r\n");
    Line(page, "Cache directory : ", m_prefs ? m_prefs->GetCacheDirectory() : nullptr, "<BR>\r\n");
    Line(page, "Help directory : ", m_prefs ? m_prefs->GetHelpDirectory() : nullptr, "<BR>\r\n");
    Line(page, "Plugin directory : ", hasPlugins ? plugins : nullptr, "<P>\r\n");

    page += "<B>Font Information</B><BR>\r\n";
    const FontFamilySource* fonts = FontFamilySource::Installed();
    const std::vector<std::string> families = fonts ? fonts->Families() : std::vector<std::string>();
    page += "Number of fonts available : ";
    page += std::to_string(families.size());
    page += "<BR>\r\n";
    for (const std::string& family : families) {
        page += "&nbsp;&nbsp;&nbsp;&nbsp;";
        page += EscapeHtml(family);
        page += "<BR>\r\n&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Smooth scalable : ";
        // fonts is non-null here: without a source, families is empty and the loop body does not
        // run.
        page += fonts->IsSmoothlyScalable(family) ? "Yes" : "No";
        page += "<BR>\r\n";
    }
    page += "</TD>\r\n</TR>\r\n</TABLE>\r\n</BODY>\r\n</HTML>\r\n";

    m_text.reset(new (std::nothrow) char[page.size() + 1]);
    if (!m_text) {
        m_length = 0;
        return;
    }
    // The extra byte carries the terminating NUL, which m_length leaves out.
    std::memcpy(m_text.get(), page.c_str(), page.size() + 1);
    m_length = page.size();
}

// url/loading/FileLoadHandler.cpp
// The HTML page of a directory listing: its head, one line per entry, and its foot.
#include "url/loading/FileLoadHandler.h"

#include "url/names/TextToHtml.h"
#include "url/names/UrlEscape.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

// Names of this many characters or more are cut to kCutLength and "...".
constexpr size_t kNameColumn = 25;
constexpr size_t kCutLength = 21;

std::string Translated(const char* text)
{
    return QCoreApplication::translate("url2", text).toStdString();
}

}  // namespace

void FileLoadHandler::WriteListingHead(std::string& out, const char* name)
{
    const std::string full = name ? name : "";
    std::string base = full.substr(0, full.find_first_of(";?"));
    const char* slash = !base.empty() && (base.back() == '/' || base.back() == '\\') ? "" : "/";
    const std::string escapedFull = EscapeHtmlText(full);
    out += "<HTML>\r\n<HEAD>\r\n<BASE href=\"";
    out += EscapeHtmlText(base);
    out += slash;
    out += "\">\r\n</HEAD>\r\n<TITLE>";
    out += EscapeHtmlText(Translated("Directory listing of "));
    out += escapedFull;
    out += "</TITLE>\r\n<H3>";
    out += escapedFull;
    out += "</H3>\r\n<HR>\r\n<PRE>\r\n";
}

std::string FileLoadHandler::SizeText(uint32_t size)
{
    char text[64];
    if (size <= 1024)
        std::snprintf(text, sizeof text, "%lu bytes", static_cast<unsigned long>(size));
    else if (size <= 1048575)
        std::snprintf(text, sizeof text, "%4.2f %s", size / 1024.0, "kB   ");
    else if (size < 1073741824u)
        std::snprintf(text, sizeof text, "%4.2f %s", size / 1048576.0, "MB   ");
    else
        std::snprintf(text, sizeof text, "%4.2f %s", size / 1073741824.0, "GB   ");
    return text;
}

bool FileLoadHandler::WriteListingEntries(std::string& out, const std::vector<DirectoryEntry>& entries, size_t* next)
{
    for (; *next < entries.size(); ++*next) {
        const DirectoryEntry& e = entries[*next];
        const bool directory = e.ShownAsDirectory();
        const bool addSlash = directory && (e.name.empty() || e.name.back() != '/');
        const bool cut = e.name.size() >= kNameColumn;
        // The padding counts the name as it is, before escaping.
        int width = 1;
        if (!cut)
            width = static_cast<int>(kNameColumn - e.name.size()) - (addSlash ? 1 : 0);
        const std::string shown = cut ? e.name.substr(0, kCutLength) + "..." : e.name;
        const std::string sizeText = directory ? std::string(" ") : SizeText(e.size);

        out += "<IMG SRC=\"";
        out += directory ? "internal-directory" : "internal-unknown";
        out += "\">  <A HREF=\"";
        out += EscapeUrlName(e.name);
        out += addSlash ? "/" : "";
        out += "\">";
        out += EscapeHtmlText(shown);
        out += addSlash ? "/" : "";
        out += "</A>";
        char tail[128];
        std::snprintf(tail, sizeof tail, "%*s%15s %02d.%02d.%d  %02d:%02d:%02d\r\n", width, " ", sizeText.c_str(),
                      e.Day(), e.Month(), e.Year(), e.Hours(), e.Minutes(), e.Seconds());
        out += tail;
    }
    return true;
}

void FileLoadHandler::WriteListingFoot(std::string& out)
{
    out += "</PRE>\r\n<HR>\r\n</BODY>\r\n</HTML>\r\n";
}

// url/names/TextToHtml.h
// Outside text made safe for generated HTML pages, with the addresses in it turned into links.
#pragma once

#include <string>
#include <string_view>

// The text with "&", "<", ">" and '"' written as entities, so that it shows as text both
// between tags and inside quoted attribute values. Unless noLinks is set, a word that is a
// known scheme name followed by ":" starts a link that runs to the next white space, '"',
// ">" or ")"; the link's target and text are the address, escaped the same way.
std::string TextToHtml(std::string_view text, bool noLinks);

// TextToHtml without links, for texts placed in generated pages.
std::string EscapeHtml(std::string_view text);
std::string EscapeHtmlText(std::string_view text);

// bench/doc/CascadePage.h
// The large page with many rules that the cascade and style resolution benchmarks share.
#pragma once

#include <string>

namespace tirel::bench {

// 2,000 rules of type, class, id, descendant and child selectors.
inline std::string ManyRules()
{
    static const char* const kTypes[] = {"p", "div", "span", "a", "li", "ul", "td", "b"};
    std::string sheet;
    for (int i = 0; i < 2000; ++i) {
        const char* type = kTypes[i % 8];
        switch (i % 5) {
        case 0:
            sheet += std::string(type) + " { color: #" + std::to_string(100 + i % 900) + " }\n";
            break;
        case 1:
            sheet += "." + std::string("c") + std::to_string(i % 50) + " { width: " + std::to_string(i) + "px }\n";
            break;
        case 2:
            sheet += "#i" + std::to_string(i) + " { height: 1px }\n";
            break;
        case 3:
            sheet += "div " + std::string(type) + " { margin-top: 2px }\n";
            break;
        default:
            sheet += "ul > " + std::string(type) + ".c" + std::to_string(i % 50) + " { margin-left: 3px }\n";
            break;
        }
    }
    return sheet;
}

// About 5,000 elements: nested sections of lists, paragraphs and spans with classes and ids.
inline std::string CascadePage()
{
    std::string page = "<style>" + ManyRules() + "</style>";
    for (int i = 0; i < 556; ++i) {
        page += "<div class=c" + std::to_string(i % 50) + "><ul><li id=i" + std::to_string(i) + ">a<span>b</span></li>";
        page += "<li class=c3><b>c</b></li></ul><p>d<a href=x>e</a> <span class=c7>f</span></p></div>";
    }
    return page;
}

}  // namespace tirel::bench

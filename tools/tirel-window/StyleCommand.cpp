// tools/tirel-window/StyleCommand.cpp
// The tool's style command over the shown page's HTML document.
#include "StyleCommand.h"

#include "doc/css/CssNames.h"
#include "doc/document/LogicalDocument.h"
#include "doc/text/DumpText.h"
#include "doc/tree/HtmlElement.h"
#include "windows/documents/Document.h"
#include "windows/documents/FramesDocument.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/window/Window.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Reads, and with a value first sets, one style property of an element found by its id in the
// shown page or in one of its frames. Find maps the property's name to its CSS index and says
// whether it is handled as text or as a number, which decides the setter and getter that Run uses.
// IsProperty lets main refuse an unknown name before any command runs. Run then walks from window
// to document, tree and element, and a gap on that way gives the answer none.
struct PropertyName {
    const char* name;
    int index;
    bool text;
};

constexpr PropertyName kProperties[] = {
    {"top", CSS_PROPERTY_TOP, false},
    {"left", CSS_PROPERTY_LEFT, false},
    {"color", CSS_PROPERTY_COLOR, true},
    {"width", CSS_PROPERTY_WIDTH, false},
    {"height", CSS_PROPERTY_HEIGHT, false},
    {"z-index", CSS_PROPERTY_Z_INDEX, false},
    {"background", CSS_PROPERTY_BACKGROUND, true},
    {"visibility", CSS_PROPERTY_VISIBILITY, true},
};

const PropertyName* Find(const std::string& name)
{
    for (const PropertyName& property : kProperties)
        if (name == property.name)
            return &property;
    return nullptr;
}

}  // namespace

namespace StyleCommand {

bool IsProperty(const std::string& name)
{
    return Find(name) != nullptr;
}

std::string Run(Window& window, int frame, const std::string& id, const std::string& name, const char* value)
{
    const PropertyName* property = Find(name);
    Document* top = window.GetCurrentDoc();
    // A frame number of 0 or less means the top document. A number that no frame has gives null
    // here, which the next lines carry on to the answer none.
    Document* chosen = top && frame > 0 ? top->FindFrameDocument(frame) : top;
    auto* page = chosen && chosen->GetKind() == kFramesDocument ? static_cast<FramesDocument*>(chosen) : nullptr;
    LogicalDocument* tree = page ? page->GetLogicalDocument() : nullptr;
    HtmlElement* element = tree && tree->GetRoot() ? tree->GetRoot()->FindById(id.c_str()) : nullptr;
    HtmlDocument* html = page ? page->GetHtmlDocument() : nullptr;
    const std::string head = "style " + id + " ";
    // An element must also have a box in the layout; one that is in the tree but not laid out
    // answers none, and nothing is set.
    if (!property || !element || !html || !html->FindElementBox(element))
        return head + "none";
    if (value) {
        if (property->text) {
            html->SetStyleString(element, property->index, value);
        } else {
            // Leading digits are enough: "12px" sets 12. A text such as "auto" leaves end at the
            // start, so the property stays as it was and the old number is printed. Values beyond
            // int are clamped, not wrapped.
            char* end = nullptr;
            errno = 0;
            const long long number = std::strtoll(value, &end, 10);
            if (end != value)
                html->SetStyleNumber(element, property->index,
                                     static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX)));
        }
    }
    // The answer is read back from the page even after setting, so it shows what the page keeps,
    // which may differ from the value passed.
    if (!property->text)
        return head + name + " " + std::to_string(html->GetStyleNumber(element, property->index));
    const std::optional<std::string> text = html->GetStyleString(element, property->index);
    // No value prints the bare word null; an empty text prints a pair of quotes, so the two can be
    // told apart.
    if (!text)
        return head + name + " null";
    std::string out = head + name + " ";
    AppendQuoted(out, text->data(), text->size());
    return out;
}

}  // namespace StyleCommand

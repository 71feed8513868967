// layout/engine/element/HTMLayoutElmGenerated.cpp
// Generated content of a level: counters, quotes and the :before and :after elements' text.
#include "core/containers/LinkedList.h"
#include "doc/css/CssDecl.h"
#include "doc/css/CssNames.h"
#include "doc/css/CssTokenizer.h"
#include "doc/document/LogicalDocumentData.h"
#include "doc/tree/HtmlElement.h"
#include "layout/engine/CounterList.h"
#include "layout/engine/element/HTMLayoutElm.h"
#include "layout/engine/HTMLayoutInfo.h"

#include <climits>
#include <cstring>

namespace {

CounterList* Counters(const HTMLayoutElm* record)
{
    return static_cast<CounterList*>(record->counters);
}

// The first-letter and generated-text elements are not counted, so the climb to the real element
// in LayOutGeneratedContent stops at them.
bool IsPseudo(const HTMLayoutInfo& info, const HtmlElement* element)
{
    return element == info.pseudo.before || element == info.pseudo.after || element == info.pseudo.firstLine;
}

}  // namespace

void HTMLayoutElm::ResetCounters(const CssDecl* decl)
{
    CounterList* list = Counters(this);
    if (!list) {
        counters = new CounterList(decl);
        return;
    }
    // A reset starts the counter in this scope: a name the list lacks joins it here rather
    // than setting an ancestor's counter of that name.
    for (const auto& [name, value] : CounterList::ReadDeclaration(decl, 0)) {
        if (list->Update(name, value, false) == CounterList::kNoCounter)
            list->Append(name, value);
    }
}

void HTMLayoutElm::IncrementCounters(const CssDecl* decl, bool add)
{
    for (const auto& [name, value] : CounterList::ReadDeclaration(decl, add ? 1 : 0))
        SetCounter(name, value, add);
}

// The nearest level upward whose list knows the name takes the value. If none does, the counter is
// appended at the root, where every level below can find it; a first increment by 1 then starts it
// at 1.
void HTMLayoutElm::SetCounter(const std::string& name, int32_t value, bool add)
{
    HTMLayoutElm* root = this;
    for (HTMLayoutElm* r = this; r; r = r->Parent()) {
        if (CounterList* list = Counters(r); list && list->Update(name, value, add) != CounterList::kNoCounter)
            return;
        root = r;
    }
    if (!root->counters)
        root->counters = new CounterList(nullptr);
    Counters(root)->Append(name, value);
}

// Asks this level only, without climbing; kNoCounter tells a missing counter from one that stands
// at 0.
int32_t HTMLayoutElm::GetCounterValue(const std::string& name) const
{
    const CounterList* list = Counters(this);
    return list ? list->Get(name) : CounterList::kNoCounter;
}

// The nearest level with a usable quotes value decides: none gives no text, and a value that is
// neither none nor a list is passed over for the next level up. A double quote is the answer when
// no level has one, the depth is negative or the entry is not a string.
std::string HTMLayoutElm::GetQuoteText(int depth, bool open) const
{
    for (const HTMLayoutElm* r = this; r; r = r->Parent()) {
        const CssDecl* quotes = r->style.quotes;
        if (!quotes)
            continue;
        if (quotes->GetDeclType() == CSS_DECL_TYPE && quotes->GetTypeValue() == CSS_VALUE_NONE)
            return std::string();
        if (quotes->GetDeclType() != CSS_DECL_GEN_ARRAY)
            continue;
        const int pairs = quotes->GetArrayLength() / 2;
        if (depth < 0 || pairs == 0)
            break;
        // The list holds open and close strings in turn, and depths past the end use the last
        // pair. With two pairs, a close quote at depth 3 takes index 2 * 1 + 1 = 3.
        const int index = 2 * (depth < pairs ? depth : pairs - 1) + (open ? 0 : 1);
        const CssValueEntry& entry = quotes->GetGenArray()[index];
        if (entry.code != CSS_TOKEN_STRING || !entry.Text())
            break;
        return entry.Text();
    }
    return "\"";
}

// Runs the counters first, so that counter items in the same element's content come after its own
// resets and increments. A real element then only points childCursor at its :before element. A
// :before or :after element builds its text in info and keeps a copy for GetGeneratedText.
void HTMLayoutElm::LayOutGeneratedContent(HTMLayoutInfo& info)
{
    const PseudoElements& pseudo = info.pseudo;
    // Counters: pseudo elements hold none; the parent of the real element's level applies them.
    if (style.counterReset || style.counterIncrement) {
        HTMLayoutElm* real = this;
        // For a :before inside a list item the climb ends at the item, and the list's level holds
        // the counter, so the next item goes on counting from it.
        while (IsPseudo(info, real->element) && real->Parent())
            real = real->Parent();
        HTMLayoutElm* holder = real->Parent() ? real->Parent() : real;
        if (style.counterReset)
            holder->ResetCounters(style.counterReset);
        if (style.counterIncrement)
            holder->IncrementCounters(style.counterIncrement, true);
    }

    if (element != pseudo.before && element != pseudo.after) {
        // The generated-text and first-letter elements are left out, or they would get a :before
        // of their own inside the one being laid out.
        if ((stateFlags & kHasBeforeRules) && element != pseudo.generatedText && element != pseudo.firstLetter &&
            pseudo.before)
            childCursor = pseudo.before;
        return;
    }
    // The content's text, item by item; the generated-text element lays it out.
    childCursor = pseudo.generatedText;
    info.ClearGeneratedText();
    info.AppendGeneratedText("", 0);
    generatedContent.clear();
    const CssDecl* content = style.content;
    if (!content || content->GetDeclType() != CSS_DECL_GEN_ARRAY)
        return;
    const HTMLayoutElm* owner = Parent();
    // An attr item reads the real element's attributes, so a first-line level in between is
    // skipped.
    if (owner && owner->element == pseudo.firstLine && owner->Parent())
        owner = owner->Parent();
    // The depth lives in the document's data, so quotes nest across elements; without that data it
    // counts within this content only.
    int* depth = info.documentData ? &info.documentData->quoteDepth : nullptr;
    int localDepth = 0;
    if (!depth)
        depth = &localDepth;
    const CssValueEntry* items = content->GetGenArray();
    for (int i = 0; items && i < content->GetArrayLength(); ++i) {
        const CssValueEntry& item = items[i];
        switch (item.code) {
        case CSS_TOKEN_IDENT: {
            const int keyword = static_cast<int>(item.value);
            const bool opens = keyword == CSS_VALUE_OPEN_QUOTE || keyword == CSS_VALUE_NO_OPEN_QUOTE;
            // A close quote without its open one is a plain double quote and leaves the depth
            // at 0, so that later quotes of the page keep their levels.
            const bool stray = !opens && *depth <= 0;
            if (stray)
                *depth = 0;
            else if (!opens)
                --*depth;
            // An open quote is looked up before the depth rises, a close quote after it falls, so
            // both use the same pair: from depth 0 the open one takes pair 0 and leaves 1, and the
            // close one goes back to 0 and takes pair 0.
            const std::string quote = stray ? std::string("\"") : GetQuoteText(*depth, opens);
            if (opens && *depth < INT_MAX)
                ++*depth;
            // The no-open-quote and no-close-quote keywords change the depth but add no text.
            if (keyword == CSS_VALUE_OPEN_QUOTE || keyword == CSS_VALUE_CLOSE_QUOTE)
                info.AppendGeneratedText(quote.data(), quote.size());
            break;
        }
        case CSS_TOKEN_STRING:
            if (item.Text())
                info.AppendGeneratedText(item.Text(), std::strlen(item.Text()));
            break;
        case CSS_TOKEN_ATTR:
            if (const char* text = owner && owner->element ? owner->element->GetAttrText(item.Text()) : nullptr)
                info.AppendGeneratedText(text, std::strlen(text));
            break;
        case CSS_TOKEN_COUNTER:
        case CSS_TOKEN_COUNTERS:
            info.AppendCounterText(this, item.code, item.Text());
            break;
        default:
            break;
        }
    }
    if (info.generatedText)
        generatedContent.assign(info.generatedText, info.GeneratedTextLength());
}

// Skips the first-letter and first-line levels put in around the text, to reach the :before or
// :after level and its copy. The pointer belongs to that level and holds only until its
// generatedContent changes.
const char* HTMLayoutElm::GetGeneratedText(const HTMLayoutInfo& info) const
{
    const PseudoElements& pseudo = info.pseudo;
    const HTMLayoutElm* level = Parent();
    while (level && (level->element == pseudo.firstLetter || level->element == pseudo.firstLine))
        level = level->Parent();
    if (level && (level->element == pseudo.before || level->element == pseudo.after))
        return level->generatedContent.c_str();
    return info.generatedText;
}

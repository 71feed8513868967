// windows/frames/FrameElementSizes.cpp
// A frame tree node: building the tree from FRAMESET, sharing sizes among the frames, loading and formatting them.
#include "windows/frames/FrameElement.h"

#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/devices/OutputDevice.h"
#include "url/names/UrlParts.h"
#include "url/names/UrlScheme.h"
#include "url/registry/UrlRecord.h"
#include "windows/documents/FramesDocument.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"

#include <algorithm>
#include <string>

namespace {

bool IsFrameChild(const HtmlElement* element)
{
    return element->Type() == HE_FRAMESET || element->Type() == HE_FRAME;
}

HtmlElement* NextFrameChild(HtmlElement* element)
{
    while (element && !IsFrameChild(element))
        element = element->NextSiblingElement();
    return element;
}

// One page: the same record, or the same address (a page kept in a record of its own, such as
// a form's answer, still names its address).
bool SameRecord(const Url& a, const Url& b)
{
    if (a.IsEmpty() || b.IsEmpty())
        return false;
    if (a.GetRep() == b.GetRep() || a.GetRep()->GetRep(true) == b.GetRep()->GetRep(true))
        return true;
    // Names may come from one shared buffer: the first is copied.
    const char* name = a.GetRep()->Name(URL_NAME_MASKED);
    const std::string first = name ? name : "";
    const char* second = b.GetRep()->Name(URL_NAME_MASKED);
    return !first.empty() && second && first == second;
}

}  // namespace

FrameElement* FrameElement::AddChild(FramesDocument* document, HtmlElement* element, int kind, int value)
{
    // The frames of a print copy make no views: the copy paints their pages itself.
    Window* window = document->IsPrintCopy() ? nullptr : document->GetWindow();
    auto* child = new FrameElement(document->TakeFrameNumber(), 0, 0, 0, 0, document, element,
                                   window ? window->GetOutputDevice() : nullptr, kind, value, false, this);
    AppendFrame(child);
    return child;
}

int FrameElement::BuildFrameTree(FramesDocument* document)
{
    if (!m_element || m_element->Type() != HE_FRAMESET)
        return m_element && m_element->Type() == HE_FRAME ? kLeafResult : kInnerResult;
    HtmlElement* set = m_element;
    const bool hasRows = set->HasAttr(ATTR_ROWS);
    const bool hasCols = set->HasAttr(ATTR_COLS);
    int result = kInnerResult;
    HtmlElement* child = NextFrameChild(set->FirstChildElement());
    if (hasRows && hasCols) {
        // Rows of columns: each row node stands for the FRAMESET's row and holds as many of
        // its children as there are columns.
        m_rows = true;
        const int rows = set->CountFramesetRows();
        const int cols = set->CountFramesetCols();
        for (int r = 0; r < rows && child; ++r) {
            int kind = kRelativeSize, value = 1;
            set->GetFramesetRow(r, value, kind);
            FrameElement* row = AddChild(document, set, kind, value);
            row->m_rows = false;
            for (int c = 0; c < cols && child; ++c, child = NextFrameChild(child->NextSiblingElement())) {
                int columnKind = kRelativeSize, columnValue = 1;
                set->GetFramesetCol(c, columnValue, columnKind);
                result = row->AddChild(document, child, columnKind, columnValue)->BuildFrameTree(document);
            }
        }
    } else {
        m_rows = hasRows || !hasCols;
        const bool hasList = m_rows ? hasRows : hasCols;
        for (int index = 0; child; child = NextFrameChild(child->NextSiblingElement()), ++index) {
            int kind = kRelativeSize, value = 1;
            const bool listed =
                m_rows ? set->GetFramesetRow(index, value, kind) : set->GetFramesetCol(index, value, kind);
            // A child beyond the list's entries gets no share.
            if (!listed && hasList)
                continue;
            if (!listed) {
                kind = kRelativeSize;
                value = 1;
            }
            result = AddChild(document, child, kind, value)->BuildFrameTree(document);
        }
    }
    // Percentages that ask for more than all are scaled down to fit.
    int percent = 0;
    for (FrameElement* node = FirstChildFrame(); node; node = node->NextFrame())
        if (node->m_sizeKind == kPercentSize)
            percent += node->m_sizeValue;
    if (percent > 100)
        for (FrameElement* node = FirstChildFrame(); node; node = node->NextFrame())
            if (node->m_sizeKind == kPercentSize)
                node->m_sizeValue = static_cast<int>(static_cast<int64_t>(node->m_sizeValue) * 100 / percent);
    return result;
}

void FrameElement::GetBorderSides()
{
    m_top = m_left = m_right = m_bottom = false;
    for (const FrameElement* level = this; level->ParentFrame(); level = level->ParentFrame()) {
        const bool before = level->PrevFrame() != nullptr;
        const bool after = level->NextFrame() != nullptr;
        if (level->ParentFrame()->m_rows) {
            m_top = m_top || before;
            m_bottom = m_bottom || after;
        } else {
            m_left = m_left || before;
            m_right = m_right || after;
        }
    }
}

void FrameElement::LoadFrame()
{
    Url url = GetElementUrl();
    if (!m_element)
        if (Document* document = GetCurrentDocument())
            url = document->GetURL();
    if (url.IsEmpty() || !m_parentDocument)
        return;
    // No frame loads a page that shows it: it would nest without end.
    for (Document* above = m_parentDocument; above; above = above->GetParentDocument())
        if (SameRecord(above->GetURL(), url))
            return;
    // An inline frame of a page from the network never shows local files or the program's own
    // pages; it stays empty without a word, as a refused image does.
    const Url& from = m_parentDocument->GetURL();
    if (m_inline && IsLocalUrlType(url.GetRep()->GetType()) && !from.IsEmpty() &&
        IsNetworkUrlType(from.GetRep()->GetType()))
        return;
    DocumentManager* parentManager = m_parentDocument->GetDocManager();
    const bool reload = parentManager && parentManager->IsReloading();
    m_manager->OpenURL(url, m_parentDocument->GetURL(), true, reload, 0, 0, false);
}

int FrameElement::DistributeFrameSizes(bool widthChanged, bool heightChanged, bool load, FrameElement* printSource)
{
    if (!m_frameset) {
        if (m_frameBorder) {
            if (m_inline)
                m_top = m_left = m_right = m_bottom = true;
            else
                GetBorderSides();
        }
        if (printSource) {
            // The copy's frames have no views: their pages paint on the window's device.
            if (!m_device && !m_manager->GetOutputDevice())
                if (Window* window = m_manager->GetWindow())
                    m_manager->SetOutputDevice(window->GetOutputDevice());
            m_manager->SetPrintMode(true, printSource->GetNumber(), printSource->GetCurrentDocument());
        } else if (load)
            LoadFrame();
        return kLeafResult;
    }
    return DistributeInner(widthChanged, heightChanged, load, printSource);
}

int FrameElement::DistributeInner(bool widthChanged, bool heightChanged, bool load, FrameElement* printSource)
{
    const bool rows = m_rows;
    const bool changed = rows ? heightChanged : widthChanged;
    const int spacing = m_borderWidth;
    int64_t extent = rows ? m_height : m_width;

    // Pass 1: what the children ask for.
    int64_t pixelTotal = 0, used = 0, percentTotal = 0;
    int pixelFrames = 0, relativeFrames = 0, children = 0;
    for (FrameElement* child = FirstChildFrame(); child; child = child->NextFrame()) {
        if (changed) {
            if (child->m_sizeKind == kPixelSize) {
                pixelTotal += child->m_sizeValue;
                used += child->m_sizeValue;
                ++pixelFrames;
            } else if (child->m_sizeKind == kPercentSize) {
                used += extent * child->m_sizeValue / 100;
                percentTotal += child->m_sizeValue;
            } else {
                ++relativeFrames;
            }
        }
        if (child->PrevFrame())
            extent -= spacing;
        ++children;
    }
    extent = std::max<int64_t>(extent, 0);

    // The shares of pixel and percent frames.
    int64_t pixelShare = pixelTotal;
    if (pixelTotal > extent || (children > 0 && pixelFrames == children))
        pixelShare = extent;
    int64_t percentShare = std::min(extent * percentTotal / 100, extent - pixelShare);
    int percentFrames = children - pixelFrames - relativeFrames;
    bool percentAsRelative = false;
    if (changed && percentFrames > 0 && relativeFrames == 0) {
        // Percentages alone stretch to fill the frameset, as relative sizes would.
        percentAsRelative = true;
        relativeFrames = percentFrames;
        percentFrames = 0;
    }
    // Small frames get at least some room, taken from the others.
    if (percentFrames > 0 && percentShare / percentFrames <= 24 && pixelFrames > 0) {
        const int64_t take = std::min<int64_t>(25 * percentFrames, pixelShare / 2);
        pixelShare -= take;
        percentShare += take;
    }
    if (relativeFrames > 0 && (extent - percentShare - pixelShare) / relativeFrames <= 24) {
        if (percentFrames > 0)
            percentShare -= std::min<int64_t>(25 * relativeFrames, percentShare / 2);
        else if (pixelFrames > 0)
            pixelShare -= std::min<int64_t>(25 * relativeFrames, pixelShare / 2);
    }
    const bool overflow = extent < pixelTotal;
    // What is left over goes to the frames sized by percent. Pixel frames that ask for more
    // than there is are already scaled to fit, so nothing is spread over them again.
    int64_t remainder = relativeFrames == 0 && !overflow ? extent - used : 0;

    auto isRelative = [&](const FrameElement* child) {
        return child->m_sizeKind == kRelativeSize || (percentAsRelative && child->m_sizeKind == kPercentSize);
    };
    auto place = [&](FrameElement* child, int64_t position, int64_t size) {
        const int pos = static_cast<int>(position);
        const int length = static_cast<int>(std::max<int64_t>(size, 0));
        if (rows)
            child->SetGeometry(0, pos, m_width, length);
        else
            child->SetGeometry(pos, 0, length, m_height);
    };
    auto mainPosition = [&](const FrameElement* child) -> int64_t { return rows ? child->m_y : child->m_x; };
    auto mainSize = [&](const FrameElement* child) -> int64_t { return rows ? child->m_height : child->m_width; };

    // Pass 2: pixel and percent frames.
    used = 0;
    int done = 0, relativeMet = 0;
    int64_t relativeValues = 0;
    for (FrameElement* child = FirstChildFrame(); child; child = child->NextFrame(), ++done) {
        int64_t position = mainPosition(child);
        int64_t size = mainSize(child);
        if (changed) {
            if (FrameElement* previous = child->PrevFrame())
                position = mainPosition(previous) + mainSize(previous) + spacing;
            else
                position = 0;
            if (!child->NextFrame() && relativeFrames == 0) {
                size = extent - used;
            } else if (isRelative(child)) {
                ++relativeMet;
                relativeValues += child->m_sizeValue;
            } else {
                int64_t extra = 0;
                if (remainder != 0 && (overflow || child->m_sizeKind == kPercentSize)) {
                    const int64_t d =
                        (overflow ? children : children - pixelFrames) - done - relativeFrames + relativeMet;
                    extra = d > 0 ? remainder / d : remainder;
                    remainder -= extra;
                }
                if (child->m_sizeKind == kPixelSize)
                    size = (pixelTotal ? child->m_sizeValue * pixelShare / pixelTotal : child->m_sizeValue) + extra;
                else
                    size = (percentTotal ? child->m_sizeValue * percentShare / percentTotal : 0) + extra;
                if (size < 0) {
                    if (remainder != 0)
                        remainder += size;
                    size = 0;
                }
            }
            if (!isRelative(child))
                used += std::max<int64_t>(size, 0);
        }
        place(child, position, size);
    }

    // Pass 3: the relative frames share what is left.
    if (changed && relativeMet > 0 && used < (rows ? m_height : m_width)) {
        const double factor =
            static_cast<double>(extent - used) / static_cast<double>(relativeValues ? relativeValues : 1);
        int met = 0;
        for (FrameElement* child = FirstChildFrame(); child; child = child->NextFrame()) {
            int64_t position = 0;
            if (FrameElement* previous = child->PrevFrame())
                position = mainPosition(previous) + mainSize(previous) + spacing;
            int64_t size = mainSize(child);
            if (isRelative(child)) {
                ++met;
                size = met == relativeMet ? extent - used : static_cast<int64_t>(factor * child->m_sizeValue);
                size = std::max<int64_t>(size, 0);
                used += size;
            }
            place(child, position, size);
        }
    }

    // Each child shares its own size out; a print copy walks the source's children beside it.
    int result = kInnerResult;
    FrameElement* source = printSource ? printSource->FirstChildFrame() : nullptr;
    for (FrameElement* child = FirstChildFrame(); child; child = child->NextFrame()) {
        if (printSource && !source)
            break;
        result = child->DistributeFrameSizes(widthChanged, heightChanged, load, source);
        if (source)
            source = source->NextFrame();
    }
    return result;
}

int FrameElement::FormatFrames(int reload, int flag)
{
    m_needsFormat = false;
    if (Document* document = GetCurrentDocument()) {
        // The frame's size is in document units already: the devices give their sizes so.
        if (m_width != document->GetWidth() || m_height != document->GetHeight())
            document->SetSize(m_width, m_height, false, true);
        return document->Format(reload, 0, flag, 0);
    }
    int result = kNothingToFormat;
    for (FrameElement* child = FirstChildFrame(); child; child = child->NextFrame())
        result = child->FormatFrames(reload, flag);
    return result;
}

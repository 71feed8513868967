// layout/boxes/tree/LayoutBox.cpp
// The base box: pooled allocation, deletion of a subtree without recursion, flags, links and the default answers.
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/boxes/tree/OutOfFlowRun.h"

#include "layout/properties/LayoutProperties.h"

#include "core/memory/MemoryManager.h"
#include "core/memory/MemoryPool.h"
#include "doc/style/BoxStyle.h"
#include "layout/properties/LayoutValues.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

namespace {

// Where each box allocated but not yet constructed came from, newest last. A constructor looks
// its own address up: a box made inside the arguments of another box's constructor is
// allocated after the outer box but constructed before it, so "the last allocation" is not
// always the box's own. The destructor hands the origin to the operator delete that follows it
// at once. Boxes are made and deleted on the GUI thread only.
struct PendingBox {
    const void* address;
    bool fromHeap;
};
std::vector<PendingBox> g_pendingBoxes;
bool g_deletedBoxFromHeap = true;

// Takes the pending allocation at `address`: its origin (true: the heap), or `otherwise` when
// operator new did not hand the address out or its constructor already took it.
bool TakePendingOrigin(const void* address, bool otherwise)
{
    for (size_t i = g_pendingBoxes.size(); i-- > 0;) {
        if (g_pendingBoxes[i].address == address) {
            const bool fromHeap = g_pendingBoxes[i].fromHeap;
            g_pendingBoxes.erase(g_pendingBoxes.begin() + static_cast<std::ptrdiff_t>(i));
            return fromHeap;
        }
    }
    return otherwise;
}

MemoryPool* CurrentPool()
{
    MemoryManager* manager = MemoryManager::Instance();
    return manager ? manager->currentPool() : nullptr;
}

bool IsMarker(const LayoutBox* box)
{
    return box->GetType() == LayoutBox::KindListMarker;
}

bool IsText(const LayoutBox* box)
{
    return box->GetType() == LayoutBox::KindText;
}

// The last box of the subtree in document order (the subtree's root when it has no children).
LayoutBox* LastInSubtree(const LayoutBox* box)
{
    return static_cast<LayoutBox*>(box->LastLeaf());
}

}  // namespace

void* LayoutBox::operator new(size_t size)
{
    if (MemoryPool* pool = CurrentPool()) {
        if (void* p = pool->Allocate(size)) {
            g_pendingBoxes.push_back({p, false});
            return p;
        }
    }
    void* p = ::operator new(size);
    g_pendingBoxes.push_back({p, true});
    return p;
}

void LayoutBox::operator delete(void* pointer, size_t size)
{
    if (!pointer)
        return;
    // The box is gone: its origin was handed over by its destructor, or, when its constructor
    // failed, it is still pending.
    const bool fromHeap = TakePendingOrigin(pointer, g_deletedBoxFromHeap);
    if (fromHeap) {
        ::operator delete(pointer);
        return;
    }
    if (MemoryPool* pool = CurrentPool())
        pool->Free(pointer, size);
}

LayoutBox::LayoutBox(LayoutBox* /*parent*/, bool vertical, const BoxGeometry* geometry)
    : m_fromHeap(TakePendingOrigin(this, true))
{
    if (geometry) {
        m_width = static_cast<int16_t>(std::clamp(geometry->width, INT16_MIN, INT16_MAX));
        if (geometry->fixedWidth == 1)
            m_flags |= FlagFixedWidth;
        if (geometry->fixedHeight == 1)
            m_flags |= FlagFixedHeight;
    }
    if (vertical)
        m_flags |= FlagVertical;
}

LayoutBox::LayoutBox(const LayoutBox& source)
    : TreeNode(),
      m_x(source.m_x),
      m_fromHeap(TakePendingOrigin(this, true)),
      m_y(source.m_y),
      m_width(source.m_width),
      m_flags(source.m_flags)
{
}

LayoutBox::~LayoutBox()
{
    // Lift every descendant into this box's own child list before deleting, so that no child
    // still has children when it goes: a tree of any depth is deleted without recursion.
    LinkedList& children = Children();
    for (ListElement* e = children.First(); e; e = e->NextElement()) {
        auto* child = static_cast<LayoutBox*>(e);
        if (!child->Children().Empty())
            children.AppendList(&child->Children());
    }
    children.Clear();
    ForgetOutOfFlowRun(this);
    // Last, after the children went: the next operator delete is this box's.
    g_deletedBoxFromHeap = m_fromHeap;
}

void LayoutBox::SetX(int x)
{
    const int dx = x - m_x;
    if (dx && GetRepaintArea()) {
        const int ax = GetAbsX();
        // The strip covers the old and the new place, either way.
        if (dx > 0)
            ReportChange(ax, GetAbsY(), m_width + dx, GetHeight());
        else
            ReportChange(ax + dx, GetAbsY(), m_width - dx, GetHeight());
    }
    // Positions and widths are 16 bits: larger values saturate rather than wrap.
    m_x = static_cast<int16_t>(std::clamp(x, INT16_MIN, INT16_MAX));
    if (dx)
        Moved(dx, 0);
}

void LayoutBox::SetY(int y)
{
    const int32_t dy = y - m_y;
    if (dy && GetRepaintArea()) {
        const int32_t ay = GetAbsY();
        if (dy > 0)
            ReportChange(GetAbsX(), ay, m_width, GetHeight() + dy);
        else
            ReportChange(GetAbsX(), ay + dy, m_width, GetHeight() - dy);
    }
    m_y = y;
    if (dy)
        Moved(0, dy);
}

void LayoutBox::SetWidth(int width)
{
    if (width != m_width && GetRepaintArea()) {
        if (width > m_width)
            ReportChange(GetAbsX() + m_width, GetAbsY(), width - m_width, GetHeight());
        else
            ReportChange(GetAbsX() + width, GetAbsY(), m_width, GetHeight());
    }
    m_width = static_cast<int16_t>(std::clamp(width, INT16_MIN, INT16_MAX));
}

void LayoutBox::SetFlag(uint16_t flag, bool on)
{
    if (on)
        m_flags |= flag;
    else
        m_flags &= static_cast<uint16_t>(~flag);
}

LayoutBox* LayoutBox::GetParentBox() const
{
    LinkedList* list = OwnerList();
    return list ? static_cast<LayoutBox*>(list->ParentNode()) : nullptr;
}

void LayoutBox::Into(LayoutBox* parent)
{
    if (parent)
        AppendTo(&parent->Children());
}

void LayoutBox::ResetLinks()
{
    // Detach without deleting: the children keep existing but no longer know this list.
    LinkedList& children = Children();
    while (ListElement* first = children.First())
        first->Unlink();
    Unlink();
}

void LayoutBox::ReleaseSubtreeProperties(LayoutBox* box)
{
    if (!box)
        return;
    LayoutBox* end = LastInSubtree(box);
    if (end != box) {
        for (LayoutBox* b = box->GetFirstChildBox(); b; b = static_cast<LayoutBox*>(b->Next())) {
            b->ReleaseFullProperties();
            if (b == end)
                break;
        }
    }
    box->ReleaseFullProperties();
}

int LayoutBox::GetVerticalAlign(int* offset) const
{
    if (offset)
        *offset = 0;
    return LayoutValues::kBaseline;
}

bool LayoutBox::ContainsBlank() const
{
    // Pre-order over the subtree; a text box answers for its own text.
    const LayoutBox* end = LastInSubtree(this);
    for (const LayoutBox* b = GetFirstChildBox(); b; b = static_cast<const LayoutBox*>(b->Next())) {
        if (IsText(b) && b->ContainsBlank())
            return true;
        if (b == end)
            break;
    }
    return false;
}

LayoutBox* LayoutBox::GetFirstLeaf(bool includeMarkers)
{
    if (IsInlineBox())
        return IsMarker(this) && !includeMarkers ? nullptr : this;
    LayoutBox* end = LastInSubtree(this);
    for (LayoutBox* b = GetFirstChildBox(); b; b = static_cast<LayoutBox*>(b->Next())) {
        if (b->IsInlineBox() && (includeMarkers || !IsMarker(b)))
            return b;
        if (b == end)
            break;
    }
    return nullptr;
}

LayoutBox* LayoutBox::GetLastLeaf()
{
    if (IsInlineBox())
        return this;
    for (LayoutBox* b = LastInSubtree(this); b && b != this; b = static_cast<LayoutBox*>(b->Prev())) {
        if (b->IsInlineBox())
            return b;
    }
    return nullptr;
}

LayoutBox* LayoutBox::GetLastTextBox()
{
    if (IsText(this))
        return this;
    for (LayoutBox* b = LastInSubtree(this); b && b != this; b = static_cast<LayoutBox*>(b->Prev())) {
        if (IsText(b))
            return b;
    }
    return nullptr;
}

LayoutBox* LayoutBox::GetFirstTextBox()
{
    if (IsText(this))
        return this;
    LayoutBox* end = LastInSubtree(this);
    for (LayoutBox* b = GetFirstChildBox(); b; b = static_cast<LayoutBox*>(b->Next())) {
        if (IsText(b))
            return b;
        if (b == end)
            break;
    }
    return nullptr;
}

bool LayoutBox::GetRect(int* x0, int32_t* y0, int* x1, int32_t* y1) const
{
    if (x0)
        *x0 = m_x;
    if (y0)
        *y0 = m_y;
    if (x1)
        *x1 = m_x + m_width;
    if (y1)
        *y1 = m_y + GetHeight();
    return false;
}

bool LayoutBox::Intersects(int x0, int32_t y0, int x1, int32_t y1) const
{
    const int32_t bottom = m_y + GetHeight();
    return x0 < m_x + m_width && x1 > m_x && y0 < bottom && y1 > m_y;
}

int LayoutBox::GetImage() const
{
    const BoxStyle* style = GetStyle();
    const BoxBackground* background = style ? style->Background() : nullptr;
    return background && background->image > 0 ? background->image : 0;
}

int LayoutBox::GetContentWidth() const
{
    const LayoutProperties* properties = GetLayoutProperties();
    return GetWidth() - (properties ? properties->GetHorizontalInsets() : 0);
}

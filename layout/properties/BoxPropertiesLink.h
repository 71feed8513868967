// layout/properties/BoxPropertiesLink.h
// The property-record pointer that block and inline boxes share, with the readers both answer through.
#pragma once

#include <cstdint>

class BoxProperties;
class LayoutProperties;
struct BoxGeometry;
struct BoxStyle;

// Points to a full record while the box is laid out and to a compact one once it is finished.
// A missing record answers the defaults: no style, visible, descent and ascent 0, "baseline".
class BoxPropertiesLink {
public:
    BoxPropertiesLink() = default;
    // A box deleted while it is still being laid out gives its full record back, so that no
    // way of dropping a box loses one; compact records stay in the pool.
    ~BoxPropertiesLink() { ReleaseFull(); }
    BoxPropertiesLink(const BoxPropertiesLink&) = delete;
    BoxPropertiesLink& operator=(const BoxPropertiesLink&) = delete;

    // A full record from the memory manager, copied from `from` when given, with the
    // geometry's descent and ascent.
    void MakeFull(const LayoutProperties* from, const BoxGeometry* geometry);
    // A compact record from the current pool holding a deep copy of `source`'s style.
    void MakeCompactCopy(const BoxPropertiesLink& source);

    BoxProperties* Get() const { return Record(); }
    void Set(BoxProperties* record);
    LayoutProperties* Full() const;
    BoxStyle* Style() const;
    void SetStyle(BoxStyle* style);
    void CopyFull(const LayoutProperties* from);
    // A full record goes back to the memory manager and the link holds none.
    void ReleaseFull();
    bool IsVisible() const;
    int GetDescent() const;
    int GetAscent() const;
    void SetDescentAscent(int descent, int ascent);
    int GetVerticalAlign(int* offset) const;
    void SetVerticalAlign(int keyword, int offset);

private:
    // The record's address with its kind in the lowest bit (records are pointer-aligned): a box
    // asks whether its record is full far more often than it reads the record, and the whole
    // tree asks when it is deleted, so the answer comes without touching the record.
    static constexpr uintptr_t kFullBit = 1;
    BoxProperties* Record() const { return reinterpret_cast<BoxProperties*>(m_bits & ~kFullBit); }

    uintptr_t m_bits = 0;
};

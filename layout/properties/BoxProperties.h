// layout/properties/BoxProperties.h
// The compact property record of a finished box: only its style, with the answers of an empty record.
#pragma once

#include <cstdint>

struct BoxStyle;

// The interface every box property record answers. This class itself is the compact form
// (two words, from the current memory pool, never deleted one by one): it is not full, has
// descent and ascent 0, vertical-align "baseline" with offset 0, and ignores the setters.
// LayoutProperties is the full form.
class BoxProperties {
public:
    explicit BoxProperties(BoxStyle* style = nullptr) : style(style) {}
    virtual ~BoxProperties() = default;
    BoxProperties(const BoxProperties&) = delete;
    BoxProperties& operator=(const BoxProperties&) = delete;

    virtual bool IsFull() const { return false; }
    virtual int GetDescent() const { return 0; }
    virtual int GetAscent() const { return 0; }
    virtual void SetDescentAscent(int /*descent*/, int /*ascent*/) {}
    // The vertical-align keyword; the offset goes to `offset` when given.
    virtual int GetVerticalAlign(int* offset) const;
    virtual void SetVerticalAlign(int /*keyword*/, int /*offset*/) {}

    // A compact record from the current pool (the heap without one) holding `style`.
    static BoxProperties* NewCompact(BoxStyle* style);

    BoxStyle* style;
};

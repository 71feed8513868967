// layout/boxes/tree/ContainerBox.h
// The base of boxes that hold other boxes, with the bounds record of children that reach outside.
#pragma once

#include "layout/boxes/tree/LayoutBox.h"

// The union of the box's own rectangle and its outlying children, in the parent's coordinates.
struct BoxBounds {
    int16_t x0 = 0;
    int32_t y0 = 0;
    int16_t x1 = 0;
    int32_t y1 = 0;
};

class ContainerBox : public LayoutBox {
public:
    bool IsContainer() const override { return true; }
    bool HasBounds() const override { return m_bounds != nullptr; }
    void ResetBounds() override;
    void Moved(int dx, int dy) override;
    bool GetRect(int* x0, int32_t* y0, int* x1, int32_t* y1) const override;
    void AddToBounds(int x0, int32_t y0, int x1, int32_t y1) override;
    bool Intersects(int x0, int32_t y0, int x1, int32_t y1) const override;

    const BoxBounds* GetBounds() const { return m_bounds; }

protected:
    ContainerBox(LayoutBox* parent, bool vertical, const BoxGeometry* geometry);
    // Copies the bounds record into a new one.
    explicit ContainerBox(const ContainerBox& source);

private:
    BoxBounds* m_bounds = nullptr;  // from the current pool, or null
};

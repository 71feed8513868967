// layout/boxes/inline/ListMarkerBox.h
// The marker of a list item: its number, shape size, list style and the width it is drawn in.
#pragma once

#include "layout/boxes/inline/InlineBox.h"

class ListMarkerBox : public InlineBox {
public:
    // Placed only when it has a parent.
    ListMarkerBox(HtmlElement* element, LayoutBox* parent, int listStyle, int size, int32_t number, int markerWidth,
                  const BoxGeometry* geometry, const LayoutProperties* properties);
    explicit ListMarkerBox(const ListMarkerBox& source);

    int GetType() const override { return KindListMarker; }
    // A marker is a first leaf only when markers are asked for.
    LayoutBox* GetFirstLeaf(bool includeMarkers) override { return includeMarkers ? this : nullptr; }

    int32_t GetNumber() const { return m_number; }
    int GetSize() const { return m_size; }
    int GetListStyle() const { return m_listStyle; }
    int GetMarkerWidth() const { return m_markerWidth; }

private:
    int32_t m_number;
    int16_t m_size;
    uint16_t m_listStyle;
    int16_t m_markerWidth;
};

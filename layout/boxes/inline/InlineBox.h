// layout/boxes/inline/InlineBox.h
// The base of content inside a line: a height of its own, its element and its property record.
#pragma once

#include "layout/properties/BoxPropertiesLink.h"
#include "layout/boxes/tree/LayoutBox.h"

class InlineBox : public LayoutBox {
public:
    // The 16-bit height of inline boxes and lines: heights of 32767 and more are 32767.
    static int16_t ClampHeight(int32_t height);

    explicit InlineBox(const InlineBox& source);

    bool IsInlineBox() const override { return true; }
    int32_t GetHeight() const override { return m_height; }
    void SetHeight(int32_t height) override { m_height = ClampHeight(height); }
    bool IsVisible() const override { return m_properties.IsVisible(); }
    HtmlElement* GetHtmlElement() const override { return m_element; }
    int GetDescent() const override { return m_properties.GetDescent(); }
    int GetAscent() const override { return m_properties.GetAscent(); }
    void SetDescentAscent(int descent, int ascent) override { m_properties.SetDescentAscent(descent, ascent); }
    int GetVerticalAlign(int* offset) const override { return m_properties.GetVerticalAlign(offset); }
    LayoutProperties* GetLayoutProperties() const override { return m_properties.Full(); }
    void SetLayoutProperties(const LayoutProperties* properties) override { m_properties.CopyFull(properties); }
    void SetStyle(BoxStyle* style) override { m_properties.SetStyle(style); }
    BoxStyle* GetStyle() const override { return m_properties.Style(); }
    void ReleaseFullProperties() override { m_properties.ReleaseFull(); }
    LayoutBox* GetFirstLeaf(bool /*includeMarkers*/) override { return this; }
    LayoutBox* GetLastLeaf() override { return this; }

    BoxProperties* GetPropertiesRecord() const { return m_properties.Get(); }
    void SetPropertiesRecord(BoxProperties* record) { m_properties.Set(record); }

protected:
    // Horizontal; height from the geometry; a full record copied from `properties` when given,
    // with the geometry's descent and ascent; appended to `parent` when given. Not placed.
    InlineBox(HtmlElement* element, LayoutBox* parent, const BoxGeometry* geometry, const LayoutProperties* properties);

    BoxPropertiesLink m_properties;
    int16_t m_height = 0;
    HtmlElement* m_element;
};

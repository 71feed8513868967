// layout/boxes/block/BlockBox.h
// The box of the document root and of block-level elements: children placed below each other or side by side.
#pragma once

#include "layout/properties/BoxPropertiesLink.h"
#include "layout/boxes/tree/ContainerBox.h"

class BlockBox : public ContainerBox {
public:
    // Appended to `parent` when given; placed when `place` is set; the geometry's height (when
    // not 0) is set after the placement.
    BlockBox(HtmlElement* element, LayoutBox* parent, bool vertical, const BoxGeometry* geometry,
             const LayoutProperties* properties, bool outOfFlow, bool place);
    // Copies height and element, and gives the copy a compact record with a deep copy of the style.
    explicit BlockBox(const BlockBox& source);

    int GetType() const override { return KindBlock; }
    int32_t GetHeight() const override { return m_height; }
    bool ChildrenStackDown() const override { return m_childrenStackDown; }
    // Set once the children were checked to stand one below the other, for the painter.
    void SetChildrenStackDown(bool on) { m_childrenStackDown = on; }
    void SetHeight(int32_t height) override;
    bool IsOutOfFlow() const override { return HasFlag(FlagBit12); }
    void SetOutOfFlow(bool on) override { SetFlag(FlagBit12, on); }
    bool IsClipped() const override { return HasFlag(FlagBit5); }
    void SetClipped() override { SetFlag(FlagBit5, true); }
    bool GetDecorationFlag() const override { return HasFlag(FlagBit11); }
    void SetDecorationFlag() override { SetFlag(FlagBit11, true); }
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
    bool IsFixed() const override { return HasFlag(FlagBit3); }
    void SetFixed(bool on) override;

    // The record itself, full or compact (null only for copies of boxes without one).
    BoxProperties* GetPropertiesRecord() const { return m_properties.Get(); }
    void SetPropertiesRecord(BoxProperties* record) { m_properties.Set(record); }

protected:
    BoxPropertiesLink m_properties;
    int32_t m_height = 0;
    bool m_childrenStackDown = false;
    HtmlElement* m_element;
};

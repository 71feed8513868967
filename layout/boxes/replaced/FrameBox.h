// layout/boxes/replaced/FrameBox.h
// The box of an IFRAME or OBJECT frame; the layout engine gives it its frame.
#pragma once

#include "layout/boxes/inline/InlineBox.h"

class LayoutFrame;
class LayoutProperties;

class FrameBox : public InlineBox {
public:
    // No frame yet; placed.
    FrameBox(HtmlElement* element, LayoutBox* parent, const BoxGeometry* geometry,
             const LayoutProperties* properties = nullptr);
    explicit FrameBox(const FrameBox& source) : InlineBox(source), m_frame(source.m_frame) {}

    int GetType() const override { return KindFrame; }
    LayoutFrame* GetFrame() const { return m_frame; }
    void SetFrame(LayoutFrame* frame) { m_frame = frame; }

private:
    LayoutFrame* m_frame = nullptr;
};

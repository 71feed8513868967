// layout/boxes/replaced/EmbedBox.h
// The box of EMBED and APPLET, which holds the embedded object and its state.
#pragma once

#include "layout/boxes/inline/InlineBox.h"

class EmbedBox : public InlineBox {
public:
    // No object yet; placed.
    EmbedBox(HtmlElement* element, LayoutBox* parent, const BoxGeometry* geometry, const LayoutProperties* properties,
             void* embedSource);
    // Takes the object, the second pointer and the state over from the source, which keeps none.
    explicit EmbedBox(EmbedBox& source);

    int GetType() const override { return KindEmbed; }

    void* GetObject() const { return m_object; }
    void* GetSecondObject() const { return m_second; }
    int32_t GetObjectState() const { return m_state; }
    void* GetEmbedSource() const { return m_embedSource; }
    void SetObject(void* object, void* second, int32_t state);
    // Clears the object and the state.
    void ReleaseObject();
    // Forgets the object and its state (the box never owned them).
    void ReleaseOwnObjects() override { ReleaseObject(); }

private:
    void* m_object = nullptr;
    void* m_second = nullptr;
    int32_t m_state = 0;
    void* m_embedSource;
};

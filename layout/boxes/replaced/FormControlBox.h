// layout/boxes/replaced/FormControlBox.h
// The box of INPUT, SELECT, TEXTAREA, KEYGEN and BUTTON, which holds the control's widget once made.
#pragma once

#include "layout/boxes/inline/InlineBox.h"

class FormObject;

class FormControlBox : public InlineBox {
public:
    // Flag bit 12: the widget sits two pixels lower.
    static constexpr uint16_t FlagLowered = FlagBit12;

    // A hidden input aligns at the top; flag bit 3 from `whiteSpace`; placed.
    FormControlBox(HtmlElement* element, LayoutBox* parent, FormObject* formObject, const BoxGeometry* geometry,
                   const LayoutProperties* properties, bool whiteSpace);
    // Takes the source's widget over: the source keeps none. When the source had none, the copy
    // takes the widget the form values keep for the element (when values are given).
    FormControlBox(FormControlBox& source, DocumentFormValues* values);
    // Deletes the widget the box still holds.
    ~FormControlBox() override;

    int GetType() const override { return KindFormControl; }

    FormObject* GetFormObjectPointer() const { return m_formObject; }
    void SetFormObjectPointer(FormObject* formObject) { m_formObject = formObject; }
    // Hands the widget to the caller; the box keeps none.
    FormObject* TakeFormObject();

    // The widget's value goes into the list under the element's form id.
    void SaveOwnState(DocumentFormValues& list, bool clearChanged) override;
    // The widget goes to the list; the box keeps none.
    void StoreOwnFormObject(DocumentFormValues& list) override;
    void ReleaseOwnObjects() override;

private:
    FormObject* m_formObject;
};

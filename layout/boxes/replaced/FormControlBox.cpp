// layout/boxes/replaced/FormControlBox.cpp
// Making and copying form-control boxes.
#include "layout/boxes/replaced/FormControlBox.h"

#include "doc/tree/FormObjectFactory.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/replaced/DocumentFormValues.h"
#include "layout/properties/LayoutValues.h"

namespace {

// Holds a control's widget as an owning raw pointer and passes it on when boxes are copied or torn
// down. TakeFormObject is the one way out: it empties the box, so the destructor cannot delete a
// widget that now belongs to another box or to the form values.
constexpr int kHiddenInput = 6;

}  // namespace

FormControlBox::FormControlBox(HtmlElement* element, LayoutBox* parent, FormObject* formObject,
                               const BoxGeometry* geometry, const LayoutProperties* properties, bool whiteSpace)
    : InlineBox(element, parent, geometry, properties),
      m_formObject(formObject)
{
    if (whiteSpace)
        m_flags |= FlagBit3;
    // The alignment is set before the box is placed below.
    if (element && element->Type() == HE_INPUT && element->GetInputType() == kHiddenInput)
        m_properties.SetVerticalAlign(LayoutValues::kTop, 0);
    PlaceAfterPrevious(false);
}

FormControlBox::FormControlBox(FormControlBox& source, DocumentFormValues* values)
    : InlineBox(source),
      m_formObject(source.TakeFormObject())
{
    // The source's own widget wins; the kept one is taken out of its record, so it too has a
    // single owner.
    if (!m_formObject && values && m_element)
        m_formObject = values->TakeFormObject(m_element->GetFormElementId());
}

FormControlBox::~FormControlBox()
{
    delete m_formObject;
}

void FormControlBox::SaveOwnState(DocumentFormValues& list, bool clearChanged)
{
    if (!m_formObject || !m_element)
        return;
    list.AddValue(m_element->GetFormElementId(), m_formObject);
    if (clearChanged)
        m_formObject->ClearChanged();
}

void FormControlBox::StoreOwnFormObject(DocumentFormValues& list)
{
    if (!m_formObject || !m_element)
        return;
    // The list deletes a widget whose key has no record, so a value or state must have been added
    // under this id beforehand for the widget to survive.
    list.SetFormObject(m_element->GetFormElementId(), TakeFormObject());
}

void FormControlBox::ReleaseOwnObjects()
{
    delete TakeFormObject();
}

FormObject* FormControlBox::TakeFormObject()
{
    FormObject* formObject = m_formObject;
    m_formObject = nullptr;
    return formObject;
}

// dom/elements/ElementMethods.h
// The methods of the element prototypes: Node, Element and HTMLElement, and those of forms and their controls.
#pragma once

class ElementObject;
class PrototypeObject;

// Each method finds the element object behind this and does nothing for any other object
// (a method borrowed onto another object), for an element whose page went, or for a script
// of another origin. Control methods act on the control's widget: without a box or widget
// they do nothing.
class ElementMethods {
public:
    // Adds the methods of the prototype slot (Node, Element, HTMLElement, HTMLFormElement,
    // HTMLSelectElement, HTMLInputElement, HTMLTextAreaElement, HTMLButtonElement).
    static void AddTo(PrototypeObject& prototype, int slot);

    // The form's submission, as the page's own submission goes, for the submitting element
    // (the form itself or one of its controls); the form's onsubmit does not run.
    static void Submit(ElementObject& object);
    // A control's click: check boxes toggle, radio buttons check, submit and reset buttons
    // submit or reset their form; no onclick runs.
    static void Click(ElementObject& object);
};

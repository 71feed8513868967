// windows/forms/FormSubmitRequest.h
// What activating a form asks to submit: the page's address, the form, the activated control and the click point.
#pragma once

#include "url/registry/Url.h"

class HtmlElement;

class FormSubmitRequest {
public:
    // The page's address (the moved-to one for a redirected page).
    Url documentUrl;
    // Set while no pair has been appended yet.
    bool firstField = true;
    // The submit or image button that was activated, or null.
    HtmlElement* submitter = nullptr;
    // The FORM, ISINDEX or WML go element.
    HtmlElement* form = nullptr;
    // The click point inside an image button; -1 without one.
    int x = -1;
    int y = -1;
};

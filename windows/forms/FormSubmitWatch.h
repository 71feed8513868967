// windows/forms/FormSubmitWatch.h
// What a tool or test is told of each form submission a document makes.
#pragma once

class FramesDocument;
class Url;

// Set by tirel-window and tests (null: none); the caller keeps it.
class FormSubmitWatch {
public:
    virtual ~FormSubmitWatch();
    // A submission made the address (empty: nothing to submit).
    virtual void FormSubmitted(FramesDocument* document, const Url& url) = 0;

    static void Set(FormSubmitWatch* watch);
    static FormSubmitWatch* Current();
};

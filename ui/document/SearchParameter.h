// ui/document/SearchParameter.h
// One search request: the text and its four options.
#pragma once

#include <QString>

// Carries one search request by value from the find dialog or toolbar to whoever performs the
// search; a default one has no text and looks forward, ignoring case and word boundaries.
struct SearchParameter {
    SearchParameter() = default;
    SearchParameter(const QString& text_, bool forward_, bool matchCase_, bool wholeWords_, bool userRequest_)
        : text(text_),
          forward(forward_),
          matchCase(matchCase_),
          wholeWords(wholeWords_),
          userRequest(userRequest_)
    {
    }
    // Assigns a wholly new value, so no option of an earlier request survives.
    void set(const QString& text_, bool forward_, bool matchCase_, bool wholeWords_, bool userRequest_)
    {
        *this = SearchParameter(text_, forward_, matchCase_, wholeWords_, userRequest_);
    }

    QString text;
    bool forward = true;
    bool matchCase = false;
    bool wholeWords = false;
    bool userRequest = false;
};

// core/messages/NewWindowRequest.cpp
// The record that MSG_OPEN_URL_IN_NEW_WINDOW carries: what to open in a new window, and its name.
#include "core/messages/NewWindowRequest.h"

#include "core/text/StringRoutines.h"

NewWindowRequest::NewWindowRequest(const char* windowName, quintptr word)
    : m_windowName(StrDup(windowName)),
      m_word(word)
{
}

NewWindowRequest::~NewWindowRequest()
{
    delete[] m_windowName;
}

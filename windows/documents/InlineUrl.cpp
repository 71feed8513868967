// windows/documents/InlineUrl.cpp
// One address a page refers to besides its own (an image, a sheet, a script, a frame's source), with the elements that use it.
#include "windows/documents/InlineUrl.h"

#include "url/registry/UrlRecord.h"

InlineUrl::InlineUrl(const Url& url, int kind) : m_url(url), m_flags(static_cast<uint16_t>(kind & kKindMask))
{
    m_url.GetRep()->IncUsed(1);
}

InlineUrl::~InlineUrl()
{
    m_url.GetRep()->DecUsed(1, false);
}

void InlineUrl::AddUser(HtmlElement* element, int kind)
{
    if (!element)
        return;
    if (!IsImageKind(kind)) {
        for (const User& user : m_users)
            if (user.element == element && user.kind == kind)
                return;
    }
    m_users.push_back({element, kind});
}

const char* InlineUrl::StateName() const
{
    if (m_refused)
        return "refused";
    if (IsDone())
        return "done";
    return IsLoading() ? "loading" : "idle";
}

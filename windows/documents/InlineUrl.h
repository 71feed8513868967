// windows/documents/InlineUrl.h
// One address a page refers to besides its own (an image, a sheet, a script, a frame's source), with the elements that use it.
#pragma once

#include "core/containers/ListElement.h"
#include "url/registry/Url.h"

#include <cstdint>
#include <vector>

class HtmlElement;

// Kept by the frames document, one per address, in the order the addresses were first asked
// for. The low 12 bits of the flags are the kind it was made with; the others say where its
// load stands.
class InlineUrl : public ListElement {
public:
    enum Flags : uint16_t {
        kKindMask = 0x0FFF,
        kLoading = 0x1000,
        kDone = 0x2000,
        kImageRegistered = 0x4000,
    };
    // The kinds that are images of the image cache: element images, IMG DYNSRC and ICONSRC.
    static bool IsImageKind(int kind) { return kind == 1 || kind == 2 || kind == 16; }

    struct User {
        HtmlElement* element;
        int kind;
    };

    InlineUrl(const Url& url, int kind);
    ~InlineUrl() override;

    const Url& GetUrl() const { return m_url; }
    int GetKind() const { return m_flags & kKindMask; }
    bool IsLoading() const { return m_flags & kLoading; }
    bool IsDone() const { return m_flags & kDone; }
    bool IsImageRegistered() const { return m_flags & kImageRegistered; }
    void SetLoading() { m_flags = static_cast<uint16_t>((m_flags & ~kDone) | kLoading); }
    void SetDone() { m_flags = static_cast<uint16_t>((m_flags & ~kLoading) | kDone); }
    void SetImageRegistered() { m_flags |= kImageRegistered; }
    // Never read nor requested: a network page's local or internal address.
    bool IsRefused() const { return m_refused; }
    void SetRefused() { m_refused = true; }
    // The layout asked for it (a background or a list marker): its arrival formats again.
    bool IsLayoutImage() const { return m_layoutImage; }
    void SetLayoutImage() { m_layoutImage = true; }

    // Adds the element (null: none) as a user. A sheet or script is used once per element.
    void AddUser(HtmlElement* element, int kind);
    const std::vector<User>& GetUsers() const { return m_users; }
    // The state's word: idle, loading, done or refused.
    const char* StateName() const;

private:
    Url m_url;
    uint16_t m_flags;
    bool m_refused = false;
    bool m_layoutImage = false;
    std::vector<User> m_users;
};

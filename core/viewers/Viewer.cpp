// core/viewers/Viewer.cpp
// How one MIME type is handled: action, application, extensions, content type and plug-ins.
#include "core/viewers/Viewer.h"

#include "core/text/StringRoutines.h"

#include <QByteArrayAlgorithms>
#include <cstring>

namespace {

// The handling rules of one MIME type are held as owned text copies, together with one chosen
// plug-in and a list of candidate plug-ins. Setters replace a text by a fresh trimmed copy, and
// UpdatePluginAction brings the chosen plug-in and the action into line with the candidates, so it
// belongs after the candidates have changed.
void Replace(char*& member, const char* text)
{
    // The copy is made before the old text is deleted, because the new text may be the member
    // itself or a part of it.
    char* copy = StrDupTrim(text);
    delete[] member;
    member = copy;
}

bool SameText(const char* a, const char* b)
{
    // strcmp must not get a null; two nulls count as equal, and null differs from an empty text.
    if (!a || !b)
        return a == b;
    return std::strcmp(a, b) == 0;
}

}  // namespace

Viewer::Viewer(int id) : m_id(id)
{
}

// The list base starts fresh, so the copy is not linked into the source's list; it keeps the same
// id.
Viewer::Viewer(const Viewer& other)
    : ListElement(),
      m_action(other.m_action),
      m_contentType(other.m_contentType),
      m_plugin(other.m_plugin),
      m_id(other.m_id)
{
    SetApplication(other.m_application);
    SetType(other.m_type);
    SetExtensions(other.m_extensions);
    for (PluginRef* ref = other.GetPluginRefList(); ref; ref = ref->GetNext())
        (new PluginRef(*ref))->AppendTo(&m_pluginRefs);
}

Viewer::~Viewer()
{
    m_pluginRefs.Clear();
    delete[] m_application;
    delete[] m_type;
    delete[] m_extensions;
}

void Viewer::SetApplication(const char* application)
{
    Replace(m_application, application);
}

void Viewer::SetType(const char* type)
{
    Replace(m_type, type);
}

void Viewer::SetExtensions(const char* extensions)
{
    Replace(m_extensions, extensions);
}

PluginRef* Viewer::FindPluginRef(const char* name) const
{
    for (PluginRef* ref = GetPluginRefList(); ref; ref = ref->GetNext()) {
        if (SameText(ref->GetSecondText(), name))
            return ref;
    }
    return nullptr;
}

void Viewer::AddPluginRef(const char* file, const char* name, const char* third)
{
    (new PluginRef(file, name, third))->AppendTo(&m_pluginRefs);
}

int Viewer::MatchExtension(const char* extension) const
{
    constexpr int kNoMatch = -8;
    // A cheap substring test rules out most viewers, but it is not enough alone: "tm" occurs in
    // "htm,html" and still matches no whole piece below.
    if (!m_extensions || !extension || !*extension || !StrStrNoCase(m_extensions, extension))
        return kNoMatch;
    const size_t length = std::strlen(extension);
    const char* piece = m_extensions;
    for (;;) {
        // Each separator ends a piece, so "midi, mid" splits into "midi", an empty piece and
        // "mid". Looking for "mid" skips the first by its length 4, the second by its length 0,
        // and matches the third.
        const size_t pieceLength = std::strcspn(piece, ",. ");
        if (pieceLength == length && qstrnicmp(piece, extension, static_cast<unsigned>(length)) == 0)
            return m_id;
        if (!piece[pieceLength])
            return kNoMatch;
        piece += pieceLength + 1;
    }
}

void Viewer::UpdatePluginAction(bool ask, const AskUsePlugin& question)
{
    // The user is asked only when the plug-in action is not already set; a refusal leaves the
    // action as it was.
    auto offer = [&] {
        if (ask && m_action != ActionPlugin && question && question(m_type))
            m_action = ActionPlugin;
    };
    // A chosen plug-in whose file is still among the candidates is kept, whatever its place in the
    // list.
    if (const char* chosen = pluginFile()) {
        for (PluginRef* ref = GetPluginRefList(); ref; ref = ref->GetNext()) {
            if (ref->GetFirstText() && qstricmp(ref->GetFirstText(), chosen) == 0) {
                offer();
                return;
            }
        }
    }
    PluginRef* first = GetPluginRefList();
    if (!first) {
        // With no candidate left the plug-in action cannot be carried out, so it falls back to
        // asking; other actions stay.
        if (m_action == ActionPlugin)
            m_action = ActionAsk;
        return;
    }
    // The choice is missing or no longer a candidate, so the first one replaces it; an action that
    // was already the plug-in action now applies to this one.
    m_plugin.Set(first->GetFirstText(), first->GetSecondText(), first->GetThirdText());
    offer();
}

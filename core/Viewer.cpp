// core/Viewer.cpp
// How one MIME type is handled: action, application, extensions, content type and plug-ins.
#include "core/Viewer.h"

#include "core/StringRoutines.h"

#include <QByteArrayAlgorithms>
#include <cstring>

namespace {

void Replace(char*& member, const char* text)
{
    // The copy is made before the old buffer is freed, so text may point into the member being
    // replaced.
    char* copy = StrDupTrim(text);
    delete[] member;
    member = copy;
}

bool SameText(const char* a, const char* b)
{
    // strcmp must not be given null, so a null equals only another null.
    if (!a || !b)
        return a == b;
    return std::strcmp(a, b) == 0;
}

}  // namespace

Viewer::Viewer(int id) : id_(id)
{
}

Viewer::Viewer(const Viewer& other)
    : ListElement(),
      action_(other.action_),
      contentType_(other.contentType_),
      plugin_(other.plugin_),
      id_(other.id_)
{
    // The text members start as null, so the setters give this object its own buffers, which its
    // destructor can delete independently of the other's.
    SetApplication(other.application_);
    SetType(other.type_);
    SetExtensions(other.extensions_);
    for (PluginRef* ref = other.GetPluginRefList(); ref; ref = ref->GetNext())
        (new PluginRef(*ref))->AppendTo(&pluginRefs_);
}

Viewer::~Viewer()
{
    pluginRefs_.Clear();
    delete[] application_;
    delete[] type_;
    delete[] extensions_;
}

void Viewer::SetApplication(const char* application)
{
    Replace(application_, application);
}

void Viewer::SetType(const char* type)
{
    Replace(type_, type);
}

void Viewer::SetExtensions(const char* extensions)
{
    Replace(extensions_, extensions);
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
    (new PluginRef(file, name, third))->AppendTo(&pluginRefs_);
}

int Viewer::MatchExtension(const char* extension) const
{
    constexpr int kNoMatch = -8;
    // A cheap substring test first; a hit may still be only part of a longer extension.
    if (!extensions_ || !extension || !*extension || !StrStrNoCase(extensions_, extension))
        return kNoMatch;
    const size_t length = std::strlen(extension);
    const char* piece = extensions_;
    for (;;) {
        // Whole pieces are compared: for "htm,html" and "html", the first piece has length 3, not
        // 4, so the scan steps on 4 characters and matches the second.
        const size_t pieceLength = std::strcspn(piece, ",. ");
        if (pieceLength == length && qstrnicmp(piece, extension, static_cast<unsigned>(length)) == 0)
            return id_;
        // Stops at the terminator before the step over a separator could pass the end.
        if (!piece[pieceLength])
            return kNoMatch;
        piece += pieceLength + 1;
    }
}

void Viewer::UpdatePluginAction(bool ask, const AskUsePlugin& question)
{
    auto offer = [&] {
        // Declining leaves the action as it was; a type already set to the plug-in action is not
        // asked about.
        if (ask && action_ != ActionPlugin && question && question(type_))
            action_ = ActionPlugin;
    };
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
        // Without candidates the plug-in action falls back to asking, while plugin_ keeps its
        // texts.
        if (action_ == ActionPlugin)
            action_ = ActionAsk;
        return;
    }
    // Reached when no plug-in was chosen or its file matches no candidate; the choice changes even
    // when ask is false.
    plugin_.Set(first->GetFirstText(), first->GetSecondText(), first->GetThirdText());
    offer();
}

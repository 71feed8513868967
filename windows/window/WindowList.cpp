// windows/window/WindowList.cpp
// The registry of the open core windows: ids, the active window, link targets, reusable windows, the windows file.
#include "windows/window/WindowList.h"

#include "core/files/DataFile.h"
#include "core/files/ReplacingFile.h"
#include "core/files/SavePolicy.h"
#include "core/memory/MemoryManager.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsFile.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "windows/documents/Document.h"
#include "windows/manager/DocumentManager.h"
#include "windows/seams/DocumentWindowFactory.h"
#include "windows/window/NewWindowLink.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Keeps the open windows in one linked list that owns them, and finds from it the window that an
// id, a name or a link target means. The active window and the reusable slots are bare pointers
// into that list, so a single window must be removed through DeleteWindow, which clears them. New
// windows come from an installed factory that may be absent, so a null window has to be expected.
// Links pass through OpenURLInTarget, which picks a window and frame and then loads at once or
// posts a message. SaveSession and ReadSession share one layout: version, count, records, active
// id.
constexpr int kWindowKindExcluded = 6;

Prefs* CurrentPrefs()
{
    UrlRegistry* registry = UrlRegistry::Current();
    return registry ? registry->GetPrefs() : nullptr;
}

bool IgnoresTargets()
{
    // Without a registry or preferences, targets are honoured.
    const Prefs* prefs = CurrentPrefs();
    return prefs && prefs->GetIgnoreTarget();
}

// The names a document resolves itself; they never name a frame or a window.
bool IsReservedTarget(const char* name)
{
    // The comparison ignores case, so "_BLANK" is reserved too, while window names are matched
    // exactly.
    for (const char* reserved : {"_self", "_parent", "_top", "_blank"})
        if (qstricmp(name, reserved) == 0)
            return true;
    return false;
}

// Message parameters are plain integers, so a posted URL travels as the number of its record.
quintptr IdOf(const Url& url)
{
    return Par(url.GetRep()->GetRep(true));
}

}  // namespace

WindowList::WindowList() = default;

WindowList::~WindowList()
{
    // The bare pointers go first, so that nothing running during the deletions can reach a freed
    // window through them.
    m_active = nullptr;
    m_reusableCount = 0;
    while (ListElement* element = m_windows.First()) {
        // Unlinking is what moves First() on to the next window, so it must come before the
        // delete.
        element->Unlink();
        delete static_cast<Window*>(element);
    }
}

Window* WindowList::FirstWindow() const
{
    return static_cast<Window*>(m_windows.First());
}

Window* WindowList::NextWindow(Window* window) const
{
    return window ? static_cast<Window*>(window->NextElement()) : nullptr;
}

Window* WindowList::AddWindow(WindowGui* gui)
{
    // Takes the lowest free id, counting from 1: with 1, 2 and 4 open the new window gets 3. The
    // id of a closed window is therefore used again.
    int id = 1;
    while (FindWindowById(id))
        ++id;
    auto* window = new Window(id, gui);
    window->AppendTo(&m_windows);
    m_active = window;
    return window;
}

void WindowList::DeleteWindow(Window* window)
{
    if (!window)
        return;
    // Link targets are stored as ids, and ids are reused. A target left behind would later send
    // links to an unrelated window that received the same number.
    for (Window* other = FirstWindow(); other; other = NextWindow(other))
        if (other != window && other->GetLinkTargetId() == window->GetId())
            other->SetLinkTargetWindow(nullptr);
    if (m_active == window)
        m_active = nullptr;
    // The slot is emptied but the count stays, so the other indexes keep their meaning;
    // GetReusableWindow opens a new window for an emptied slot.
    for (int i = 0; i < m_reusableCount; ++i)
        if (m_reusable[i] == window)
            m_reusable[i] = nullptr;
    window->Unlink();
    delete window;
    // The memory checks come last, when the window and everything it owned are already gone.
    if (MemoryManager* memory = MemoryManager::Instance()) {
        memory->CheckImageMemory();
        memory->CheckDocumentMemory();
    }
}

Window* WindowList::FindWindowById(int id)
{
    if (m_active && m_active->GetId() == id)
        return m_active;
    for (Window* window = FirstWindow(); window; window = NextWindow(window))
        if (window->GetId() == id)
            return window;
    return nullptr;
}

Window* WindowList::OpenNewWindow()
{
    DocumentWindowFactory* factory = DocumentWindowFactory::Installed();
    return factory ? factory->NewDocumentWindow() : nullptr;
}

Window* WindowList::OpenSizedWindow(int width, int height)
{
    DocumentWindowFactory* factory = DocumentWindowFactory::Installed();
    // The limit on open windows is applied here only; OpenNewWindow does not check it.
    if (!factory || GetWindowCount() >= kMaxOpenWindows)
        return nullptr;
    return factory->NewSizedDocumentWindow(width, height);
}

// Looks up a window or frame by name without ever creating one. The frame id is -1 when the window
// itself matches or nothing does, and the frame's own id when a frame inside the window's document
// matches.
Window* WindowList::FindNamedWindow(const char* name, int* frameId)
{
    int ignored = -1;
    if (!frameId)
        frameId = &ignored;
    *frameId = -1;
    if (!name || !*name || IsReservedTarget(name))
        return nullptr;
    for (Window* window = FirstWindow(); window; window = NextWindow(window)) {
        if (std::strcmp(window->GetName(), name) == 0)
            return window;
        Document* document = window->GetCurrentDoc();
        if (!document)
            continue;
        // FindTargetFrame reports success by setting the pointer to null, so each window starts
        // again with a fresh copy of the name.
        const char* target = name;
        int frame = -1;
        document->FindTargetFrame(&target, &frame);
        if (!target) {
            *frameId = frame;
            return window;
        }
    }
    return nullptr;
}

void WindowList::ActivateWindow(Window* window)
{
    // Null is ignored, so the previous active window stays active.
    if (window)
        m_active = window;
}

Window* WindowList::OpenUrlFromText(const char* text, bool checkExpiry)
{
    const Prefs* prefs = CurrentPrefs();
    Window* window = prefs && prefs->GetNewWindow() ? OpenNewWindow() : GetReusableWindow(0);
    if (window)
        window->OpenUrlText(text, checkExpiry, 1);
    return window;
}

// Index 0 takes a new snapshot of the idle windows, the active one first; higher indexes read that
// same snapshot, so a caller opening several addresses must begin with 0. With three idle windows
// of which the second is active, the slots hold second, first, third, and index 3 opens a new
// window.
Window* WindowList::GetReusableWindow(int index)
{
    const auto reusable = [](Window* window) { return window->GetState() == Window::kIdle && window->GetKind() == 0; };
    if (index == 0) {
        m_reusableCount = 0;
        std::fill(std::begin(m_reusable), std::end(m_reusable), nullptr);
        if (m_active && reusable(m_active))
            m_reusable[m_reusableCount++] = m_active;
        for (Window* window = FirstWindow(); window && m_reusableCount < kReusableSlots; window = NextWindow(window))
            if (window != m_active && reusable(window))
                m_reusable[m_reusableCount++] = window;
    }
    if (index >= 0 && index < m_reusableCount && m_reusable[index])
        return m_reusable[index];
    return OpenNewWindow();
}

// Finds the window for a target name, or falls back to the current window when the name is empty.
// Unlike FindNamedWindow it can create a window, and it compares reserved names with window names
// too, skipping only the frame search for them.
Window* WindowList::FindTargetWindow(Window* current, const char* name, int* frameId, bool create)
{
    int ignored = -1;
    if (!frameId)
        frameId = &ignored;
    if (name && *name) {
        for (Window* window = FirstWindow(); window; window = NextWindow(window)) {
            // Window names are compared exactly, case included.
            if (std::strcmp(window->GetName(), name) == 0) {
                *frameId = -1;
                return window;
            }
            Document* document = window->GetCurrentDoc();
            if (!document || IsReservedTarget(name))
                continue;
            const char* target = name;
            int frame = -1;
            document->FindTargetFrame(&target, &frame);
            if (!target) {
                *frameId = frame;
                return window;
            }
        }
        // The frame id is left as the caller passed it, so the link stays in the frame it was
        // going to.
        if (IgnoresTargets())
            return current;
        if (!create)
            return nullptr;
        *frameId = -1;
        // The window asked for may not come: then there is none to name.
        Window* window = OpenNewWindow();
        if (window)
            window->SetName(name);
        return window;
    }
    *frameId = -1;
    if (current)
        return current;
    return create ? OpenNewWindow() : nullptr;
}

// First settles the window and frame, then delivers the URL. A null window at delivery means that
// a posted link needs a new window, which the program's global handler is asked for.
void WindowList::OpenURLInTarget(Window* window, Document* document, const Url& url, int frameId, const char* target,
                                 bool newWindow, bool keepOrder, bool post)
{
    // A copy: the name may live in the document, which a new window's load can drop.
    std::string name = target ? target : "";
    Window* into = window;
    // A linked target window overrides the target name, the frame and the new-window wish, and
    // loads at its top level.
    if (Window* linked = window ? window->GetLinkTargetWindow() : nullptr) {
        into = linked;
        frameId = -1;
    } else if (!name.empty() || frameId == -2) {
        if (!name.empty() && name[0] == '_' && document) {
            // FindTargetFrame may leave its pointer inside the string it was given, so that string
            // is kept apart from the name being overwritten. If the document resolves the name, it
            // becomes empty and the search through the windows below is skipped.
            const std::string given = name;
            const char* rest = given.c_str();
            document->FindTargetFrame(&rest, &frameId);
            name = rest ? rest : "";
        }
        if (frameId == -2) {
            // A new window ("_blank", resolved here or by the document): posted, the program's
            // handler makes it; at once, OpenLinkURL does. "Ignore Target" keeps the link in
            // its own window.
            if (IgnoresTargets())
                frameId = -1;
            else if (post)
                into = nullptr;
        } else if (!name.empty()) {
            // A posted link does not create the window here: an unknown name gives null, and the
            // name travels on with the message.
            into = FindTargetWindow(window, name.c_str(), &frameId, !post);
        }
    } else if (newWindow) {
        if (post) {
            // If no window can be made in the other case, the link loads in the window it came
            // from.
            into = nullptr;
        } else if (Window* made = OpenNewWindow()) {
            into = made;
            frameId = -1;
        }
    }

    const Url referrer = document ? document->GetURL() : Url();
    if (into) {
        if (!post) {
            into->OpenLinkURL(url, referrer, frameId, keepOrder);
            return;
        }
        DocumentManager* manager = into->GetDocManager(frameId);
        if (!manager)
            return;
        // The pending URL is set before the message is queued, so the manager knows it before the
        // message is handled.
        manager->SetPendingURL(url, false);
        // The frame id is widened as a signed number first, so that -1 for the top level survives
        // the trip through the unsigned parameter.
        PostMessage(into->GetMessageHandler(), MSG_OPEN_URL_IN_FRAME, IdOf(url),
                    static_cast<quintptr>(static_cast<qintptr>(manager->GetFrameId())));
        return;
    }
    if (!post)
        return;
    MessageHandler* global = MessageHandler::Global();
    if (!global)
        return;
    // The link object is created only once a handler is known to exist, because it travels as a
    // raw pointer that nothing here keeps or frees.
    PostMessage(global, MSG_OPEN_URL_IN_NEW_WINDOW, 0,
                Par(new NewWindowLink(url, referrer, name.empty() ? nullptr : name.c_str(), keepOrder)));
}

void WindowList::SetStatusText(const char* text, bool flag)
{
    m_statusFlag = flag;
    std::string value = text ? text : "";
    // Cuts the text to one byte less than the room, so a terminating zero still fits.
    if (value.size() >= kStatusTextRoom)
        value.resize(kStatusTextRoom - 1);
    if (value != m_statusText)
        m_statusText = value;
}

void WindowList::ClearStatusText()
{
    m_statusText.clear();
    m_statusFlag = false;
    if (m_active) {
        // The text must be copied, since GetStatusText points into the string that the next call
        // replaces. The window gets its own text back, and the last clear leaves the list's text
        // empty whatever those calls stored.
        const std::string own = m_active->GetStatusText() ? m_active->GetStatusText() : "";
        m_active->SetStatusText(nullptr);
        m_active->SetStatusText(own.empty() ? nullptr : own.c_str());
        m_statusText.clear();
    }
}

void WindowList::RepaintVisitedLinks(const Url& url)
{
    for (Window* window = FirstWindow(); window; window = NextWindow(window))
        if (Document* document = window->GetCurrentDoc())
            document->RepaintVisitedLinks(url);
}

void WindowList::ApplyPreferences(bool showScrollbars, bool showWindowToolbars, int zoom)
{
    for (Window* window = FirstWindow(); window; window = NextWindow(window))
        window->ApplyPreferences(showScrollbars, showWindowToolbars, zoom);
}

void WindowList::SetImageMode(int mode)
{
    for (Window* window = FirstWindow(); window; window = NextWindow(window))
        window->SetImageMode(mode);
}

int WindowList::SaveSession(const char* path)
{
    Prefs* prefs = CurrentPrefs();
    std::string target = path ? path : "";
    if (target.empty() && prefs && prefs->GetWindowsStorageFile())
        target = prefs->GetWindowsStorageFile();
    m_saveError.clear();
    if (target.empty()) {
        m_saveError = "no file named";
        return 0;
    }
    // Checked before the file is opened, so a run that may not save leaves an existing file
    // untouched.
    if (!SavePolicy::SavingAllowed()) {
        m_saveError = "this run saves nothing";
        return 0;
    }
    const auto failed = [this](int error) {
        m_saveError = error ? std::strerror(error) : "write error";
        return 0;
    };
    ReplacingFile file(target);
    if (!file.Open("wb", false))
        return failed(file.GetError());
    std::FILE* stream = file.Stream();
    // The count precedes the records in the file, so it is worked out first; the writing loop has
    // to apply the same filter and limit, or the two would disagree.
    int count = 0;
    for (Window* window = FirstWindow(); window; window = NextWindow(window))
        if (window->GetKind() != kWindowKindExcluded && count < kMaxSavedWindows)
            ++count;
    WriteUInt16BE(kFileVersion, stream);
    WriteUInt16BE(static_cast<uint16_t>(count), stream);
    int written = 0;
    bool ok = true;
    for (Window* window = FirstWindow(); window && written < count; window = NextWindow(window)) {
        if (window->GetKind() == kWindowKindExcluded)
            continue;
        // WriteState stands before ok, so later records are still written after a failure, and one
        // failure is enough to abandon the file.
        ok = window->WriteState(stream) && ok;
        ++written;
    }
    // All bits set stands for no active window.
    WriteUInt32BE(m_active ? static_cast<uint32_t>(m_active->GetId()) : 0xFFFFFFFFu, stream);
    if (!ok) {
        file.Abandon();
        return failed(0);
    }
    if (!file.Commit())
        return failed(file.GetError());
    // The preferences are written with the windows; a failed write is reported once, and
    // its changes are given up so that no later commit tries again.
    if (prefs && !prefs->Commit()) {
        prefs->Store().DropChanges();
        m_saveError = "cannot write the preferences";
        // The windows file has already been replaced at this point; the 0 reports only the
        // preferences.
        return 0;
    }
    return 1;
}

void WindowList::ReadSession(const char* path, bool restore)
{
    std::string source = path ? path : "";
    if (source.empty()) {
        const Prefs* prefs = CurrentPrefs();
        if (prefs && prefs->GetWindowsStorageFile())
            source = prefs->GetWindowsStorageFile();
    }
    if (source.empty())
        return;
    std::FILE* stream = std::fopen(source.c_str(), "rb");
    if (!stream)
        return;
    const int version = ReadUInt16BE(stream);
    const int count = ReadUInt16BE(stream);
    // A file too short for both header numbers has hit its end by now and is ignored, as is a
    // version outside the supported range.
    if (!std::feof(stream) && version >= kOldestFileVersion && version <= kFileVersion) {
        for (int i = 0; i < std::min(count, kMaxSavedWindows); ++i) {
            // No window for a record the file does not hold.
            const int next = std::fgetc(stream);
            if (next == EOF)
                break;
            std::ungetc(next, stream);
            Window* window = OpenNewWindow();
            if (!window)
                break;
            int savedId = 0;
            // After an incomplete record the window stays open with what it read, but the loop
            // stops, because the next record's start is unknown. A saved id of 5 is taken if free;
            // a window already numbered 1 that reads 1 finds itself and keeps it.
            const bool complete = window->ReadState(stream, version, restore, &savedId);
            // A saved id is taken only when no open window has it already.
            if (savedId > 0 && !FindWindowById(savedId))
                window->SetId(savedId);
            if (!complete)
                break;
        }
    }
    std::fclose(stream);
}

// tools/tirel-window/main.cpp
// Drives one core window headless on the real message loop, registry and sockets, and prints what it shows.
#include "tools/tirel-window/FormCommands.h"
#include "windows/forms/WidgetFormObjectFactory.h"
#include "doc/tree/FormObjectFactory.h"
#include "SelectionCommands.h"
#include "StyleCommand.h"
#include "ToolHistory.h"
#include "comm/http/ConnectionQueue.h"
#include "comm/sockets/CommEvent.h"
#include "comm/sockets/CommNetworkHooks.h"
#include "comm/sockets/SocketComm.h"
#include "core/dialogs/DialogDisplay.h"
#include "core/dialogs/MessageBoxService.h"
#include "core/memory/MemoryManager.h"
#include "core/messages/MessageHandler.h"
#include "core/messages/MessageNumbers.h"
#include "core/prefs/CoreSettings.h"
#include "core/prefs/Prefs.h"
#include "core/prefs/PrefsCoreSettings.h"
#include "core/prefs/PrefsFile.h"
#include "core/viewers/ViewerList.h"
#include "core/prefs/PrefsServices.h"
#include "doc/document/LogicalDocument.h"
#include "doc/style/FontAttributesFactory.h"
#include "doc/style/QtSystemFontList.h"
#include "doc/style/StartupStyles.h"
#include "doc/style/Style.h"
#include "doc/style/StyleManager.h"
#include "doc/style/StylePrefsServices.h"
#include "layout/devices/FontAttributesMaker.h"
#include "core/dialogs/MessageBoxHost.h"
#include "dom/environment/DomEnvironment.h"
#include "dom/environment/ScriptContextRecord.h"
#include "dom/host/DomScriptHost.h"
#include "dom/scheduler/EventTable.h"
#include "dom/scheduler/ScriptEventTask.h"
#include "lang/ecmascript/ES_EngineAPI.h"
#include "doc/dumps/TreeDump.h"
#include "doc/text/DumpText.h"
#include "layout/properties/LayoutRecordMaker.h"
#include "layout/images/ImageRep.h"
#include "layout/images/UrlImage.h"
#include "layout/images/UrlImageCache.h"
#include "layout/images/decoders/ImageFormats.h"
#include "layout/devices/OutputDevice.h"
#include "url/names/UrlParts.h"
#include "url/registry/UrlRecord.h"
#include "url/registry/UrlRegistry.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/devices/DeviceView.h"
#include "windows/documents/Document.h"
#include "windows/documents/ElementEventWatch.h"
#include "windows/documents/FramesDocument.h"
#include "windows/documents/HtmlDocument.h"
#include "windows/documents/ImageCacheHooks.h"
#include "windows/documents/InlineUrl.h"
#include "windows/documents/LinkFocusKeys.h"
#include "windows/frames/FrameElement.h"
#include "windows/manager/DocHistoryEntry.h"
#include "windows/manager/DocumentManager.h"
#include "windows/seams/DocumentWindowFactory.h"
#include "windows/seams/ScriptEnvironmentFactory.h"
#include "windows/window/Window.h"
#include "windows/window/WindowGui.h"
#include "windows/window/WindowList.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "core/messages/MessageEvent.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "comm/sockets/SslConnectionFactory.h"
#include "ssl/crypto/RandomPool.h"
#include "ssl/crypto/SecurityPreferences.h"
#include "ssl/seams/CertificateQuestionBox.h"
#include "ssl/seams/SslConnectionMaker.h"
#include "ssl/seams/SslServerSecurity.h"
#include "ssl/store/CertificateImport.h"
#include "ssl/store/SecurityManager.h"
#include "ssl/store/SuiteSelection.h"
#include "ssl/suites/SSLGlobals.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

// Reads the options, checks the whole command line, sets up the program's services as local
// objects of main, and then runs the commands in order against a current window. ToolWindows makes
// the windows and gives each a PrintingGui; message boxes, script errors and element events reach
// other installed printers, so output comes both from commands and from callbacks. Opening or
// moving only starts work, which goes on while a command such as wait, pause or eval runs the Qt
// loop. This pointer lets the box printer find the active window and is null outside the list's
// life.
WindowList* g_windows = nullptr;

// Flushing after each line lets a reader on a pipe follow the run as it happens, and keeps the
// lines already printed if the process ends abruptly.
void Print(const std::string& text)
{
    std::fputs((text + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// The number in front is the window's id; 0 stands for no window, so callers may pass null, as the
// box printer does before windows exist.
void Line(const Window* window, const std::string& text)
{
    Print(std::to_string(window ? window->GetId() : 0) + " " + text);
}

// The text is reduced to Latin-1 first, so characters beyond it are replaced and can't be told
// apart in the output.
std::string Quoted(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    std::string out;
    AppendQuoted(out, bytes.constData(), static_cast<size_t>(bytes.size()));
    return out;
}

// A null text is printed like an empty one, which spares callers such as the window name and
// history title a test.
std::string Quoted(const char* text)
{
    std::string out;
    AppendQuoted(out, text ? text : "", text ? std::strlen(text) : 0);
    return out;
}

// An empty address is printed as "-", so that the line keeps its number of words and can be split
// at spaces.
std::string Address(const Url& url)
{
    return url.IsEmpty() ? std::string("-") : std::string(url.GetNameWithAnchor(URL_NAME_MASKED));
}

// An element as "TAG" or "TAG#ID".
std::string Label(const HtmlElement* element)
{
    // The word none is what at, hover and key print when there is no element; callers pass null
    // for that on purpose.
    if (!element)
        return "none";
    const char* name = GetTagName(element->Type());
    std::string label = name ? name : "?";
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : label)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (const char* id = element->GetId(); id && *id)
        label += std::string("#") + id;
    return label;
}

// "X,Y" (or "WxH" with separator x) into two numbers.
bool ParsePair(const char* text, char separator, int* a, int* b)
{
    // For "12,-5" the first strtol stops at the comma, rest then points at "-5", and the second
    // must end exactly at the end of the text. So "12", "12,", and "12,5x" are refused. The
    // outputs are written only on success, which lets callers preset them.
    char* end = nullptr;
    errno = 0;
    const long first = std::strtol(text, &end, 10);
    if (end == text || *end != separator || errno)
        return false;
    const char* rest = end + 1;
    const long second = std::strtol(rest, &end, 10);
    // errno catches numbers too big for long; it was cleared once before the first strtol, and any
    // error there has already returned. The range of a million each way makes the casts to int
    // exact and leaves room for adding a scroll offset.
    if (end == rest || *end || errno || first < -1000000 || first > 1000000 || second < -1000000 || second > 1000000)
        return false;
    *a = static_cast<int>(first);
    *b = static_cast<int>(second);
    return true;
}

// The result is main's exit status for a wrong command line, so callers simply return Usage(...).
// A run that started but failed ends with 1 instead.
int Usage(const char* message)
{
    if (message)
        std::fprintf(stderr, "tirel-window: %s\n", message);
    std::fputs("usage: tirel-window [--home DIR] [--global FILE] [--fixed FILE] [--set 'Section|Key=Value']...\n"
               "                    [--size WxH] [--answer yes|no|cancel] [--prompt TEXT] [--timeout SECONDS]\n"
               "                    [--suites ID,...] [--authority PEM[:warn][:deny]]...\n"
               "                    COMMAND...\n"
               "                    [--restore FILE] COMMAND...\n"
               "commands: open TEXT, link URL [TARGET], back, forward, go N, reload, stop, wait, history,\n"
               "          new, window N, close, clone, zoom N, windows, tree, save [FILE], frames, png FILE,\n"
               "          flink N URL [TARGET], focus next|prev, preview on|off, pause MS,\n"
               "          click X,Y, hover X,Y, status, key Tab|shift+Tab|Return, scroll [X,Y], size WxH,\n"
               "          at X,Y, refresh, inlines [FRAME], imagecache, frame N, eval EXPR, until EXPR,\n"
               "          fire TYPE ID [X Y], fire-key keydown|keypress|keyup CODE,\n"
               "          controls, type N TEXT, check N, select N I[,J...], press N [X,Y], enter N,\n"
               "          formfocus next|prev|radio|leave (N: a control's number, F.N in frame F),\n"
               "          select-text X0,Y0 X1,Y1, selectall, selection, clipboard, find TEXT [up] [case] [words],\n"
               "          style ID PROPERTY [VALUE] (top, left, color, width, height, z-index, background,\n"
               "          visibility), ghistory (--home: the history file read first, written at the end)\n"
               "options: --stop-scripts (the script error box answers stop)\n",
               stderr);
    return 2;
}

// The document window of the tool: one line for each thing a user would see change.
class PrintingGui : public WindowGui {
public:
    // Filled in by ToolWindows right after the window list has made the window. A callback that
    // comes during the making finds null here, and its line carries the number 0.
    Window* window = nullptr;
    // The last text given to the status line.
    QString status;

    void LoadingStarted() override { Line(window, "loading"); }
    void LoadingFinished() override
    {
        Line(window,
             std::string("done back=") + (window && window->CanGoBack() ? "1" : "0") +
                 " forward=" + (window && window->CanGoForward() ? "1" : "0"));
    }
    void SetProgressMessage(const QString&) override {}
    // Kept but not printed; the status command shows the latest text, so pointer moves don't flood
    // the output.
    void SetHighlightedUrl(const QString& text) override { status = text; }
    void UpdateTitle(const QString& title) override { Line(window, "title " + Quoted(title)); }
    void UpdateHistoryItem(int, const QString&) override {}
    void SetSecurityLevel(int level, const char*) override { Line(window, "security " + std::to_string(level)); }
    void SetTransferredData(qint64) override {}
    // The window's image counts, printed as "W images LOADED:TOTAL" whenever they change.
    void SetImageCount(int total) override { m_total = total; }
    // The total alone prints nothing; a line comes with the pending count. With a total of 3 and 1
    // pending it prints "images 2:3", and a repeated report of the same pair is dropped. The
    // remembered counts start at -1, so the first report is printed even when it is 0:0.
    void SetImagesPending(int pending) override
    {
        const int loaded = m_total - pending;
        if (loaded == m_shownLoaded && m_total == m_shownTotal)
            return;
        m_shownLoaded = loaded;
        m_shownTotal = m_total;
        Line(window, "images " + std::to_string(loaded) + ":" + std::to_string(m_total));
    }
    // A page's prompt: "W prompt TEXT DEFAULT ANSWER", confirmed with --prompt's text (cut to
    // the buffer), else "W prompt TEXT DEFAULT cancel".
    int AskUserText(const char* message, char* buffer, int size) override
    {
        // The results are the box's codes as this method uses them: 1 confirms, 2 cancels. A
        // buffer that can't hold even the terminator is answered as a cancel, without a line.
        if (!buffer || size <= 0)
            return 2;
        // Ends the default text inside the buffer before it is read as a C string. It is copied
        // into given because the buffer is overwritten with the answer below.
        buffer[size - 1] = '\0';
        const std::string given = buffer;
        std::string line = "prompt " + Quoted(message) + " " + Quoted(given.c_str());
        if (!promptAnswer) {
            Line(window, line + " cancel");
            return 2;
        }
        // One byte is held back for the terminator: with a size of 8, a ten-letter answer is cut
        // to 7. The line then quotes the buffer and not the option, so it shows what the page
        // receives.
        const size_t length = std::min(promptAnswer->size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, promptAnswer->data(), length);
        buffer[length] = '\0';
        Line(window, line + " " + Quoted(buffer));
        return 1;
    }
    // The text every prompt is confirmed with (--prompt); none: prompts are cancelled.
    const std::string* promptAnswer = nullptr;
    void SelectUnknownDoc(const Url& url, int) override { Line(window, "ask " + Address(url)); }
    void AddTransfer(const Url&, const char*) override {}
    // Stands for the window as the parent of its boxes (never shown).
    QWidget* Widget() override
    {
        // Made at the first request only. The widget's address is what ties a box to its window:
        // Owns compares it with the box's parent, and a GUI never asked for a widget owns none.
        if (!m_widget)
            m_widget = std::make_unique<QWidget>();
        return m_widget.get();
    }
    bool Owns(const QWidget* widget) const { return widget && widget == m_widget.get(); }

private:
    std::unique_ptr<QWidget> m_widget;
    int m_total = 0;
    int m_shownLoaded = -1;
    int m_shownTotal = -1;
};

// Answers every box as --answer says (OK alone for a box with only OK) and prints it.
// https as the program has it: the SSL layer, the per-port states, and certificate questions
// as Yes/No boxes (answered as --answer says). Made before the registry and gone after it,
// so the server entries drop their SSL states through it.
struct SslSetup {
    // The members are complete before this body runs, so their addresses can be installed. The
    // globals come first because the rest of the layer is built on them, and the preferences are
    // set before anything that could consult them.
    explicit SslSetup(Prefs& prefs)
    {
        InitSSLGlobals();
        SecurityPreferences::Set(&prefs);
        ServerSecurity::Install(&security);
        SslConnectionFactory::Install(&maker);
        CertificateQuestion::Install(&question);
    }
    // The body runs while the three members still exist, so each is uninstalled before it is
    // destroyed. The random pool and the security manager are closed while the preferences are
    // still set, and the globals go last.
    ~SslSetup()
    {
        CertificateQuestion::Install(nullptr);
        SslConnectionFactory::Install(nullptr);
        RandomPool::CloseRandomPool();
        DestroySecurityManager();
        ServerSecurity::Install(nullptr);
        SecurityPreferences::Set(nullptr);
        DestroySSLGlobals();
    }
    SslServerSecurity security;
    SslConnectionMaker maker;
    CertificateQuestionBox question;
};

// Chooses a button without showing anything, so a box never stops the run. It is installed before
// the window list exists; that is why windowOf is filled in later and tested before use.
class AnsweringDisplay : public DialogDisplay {
public:
    explicit AnsweringDisplay(std::string answer) : m_answer(std::move(answer)) {}
    // Finds the window whose box it is (its parent widget); set once the windows exist.
    std::function<Window*(const QWidget*)> windowOf;

    int ShowMessageBox(const MessageBox& box) override
    {
        // A page's alert and confirm: "W alert TEXT", "W confirm TEXT ok|cancel".
        if (box.textId == 0 && box.caption == QLatin1String("JavaScript") && box.plainText) {
            Window* owner = windowOf ? windowOf(box.parent) : nullptr;
            // The buttons tell the two script boxes apart: OK alone is an alert, which has just
            // one outcome; otherwise it is a confirm.
            if (box.buttons == Ok) {
                Line(owner, "alert " + Quoted(box.body));
                return Ok;
            }
            // Only an answer of yes accepts a confirm. Both no and cancel press Cancel, as the box
            // has no No button.
            const bool ok = m_answer == "yes";
            Line(owner, "confirm " + Quoted(box.body) + (ok ? " ok" : " cancel"));
            return ok ? Ok : Cancel;
        }
        // The chosen answer is fitted to the buttons the box offers. With yes, a Yes/No box gives
        // Yes and an OK/Cancel box gives Ok; with cancel, a Yes/No box has no Cancel and gives No.
        // The word is set along with the button, so the printed line names what was really
        // pressed.
        int button = NoButton;
        const char* word = "cancel";
        if (box.buttons == Ok) {
            button = Ok;
            word = "ok";
        } else if (m_answer == "yes") {
            button = (box.buttons & Yes) ? Yes : Ok;
            word = (box.buttons & Yes) ? "yes" : "ok";
        } else if (m_answer == "no") {
            button = (box.buttons & No) ? No : Cancel;
            word = (box.buttons & No) ? "no" : "cancel";
        } else {
            button = (box.buttons & Cancel) ? Cancel : No;
            word = (box.buttons & Cancel) ? "cancel" : "no";
        }
        // These boxes are listed under the active window, not under their parent widget as the
        // script boxes are; before the list exists the number is 0.
        Line(g_windows ? g_windows->GetActiveWindow() : nullptr,
             "box " + std::to_string(box.textId) + " " + word + " " + Quoted(box.body));
        return button;
    }
    // A null name is what a dismissed file dialog gives, so no file is chosen whatever the answer
    // option says.
    QString AskSaveFileName(QWidget*, const QString&) override { return QString(); }

private:
    std::string m_answer;
};

// Counts the posted messages delivered to any handler.
class MessageCounter : public QObject {
public:
    // Returning false lets every event go on to its receiver; the filter only counts. WaitIdle
    // installs it on the application object, where Qt shows it the events of all objects in the
    // main thread.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == MessageEvent::kType)
            ++count;
        return false;
    }
    long count = 0;
};

// Whether the window is done: not loading, idle, and its shown document's tree parsed (or
// written text parsed as far as it goes).
bool DocumentIsDone(Document* shown)
{
    // No document, or one of another kind, counts as done. Without this an empty window or an
    // empty frame would hold up wait until the deadline.
    if (!shown || shown->GetKind() != kFramesDocument)
        return true;
    // The cast is right because the kind was tested just above. Loading inlines are asked about
    // only when the document has no frame tree; for a frameset the loop below asks each frame's
    // document instead, to whatever depth they are nested.
    auto* frames = static_cast<FramesDocument*>(shown);
    // A page written by a script is as done as it gets until a document.close.
    if (!frames->IsParsed() && !frames->IsWaitingForClose())
        return false;
    // Its images, sheets and scripts have come too.
    if (!frames->GetFrameTree() && frames->IsLoadingInlines())
        return false;
    // A frameset is done when the pages of its frames are.
    for (int i = 0, n = frames->GetFrameCount(); i < n; ++i)
        if (!DocumentIsDone(frames->GetFrameDoc(i)))
            return false;
    return true;
}

bool WindowIsDone(Window& window)
{
    // The window's own state comes first: while it is loading, the document it still shows may be
    // the previous page, which would look done.
    if (window.IsLoading() || window.GetState() != Window::kIdle)
        return false;
    return DocumentIsDone(window.GetCurrentDoc());
}

// Runs the loop until every window has nothing left to do, or the deadline passes: each one
// done, and no message delivered anywhere over three checks in a row (a message handled in
// one check may post another, such as a box to show or a link's new window).
bool WaitIdle(WindowList& windows, const QElapsedTimer& clock, qint64 deadlineMs)
{
    MessageCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    bool idle = false;
    int quietChecks = 0;
    // No count equals -1, so the first check can't be quiet; it only records the count. Quiet
    // checks two, three and four then make the needed three, so even an idle program spends about
    // four ticks of 5 ms here.
    long seen = -1;
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, [&] {
        // The count is compared with the one from the previous tick before it is stored again. If
        // a message came in between, the windows aren't examined at all and the row of quiet
        // checks starts over.
        bool still = counter.count == seen;
        for (Window* window = windows.FirstWindow(); window && still; window = windows.NextWindow(window))
            still = WindowIsDone(*window);
        seen = counter.count;
        quietChecks = still ? quietChecks + 1 : 0;
        // Idle is tested before the deadline, so a program that becomes quiet on the last tick is
        // still reported as idle. The deadline is measured on main's clock, which runs from before
        // the first command.
        if (quietChecks >= 3) {
            idle = true;
            loop.quit();
        } else if (clock.elapsed() > deadlineMs) {
            loop.quit();
        }
    });
    // The local loop delivers sockets, timers and messages as usual, so pages load while this
    // function waits; it returns only after the timer's function has called quit.
    check.start();
    loop.exec();
    QCoreApplication::instance()->removeEventFilter(&counter);
    return idle;
}

void PrintHistory(Window& window)
{
    DocumentManager* manager = window.GetDocManager0();
    Line(&window,
         "history current=" + std::to_string(window.GetHistoryCurrent()) +
             " min=" + std::to_string(window.GetHistoryMinimum()) +
             " max=" + std::to_string(window.GetHistoryMaximum()) + " url=" + Address(manager->GetCurrentURL()));
    for (DocHistoryEntry* entry = manager->FirstEntry(); entry; entry = entry->Next()) {
        Document* document = entry->GetDocument();
        // An entry can be without a document, which is printed as doc=0 and kind=-1. The words own
        // and shared tell whether the entry owns its document, which shows when several entries
        // belong to the same one.
        std::string text = "entry " + std::to_string(entry->GetNumber()) +
            " doc=" + std::to_string(document ? document->GetSerial() : 0) +
            " kind=" + std::to_string(document ? document->GetKind() : -1) +
            (entry->OwnsDocument() ? " own " : " shared ") + Address(entry->GetUrl()) + " " + Quoted(entry->GetTitle());
        // The current entry is found by comparing pointers, so two entries with the same address
        // are still told apart.
        if (entry == manager->GetCurrentEntry())
            text += " current";
        Line(&window, text);
    }
}

// One frame a line, depth first, the framesets shown in frames included: its number, the
// frame it lies in, its kind, name, place and size in the window, borders and address.
void PrintFrame(Window& window, FrameElement* frame, int parent, const FrameElement* active)
{
    const char* kind = !frame->IsFrameset() ? "frame" : frame->IsRows() ? "rows" : "cols";
    // Four places in the fixed order top, left, bottom, right, each with its letter or a dash: a
    // frame with neighbours only above and to the right gives "t--r". The width stays the same, so
    // lines can be compared.
    std::string sides;
    sides += frame->HasTopNeighbour() ? 't' : '-';
    sides += frame->HasLeftNeighbour() ? 'l' : '-';
    sides += frame->HasBottomNeighbour() ? 'b' : '-';
    sides += frame->HasRightNeighbour() ? 'r' : '-';
    const Url& url = frame->GetDocManager()->GetCurrentURL();
    Line(&window,
         "frame " + std::to_string(frame->GetNumber()) + " in=" + std::to_string(parent) + " " + kind +
             " name=" + Quoted(frame->GetName() ? frame->GetName() : "") + " at=" + std::to_string(frame->GetAbsX()) +
             "," + std::to_string(frame->GetAbsY()) + " size=" + std::to_string(frame->GetWidth()) + "x" +
             std::to_string(frame->GetHeight()) + " border=" + std::to_string(frame->GetBorderWidth()) +
             (frame->HasFrameBorder() ? "" : "/off") + " sides=" + sides +
             " url=" + (url.IsEmpty() ? std::string("-") : Address(url)) + (frame == active ? " active" : ""));
    // Children in the same frameset come first, with this frame's number as their parent.
    for (FrameElement* child = frame->FirstChildFrame(); child; child = child->NextFrame())
        PrintFrame(window, child, frame->GetNumber(), active);
    // A frame may itself show a page with a frameset. Its root is printed under this frame's
    // number, so the in= numbers link the frames across documents.
    Document* shown = frame->GetCurrentDocument();
    if (shown && shown->GetKind() == kFramesDocument)
        if (FrameElement* nested = static_cast<FramesDocument*>(shown)->GetFrameTree())
            PrintFrame(window, nested, frame->GetNumber(), active);
}

void PrintFrames(Window& window)
{
    // The opening and closing lines are printed even when the page has no frames, so a reader can
    // wait for end. Roots and inline frames get -1 as parent, since no frame contains them in this
    // listing.
    Line(&window, "frames");
    Document* shown = window.GetCurrentDoc();
    if (shown && shown->GetKind() == kFramesDocument) {
        auto* frames = static_cast<FramesDocument*>(shown);
        if (FrameElement* root = frames->GetFrameTree())
            PrintFrame(window, root, -1, frames->GetActiveFrame());
        // A page's inline frames, each as a frame of its own.
        HtmlDocument* html = frames->GetHtmlDocument();
        for (FrameElement* frame = html && html->GetInlineFrames() ? html->GetInlineFrames()->FirstChildFrame()
                                                                   : nullptr;
             frame; frame = frame->NextFrame())
            PrintFrame(window, frame, -1, frames->GetActiveFrame());
    }
    Line(&window, "end");
}

// The window's view as a user sees it, frames included, written to a PNG file.
void SavePicture(Window& window, const char* path)
{
    // grab paints the widget into a picture without its being on a screen. A missing device or
    // view becomes a null picture, so every failure ends in the same "png failed" line; the run
    // goes on and its exit status isn't changed.
    OutputDevice* device = window.GetOutputDevice();
    QAbstractScrollArea* view = device ? device->GetViewWidget() : nullptr;
    const QPixmap picture = view ? view->grab() : QPixmap();
    const bool saved = !picture.isNull() && picture.save(QString::fromLocal8Bit(path), "PNG");
    Line(&window,
         saved ? "png " + std::to_string(picture.width()) + "x" + std::to_string(picture.height())
               : std::string("png failed"));
}

// The inline addresses of the shown page (or of frame FRAME's), in the order they were asked
// for: kind, state, address and the elements that use it, then the count.
void PrintInlines(Window& window, const char* frameText)
{
    Document* shown = window.GetCurrentDoc();
    if (frameText && shown) {
        // A given number is looked up as it is, 0 included; only leaving the argument out means
        // the top page.
        const long long number = std::strtoll(frameText, nullptr, 10);
        // The range is tested before narrowing, because a number beyond int could otherwise wrap
        // to that of a real frame.
        shown = number >= INT_MIN && number <= INT_MAX ? shown->FindFrameDocument(static_cast<int>(number)) : nullptr;
        if (!shown) {
            Line(&window, std::string("no frame ") + frameText);
            return;
        }
    }
    int total = 0, done = 0;
    if (shown && shown->GetKind() == kFramesDocument) {
        const auto* frames = static_cast<FramesDocument*>(shown);
        for (ListElement* e = frames->GetInlines().First(); e; e = e->NextElement()) {
            const auto* in = static_cast<InlineUrl*>(e);
            ++total;
            done += in->IsDone() ? 1 : 0;
            Line(&window,
                 "inline " + std::to_string(in->GetKind()) + " " + in->StateName() + " " + Address(in->GetUrl()) +
                     " users=" + std::to_string(in->GetUsers().size()));
        }
    }
    // The totals come even for a window without a page, as 0 and 0, so the command has a last line
    // to wait for.
    Line(&window, "inlines " + std::to_string(total) + " done=" + std::to_string(done));
}

// The image cache's entries, least recently used first.
void PrintImageCache(Window* window, const UrlImageCache& cache)
{
    for (ListElement* e = cache.GetEntries().First(); e; e = e->NextElement()) {
        const auto* entry = static_cast<UrlImage*>(e);
        const ImageRep* rep = entry->GetImage().Rep();
        // A dash marks an image whose size isn't known yet, for example while its first bytes are
        // still to come. It keeps a later real size distinguishable from 0x0.
        const std::string size =
            rep->HasSize() ? std::to_string(rep->GetWidth()) + "x" + std::to_string(rep->GetHeight()) : "-";
        Line(window,
             "imagecache " + Address(entry->GetUrl()) + " users=" + std::to_string(entry->GetUsers()) +
                 " size=" + size + " decoded=" + (rep->IsDecoded() ? "1" : "0"));
    }
    Line(window, "imagecache " + std::to_string(cache.GetEntryCount()) + " entries");
}

// The shown document's parse tree, as tirel-parse tree prints it.
void PrintTree(Window& window)
{
    Line(&window, "tree");
    Document* shown = window.GetCurrentDoc();
    if (shown && shown->GetKind() == kFramesDocument) {
        LogicalDocument* tree = static_cast<FramesDocument*>(shown)->GetLogicalDocument();
        const std::string dump = tree ? DumpTree(tree->GetRoot()) : std::string();
        // Written by length to the same stream that Print uses, so the dump stays between its two
        // lines, and the flush of the end line pushes it out as well.
        std::fwrite(dump.data(), 1, dump.size(), stdout);
    }
    Line(&window, "end");
}

// The tool's document windows: headless, each with a printing GUI. A window is announced
// ("W opened") when it is made; while a windows file is read, only once its record was read
// (it may take its saved id), which is when the next one is asked for or the reading ends.
class ToolWindows : public DocumentWindowFactory {
public:
    ToolWindows(WindowList& list, int width, int height) : m_list(list), m_width(width), m_height(height) {}

    Window* NewDocumentWindow() override { return NewSizedDocumentWindow(0, 0); }
    // A page's open asks for a size; 0 for a side is --size's.
    Window* NewSizedDocumentWindow(int width, int height) override
    {
        // A request for another window is the sign that the record of the held one has been read,
        // so its id is final and can be printed now.
        AnnounceHeld();
        auto gui = std::make_unique<PrintingGui>();
        gui->promptAnswer = promptAnswer;
        // The GUI has to exist first, because the list gets its bare pointer. Ownership stays
        // here: m_guis holds the GUI until the factory is destroyed, also after its window has
        // been closed.
        Window* window = m_list.AddWindow(gui.get());
        gui->window = window;
        // Each side is decided alone: with the default 800x600, a request for 300 by 0 gives
        // 300x600.
        window->GetOutputDevice()->SetViewSize(width > 0 ? width : m_width, height > 0 ? height : m_height);
        m_guis.push_back(std::move(gui));
        // While holding, the line is only put off and not lost; the next request or the end of
        // holding prints it.
        if (m_holding)
            m_held = window;
        else
            Line(window, "opened");
        return window;
    }

    const std::string* promptAnswer = nullptr;

    PrintingGui* GuiOf(const Window* window) const
    {
        // The search goes by pointer and answers null for a window that this factory did not make,
        // so callers test the result.
        for (const auto& gui : m_guis)
            if (gui->window == window)
                return gui.get();
        return nullptr;
    }

    // The last window of a file has no next request to announce it, so switching the holding off
    // does that.
    void HoldAnnouncements(bool on)
    {
        if (!on)
            AnnounceHeld();
        m_holding = on;
    }

private:
    void AnnounceHeld()
    {
        if (m_held)
            Line(m_held, "opened");
        // Clearing the pointer makes the line appear once, since both the next request and the end
        // of holding come here.
        m_held = nullptr;
    }

    WindowList& m_list;
    int m_width;
    int m_height;
    bool m_holding = false;
    Window* m_held = nullptr;
    std::vector<std::unique_ptr<PrintingGui>> m_guis;
};

// Every script error a window's page reports, as its box would show it: "W error MESSAGE
// SOURCE"; with "JavaScript Errors" on, also the box's answer "W error-box stop|go".
class ScriptErrorPrinter : public MessageBoxHost {
public:
    ScriptErrorPrinter(const Prefs& prefs, bool stop, std::function<Window*(const QWidget*)> windowOf)
        : m_prefs(prefs),
          m_stop(stop),
          m_windowOf(std::move(windowOf))
    {
    }
    // Every box comes here; the preference decides whether it is shown.
    bool ScriptErrorsEnabled() override { return true; }
    // True stops the scripts and false lets them go on. With the preference off no box is
    // imagined, so the answer is false even when the stop option was given; the error line is
    // printed in both cases.
    bool RunScriptErrorDialog(QWidget* parent, const QString& message, const QString& source) override
    {
        Window* window = m_windowOf(parent);
        Line(window, "error " + Quoted(message) + " " + Quoted(source));
        if (!m_prefs.GetJavaScriptErrors())
            return false;
        Line(window, std::string("error-box ") + (m_stop ? "stop" : "go"));
        return m_stop;
    }
    QWidget* MainWindow() override { return nullptr; }

private:
    const Prefs& m_prefs;
    bool m_stop;
    std::function<Window*(const QWidget*)> m_windowOf;
};

// Every element event a page runs, and every link it hands to the window list.
class EventPrinter : public ElementEventWatch, public WindowListServices {
public:
    explicit EventPrinter(WindowList& list) : m_list(list) {}

    void ElementEventRuns(FramesDocument* document, int code, HtmlElement* element) override
    {
        Line(document->GetWindow(), "event " + std::to_string(code) + " " + Label(element));
    }
    // These calls pass unchanged to the real list. The printer stands in front of it as the
    // installed services, so a new service must be forwarded here too or the windows would lose
    // it.
    Window* OpenNewWindow() override { return m_list.OpenNewWindow(); }
    Window* OpenSizedWindow(int width, int height) override { return m_list.OpenSizedWindow(width, height); }
    Window* FindNamedWindow(const char* name, int* frameId) override { return m_list.FindNamedWindow(name, frameId); }
    void ActivateWindow(Window* window) override { m_list.ActivateWindow(window); }
    void SetStatusText(const char* text) override { m_list.SetStatusText(text); }
    void RepaintVisitedLinks(const Url& url) override { m_list.RepaintVisitedLinks(url); }
    Window* FindWindow(int id) override { return m_list.FindWindow(id); }
    void OpenURLInTarget(Window* window, Document* document, const Url& url, int frameId, const char* target,
                         bool newWindow, bool keepOrder, bool post) override
    {
        // Printed before the call, so the follow line precedes whatever the load or a newly opened
        // window prints. A null or empty target becomes a dash.
        Line(window, "follow " + Address(url) + " target=" + (target && *target ? target : "-"));
        m_list.OpenURLInTarget(window, document, url, frameId, target, newWindow, keepOrder, post);
    }

private:
    WindowList& m_list;
};

// A view point (pixels) in document units relative to the visible area.
void ViewToDocument(Window& window, int x, int y, int* dx, int* dy)
{
    // Without a device there is no scale to undo, so the pixels are passed on as they are.
    OutputDevice* device = window.GetOutputDevice();
    *dx = device ? device->Unscale(x) : x;
    *dy = device ? device->Unscale(y) : y;
}

// The pointer commands: the view's moves and clicks as it hands them to the device.
void PointerCommand(Window& window, const std::string& command, int x, int y)
{
    OutputDevice* device = window.GetOutputDevice();
    DeviceView* view = device ? device->GetView() : nullptr;
    Document* shown = window.GetCurrentDoc();
    int dx = 0, dy = 0;
    // Two kinds of coordinates are used. Looking up an element or link takes document units
    // relative to the visible area, while the device's mouse calls take pixels counted from the
    // start of the contents.
    ViewToDocument(window, x, y, &dx, &dy);
    const std::string point = std::to_string(x) + "," + std::to_string(y);
    // The at command returns before any mouse event is sent, so it can look at a point without
    // changing the hover state or running page scripts.
    if (command == "at") {
        Line(&window, "at " + point + " " + Label(shown ? shown->GetElementAt(dx, dy) : nullptr));
        return;
    }
    const char* target = nullptr;
    int frameId = -1;
    // The link is looked up and its line printed before the events are sent, because a click may
    // run handlers or start a load that changes the page.
    const Url link = shown ? shown->GetLinkAtPoint(dx, dy, &target, &frameId) : Url();
    if (command == "click")
        Line(&window, "click " + point + " link=" + Address(link));
    if (!view)
        return;
    // A point at x = 10 in a view scrolled by 100 is 110 for the device. This is the view's own
    // pixel offset, so it is not unscaled.
    const int cx = x + view->ContentsX();
    const int cy = y + view->ContentsY();
    // A click is preceded by a move, as with a real mouse, so the page sees the pointer arrive
    // before the press.
    device->MouseMove(cx, cy, false, false);
    if (command == "click") {
        // A press on a link reaches the device together with its release, at the release.
        device->MouseDown(cx, cy, false, false);
        device->MouseUp(cx, cy, false, false);
        return;
    }
    // Read after the move, since the move is what sets the hover element; asked earlier it would
    // give the one from the previous position.
    HtmlDocument* html = shown ? shown->GetHtmlDocument() : nullptr;
    Line(&window,
         "hover " + point + " link=" + Address(link) + " style=" + Label(html ? html->GetHoverElement() : nullptr));
}

// The keys as the view takes them: Tab and Shift+Tab move the link focus, Return follows it.
void KeyCommand(Window& window, const std::string& key)
{
    DocumentManager* manager = window.GetDocManager0();
    if (key == "Return") {
        // Return prints no line of its own; what it leads to shows in the follow line and in the
        // loading that comes after.
        LinkFocusKeys::FollowFocused(manager);
        return;
    }
    // Only Tab and shift+Tab are left at this point, as the command check admits just three keys,
    // so comparing with Tab gives the direction. When the focus can't move, the address isn't
    // asked for.
    if (!LinkFocusKeys::MoveFocus(manager, key == "Tab")) {
        Line(&window, "focus none");
        return;
    }
    // Element and address are read after the move and from the document that takes the keys, which
    // can be the page in a frame and not the top one.
    HtmlElement* focused = LinkFocusKeys::FocusedElement(manager);
    Document* document = LinkFocusKeys::KeyDocument(manager);
    const char* target = nullptr;
    const Url url = document ? document->GetFocusedLinkURL(&target) : Url();
    Line(&window, "focus " + Label(focused) + " " + Address(url));
}

// Runs the loop until done answers true or the deadline passes; whether it was done.
bool RunLoopUntil(const std::function<bool()>& done, const QElapsedTimer& clock, qint64 deadlineMs)
{
    // Work that has already ended needs no loop; entering one would let other messages run and
    // cost at least a tick.
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setInterval(2);
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done() || clock.elapsed() > deadlineMs)
            loop.quit();
    });
    check.start();
    loop.exec();
    // Asked once more instead of remembering why the loop ended, so work that finishes on the very
    // tick the deadline passes counts as done.
    return done();
}

// A number as a script's text shows it: the shortest digits that read back, plain up to 21
// digits, exponential beyond.
std::string NumberText(double d)
{
    if (std::isnan(d))
        return "NaN";
    if (std::isinf(d))
        return d < 0 ? "-Infinity" : "Infinity";
    // This also catches negative zero, which compares equal to 0 and is printed without a sign.
    if (d == 0)
        return "0";
    char buffer[64];
    // Tries one digit, then two, and stops at the first text that reads back as the same number:
    // 0.1 ends at once with "1e-01". Seventeen digits are enough for every double, so the loop
    // can't end without a usable text.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, d);
        if (std::strtod(buffer, nullptr) == d)
            break;
    }
    // buffer: [-]d.ddde[+-]xx
    std::string text = buffer;
    const bool negative = text[0] == '-';
    if (negative)
        text.erase(0, 1);
    // The point is taken out of the part before the e, leaving the bare digits: "1.25e+01" becomes
    // "125" with exponent 1.
    const size_t e = text.find('e');
    std::string digits = text.substr(0, e);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const int exponent = std::atoi(text.c_str() + e + 1);
    // k counts the digits, and n says how many of them stand before the decimal point; it is 0 or
    // negative for small fractions. For 12.5 the digits are 125, so k is 3 and n is 2.
    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1;
    std::string out;
    if (k <= n && n <= 21) {
        // A whole number is filled up with zeros: 1500 has the digits 15 and n = 4, so two zeros
        // follow.
        out = digits + std::string(static_cast<size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        // The point falls inside the digits: 125 with n = 2 gives "12.5".
        out = digits.substr(0, static_cast<size_t>(n)) + "." + digits.substr(static_cast<size_t>(n));
    } else if (-6 < n && n <= 0) {
        // Small fractions get leading zeros: 0.05 has the digit 5 and n = -1, which gives "0.05".
        // The limit lets 0.000001 through with n = -5, while 0.0000001 has n = -6 and goes to the
        // exponential form.
        out = "0." + std::string(static_cast<size_t>(-n), '0') + digits;
    } else {
        // The exponent printed is that of the first digit, so one is taken off again: 1e21 has n =
        // 22 and gives "1e+21", and 0.00000015 gives "1.5e-7". The point is left out when there is
        // only one digit.
        const int shown = n - 1;
        out = digits.substr(0, 1) + (k > 1 ? "." + digits.substr(1) : "") + "e" + (shown < 0 ? "-" : "+") +
            std::to_string(shown < 0 ? -shown : shown);
    }
    return negative ? "-" + out : out;
}

// The eval line's value: undefined, null, boolean, number, string or object CLASS.
std::string ValueText(const ES_HostValue& value)
{
    switch (value.tag) {
    case ES_HostValue::HV_NULL:
        return "null";
    case ES_HostValue::HV_BOOLEAN:
        return value.value.boolean ? "boolean true" : "boolean false";
    case ES_HostValue::HV_NUMBER:
        return "number " + NumberText(value.value.number);
    case ES_HostValue::HV_STRING:
        return "string " + Quoted(value.value.string);
    case ES_HostValue::HV_OBJECT: {
        // An object pointer or class name that is null still gives a full line, with Object as the
        // class.
        const char* name = value.value.object ? ES_GetClassName(value.value.object) : nullptr;
        return std::string("object ") + (name ? name : "Object");
    }
    // The undefined value comes here, and so does any other tag not named above.
    default:
        return "undefined";
    }
}

// The page scripts run in: the shown page, or the page of the frame chosen with "frame N".
FramesDocument* ScriptPage(Window& window, int frame)
{
    // The result is null for an empty window, an unknown frame number or a document of another
    // kind. Callers hand that null on, and it ends up as the word none in their lines.
    Document* top = window.GetCurrentDoc();
    Document* chosen = top && frame > 0 ? top->FindFrameDocument(frame) : top;
    return chosen && chosen->GetKind() == kFramesDocument ? static_cast<FramesDocument*>(chosen) : nullptr;
}

DomEnvironment* ScriptEnvironmentOf(FramesDocument* document)
{
    // An environment that exists but is switched off is treated like none at all, so eval answers
    // none and not an error.
    DomEnvironment* environment = document ? DomScriptHost::EnvironmentOf(document->GetScriptEnvironment()) : nullptr;
    return environment && environment->IsEnabled() ? environment : nullptr;
}

// Runs the text through the page's scheduler; the line's value, or "none".
std::string Evaluate(DomEnvironment* environment, const std::string& text, const QElapsedTimer& clock, qint64 deadline,
                     bool* timedOut)
{
    *timedOut = false;
    if (!environment)
        return "none";
    // The script doesn't run inside the call that starts it. The scheduler runs it from the
    // message loop, and the function given below fills in these two variables when the task ends.
    bool ended = false;
    std::string answer;
    const bool started =
        DomScriptHost::Evaluate(*environment, text.data(), text.size(), [&](ScriptTask& task, int result) {
            ended = true;
            ScriptContextRecord* record = task.Context();
            // An error prints the recorded text, or the plain word error when there is none. A
            // task with a value prints it, and one that finished without a value counts as
            // undefined, provided that the environment is still enabled. Other endings, such as a
            // cancelled task, give none.
            if (result == kTaskError)
                answer = "error " + Quoted(record && !record->errorText.empty() ? record->errorText.c_str() : "error");
            else if (result == kTaskValue)
                answer = ValueText(environment->ResultOf(record));
            else if (result == kTaskDone && record && environment->IsEnabled())
                answer = "undefined";
            else
                answer = "none";
        });
    if (!started) {
        // Two causes are told apart when nothing was started: scripts are switched off, or the
        // text could not be parsed. Only the second is reported as an error.
        if (!environment->IsEnabled())
            return "none";
        environment->ReportError("parse error");
        return "error " + Quoted("parse error");
    }
    // On a deadline the returned word is the same as for a page without scripts, so callers have
    // to look at timedOut first.
    if (!RunLoopUntil([&] { return ended; }, clock, deadline)) {
        *timedOut = true;
        return "none";
    }
    return answer;
}

// This list decides more than which commands exist: a word found here ends the optional arguments
// of the command before it. So "link URL new" opens a window and doesn't use new as the target,
// and a command left out of the list would be swallowed as an argument.
bool IsCommandWord(const std::string& word)
{
    for (const char* command :
         {"open",    "link",    "back",       "forward", "go",      "reload", "stop", "wait",    "history", "new",
          "window",  "close",   "clone",      "zoom",    "windows", "tree",   "save", "frames",  "png",     "flink",
          "focus",   "preview", "pause",      "click",   "hover",   "status", "key",  "scroll",  "size",    "at",
          "refresh", "inlines", "imagecache", "frame",   "eval",    "until",  "fire", "fire-key"})
        if (word == command)
            return true;
    // Selection, find, style and global history.
    for (const char* command : {"select-text", "selectall", "selection", "clipboard", "find", "ghistory", "style"})
        if (word == command)
            return true;
    return FormCommands::IsFormCommand(word);
}

// Whole numbers with a sign are accepted, and so are those too big for long long, where strtoll
// gives the nearest limit. That is why callers clamp or test the range before casting to int.
bool IsNumber(const char* text)
{
    char* end = nullptr;
    errno = 0;
    std::strtoll(text, &end, 10);
    return end != text && !*end;
}

// "Section|Key=Value".
bool SplitSetting(const std::string& text, std::string* section, std::string* key, std::string* value)
{
    const size_t bar = text.find('|');
    // The search starts at the bar, so an equals sign in the section does no harm, and it stops at
    // the first one, so the value may hold more: "A|b=c=d" gives the key b and the value "c=d". An
    // empty section or key is refused; an empty value is allowed.
    const size_t equals = text.find('=', bar == std::string::npos ? 0 : bar);
    if (bar == std::string::npos || bar == 0 || equals == std::string::npos || equals == bar + 1)
        return false;
    *section = text.substr(0, bar);
    *key = text.substr(bar + 1, equals - bar - 1);
    *value = text.substr(equals + 1);
    return true;
}

void ReapChildren(int)
{
    // The handler can interrupt code that is about to read errno, so the value is put back
    // afterwards. The loop is needed because one signal may stand for several ended children, and
    // WNOHANG keeps it from waiting for those still running.
    const int saved = errno;
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {}
    errno = saved;
}

}  // namespace

// Works in four stages: options, a check of all commands, the building of the services, and the
// command loop with its shutdown. The exit status is 0 for a full run, 1 when a command timed out
// or failed, and 2 for a wrong command line. Locals are destroyed in reverse order, so where a
// service is declared also decides how long it outlives the others.
int main(int argc, char** argv)
{
    std::string home;
    std::string globalFile = "/etc/tirelrc";
    std::string fixedFile = "/etc/tirelrc.fixed";
    std::vector<std::string> settings;
    int width = 800;
    int height = 600;
    std::string answer = "cancel";
    long timeoutSeconds = 30;
    std::string restoreFile;
    bool stopScripts = false;
    bool hasPromptAnswer = false;
    std::string promptAnswer;
    std::string suites;
    std::vector<std::string> authorities;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0)
            break;
        // The one option without a value is handled before the next word is taken, as it would
        // otherwise swallow the option or command behind it.
        if (arg == "--stop-scripts") {
            stopScripts = true;
            continue;
        }
        if (i + 1 >= argc)
            return Usage(("missing value of " + arg).c_str());
        // Taken whatever it looks like, so a value may itself begin with two dashes.
        const std::string value = argv[++i];
        if (arg == "--home") {
            home = value;
        } else if (arg == "--global") {
            globalFile = value;
        } else if (arg == "--fixed") {
            fixedFile = value;
        } else if (arg == "--set") {
            settings.push_back(value);
        } else if (arg == "--size") {
            char* end = nullptr;
            const long w = std::strtol(value.c_str(), &end, 10);
            if (end == value.c_str() || *end != 'x')
                return Usage("--size wants WxH");
            const char* rest = end + 1;
            const long h = std::strtol(rest, &end, 10);
            // The range also catches overflow, since strtol then gives the largest long. Zero and
            // negative sides are refused because the views are made with this size.
            if (end == rest || *end || w <= 0 || h <= 0 || w > 100000 || h > 100000)
                return Usage("--size wants WxH");
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        } else if (arg == "--answer") {
            if (value != "yes" && value != "no" && value != "cancel")
                return Usage("--answer wants yes, no or cancel");
            answer = value;
        } else if (arg == "--restore") {
            restoreFile = value;
        } else if (arg == "--suites") {
            suites = value;
        } else if (arg == "--authority") {
            authorities.push_back(value);
        } else if (arg == "--prompt") {
            hasPromptAnswer = true;
            promptAnswer = value;
        } else if (arg == "--timeout") {
            char* end = nullptr;
            timeoutSeconds = std::strtol(value.c_str(), &end, 10);
            if (end == value.c_str() || *end || timeoutSeconds <= 0 || timeoutSeconds > 86400)
                return Usage("--timeout wants a number of seconds");
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }
    // The commands are checked before anything runs.
    const int firstCommand = i;
    // After each round k stands on the last word its command uses, and the loop steps to the next
    // command. The run loop further down has to take the same words, and it relies on this check
    // when it reads argv[++k] without testing the end. A mistake late in the line is thus found
    // before the first command has any effect.
    for (int k = firstCommand; k < argc; ++k) {
        const std::string command = argv[k];
        if (command == "open" || command == "link" || command == "go" || command == "window" || command == "zoom" ||
            command == "png" || command == "focus" || command == "pause") {
            if (k + 1 >= argc)
                return Usage(("missing argument of " + command).c_str());
            if ((command == "go" || command == "window" || command == "zoom" || command == "pause") &&
                !IsNumber(argv[k + 1]))
                return Usage((command + " wants a number").c_str());
            if (command == "focus" && std::strcmp(argv[k + 1], "next") != 0 && std::strcmp(argv[k + 1], "prev") != 0)
                return Usage("focus wants next or prev");
            ++k;
            // A link's target is the next word when that is no command.
            if (command == "link" && k + 1 < argc && !IsCommandWord(argv[k + 1]))
                ++k;
        } else if (command == "flink") {
            if (k + 2 >= argc)
                return Usage("missing argument of flink");
            if (!IsNumber(argv[k + 1]))
                return Usage("flink wants a frame number");
            k += 2;
            // The target is optional, and only the list of command words tells it from the next
            // command.
            if (k + 1 < argc && !IsCommandWord(argv[k + 1]))
                ++k;
        } else if (command == "save") {
            if (k + 1 < argc && !IsCommandWord(argv[k + 1]))
                ++k;
        } else if (command == "preview") {
            if (k + 1 >= argc || (std::strcmp(argv[k + 1], "on") != 0 && std::strcmp(argv[k + 1], "off") != 0))
                return Usage("preview wants on or off");
            ++k;
        } else if (command == "click" || command == "hover" || command == "at" || command == "size") {
            // The numbers are parsed here only to check them and are dropped; the run loop parses
            // the same word again and can ignore the result.
            int a = 0, b = 0;
            const char separator = command == "size" ? 'x' : ',';
            if (k + 1 >= argc || !ParsePair(argv[k + 1], separator, &a, &b) ||
                (command == "size" && (a <= 0 || b <= 0)))
                return Usage((command + (command == "size" ? " wants WxH" : " wants X,Y")).c_str());
            ++k;
        } else if (command == "select-text") {
            int a = 0, b = 0;
            if (k + 2 >= argc || !ParsePair(argv[k + 1], ',', &a, &b) || !ParsePair(argv[k + 2], ',', &a, &b))
                return Usage("select-text wants X0,Y0 X1,Y1");
            k += 2;
        } else if (command == "style") {
            if (k + 2 >= argc || !StyleCommand::IsProperty(argv[k + 2]))
                return Usage("style wants ID and top, left, color, width, height, z-index, background or visibility");
            k += 2;
            if (k + 1 < argc && !IsCommandWord(argv[k + 1]))
                ++k;
        } else if (command == "find") {
            if (k + 1 >= argc)
                return Usage("missing argument of find");
            ++k;
            // The three flags may come in any order and be repeated. The searched text itself is
            // taken before this, so "find up" looks for the word up.
            while (k + 1 < argc &&
                   (std::strcmp(argv[k + 1], "up") == 0 || std::strcmp(argv[k + 1], "case") == 0 ||
                    std::strcmp(argv[k + 1], "words") == 0))
                ++k;
        } else if (command == "inlines") {
            // A word that is no command must be the frame number, so a mistyped command after
            // inlines is reported here and not passed over.
            if (k + 1 < argc && !IsCommandWord(argv[k + 1])) {
                if (!IsNumber(argv[k + 1]))
                    return Usage("inlines wants a frame number");
                ++k;
            }
        } else if (command == "scroll") {
            int a = 0, b = 0;
            if (k + 1 < argc && !IsCommandWord(argv[k + 1])) {
                if (!ParsePair(argv[k + 1], ',', &a, &b))
                    return Usage("scroll wants X,Y");
                ++k;
            }
        } else if (command == "key") {
            if (k + 1 >= argc ||
                (std::strcmp(argv[k + 1], "Tab") != 0 && std::strcmp(argv[k + 1], "shift+Tab") != 0 &&
                 std::strcmp(argv[k + 1], "Return") != 0))
                return Usage("key wants Tab, shift+Tab or Return");
            ++k;
        } else if (command == "eval" || command == "until" || command == "frame") {
            if (k + 1 >= argc)
                return Usage(("missing argument of " + command).c_str());
            if (command == "frame" && (!IsNumber(argv[k + 1]) || std::strtoll(argv[k + 1], nullptr, 10) < 0))
                return Usage("frame wants a frame number");
            ++k;
        } else if (command == "fire") {
            if (k + 2 >= argc)
                return Usage("missing argument of fire");
            // A negative kind means an unknown event type. Refusing it here lets the run loop use
            // the kind without another test.
            if (EventKindOfType(argv[k + 1]) < 0)
                return Usage((std::string("unknown event type ") + argv[k + 1]).c_str());
            k += 2;
            // A number after the id is the start of a point, and then the second one is required;
            // with no number both stay 0.
            if (k + 1 < argc && IsNumber(argv[k + 1])) {
                if (k + 2 >= argc || !IsNumber(argv[k + 2]))
                    return Usage("fire wants X and Y");
                k += 2;
            }
        } else if (command == "fire-key") {
            if (k + 2 >= argc)
                return Usage("missing argument of fire-key");
            const std::string type = argv[k + 1];
            if (type != "keydown" && type != "keypress" && type != "keyup")
                return Usage("fire-key wants keydown, keypress or keyup");
            if (!IsNumber(argv[k + 2]))
                return Usage("fire-key wants a key code");
            k += 2;
        } else if (FormCommands::IsFormCommand(command)) {
            // The form commands say themselves how many words they need and may take. With least 1
            // and most 2, one word is required and the next is used only if it is no command.
            int least = 0, most = 0;
            FormCommands::ArgumentCount(command, &least, &most);
            if (k + least >= argc)
                return Usage(("missing argument of " + command).c_str());
            k += least;
            if (most > least && k + 1 < argc && !IsCommandWord(argv[k + 1]))
                ++k;
        } else if (!IsCommandWord(command)) {
            return Usage(("unknown command " + command).c_str());
        }
    }
    if (firstCommand >= argc)
        return Usage("no command");

    // A write to a socket that the other side has closed would otherwise end the process; ignored,
    // the signal becomes an ordinary error of the write.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGCHLD, ReapChildren);
    // The windows' devices make view widgets that are never put on a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is read from the environment when this object is made, so the variable has to
    // be set before it. Widgets, fonts and the clipboard need the object in turn, so it precedes
    // all the services.
    QApplication app(argc, argv);
    // Set before QDir::homePath is called, as that looks at HOME. The preferences, and later the
    // history file, then lie under the given folder.
    if (!home.empty())
        ::setenv("HOME", home.c_str(), 1);
    const std::string userFile = QFile::encodeName(QDir::homePath()).toStdString() + "/.tirel/tirel.ini";
    Prefs prefs(userFile.c_str(), globalFile.c_str(), fixedFile.c_str());
    prefs.ReadAll();
    bool changed = false;
    for (const std::string& setting : settings) {
        std::string section, key, value;
        if (!SplitSetting(setting, &section, &key, &value)) {
            // Settings written in earlier rounds are dropped on this way out too, as they are at
            // the normal end.
            prefs.Store().DropChanges();
            return Usage(("--set wants 'Section|Key=Value', not '" + setting + "'").c_str());
        }
        // A refused setting is only reported, and the run goes on with the value that was there.
        if (prefs.Store().WriteString(section.c_str(), key.c_str(), value.c_str()))
            changed = true;
        else
            std::printf("refused %s|%s\n", section.c_str(), key.c_str());
    }
    // The store has the new values now, but prefs was filled from it before; reading again brings
    // the two together.
    if (changed)
        prefs.ReadAll();
    PrefsCoreSettings coreSettings(prefs);
    CoreSettings::Install(&coreSettings);

    int status = 0;
    // Documents lay out into pools of the memory manager, with its layout records, as in the
    // program.
    MemoryManager memory(0, 0);
    memory.SetLayoutRecordFactory(LayoutRecordMaker::Shared());
    // Pages get the program's fonts and start-up styles, so that pictures show them as a
    // user would see them.
    QtSystemFontList families;
    SystemFontList::Install(&families);
    FontAttributesFactory::Install(FontAttributesMaker::Shared());
    {
        // The inner block ends the lives of windows, registry, styles and the rest while the
        // fonts, the memory pools and the core settings are still in place. Within it the order
        // counts as well: the windows are declared after the registry and caches they use, and so
        // are destroyed before them.
        StyleManager styles;
        StylePrefsServices styleServices;
        PrefsServices::Install(&styleServices);
        // Read once more because the style services are installed only now, and before the
        // start-up styles are made from prefs.
        prefs.ReadAll();
        const std::unique_ptr<Style> startupStyles = CreateStartupStyles(styles, prefs);
        ViewerList viewers;
        viewers.AddDefaultViewers();
        SslSetup ssl(prefs);
        // Suites and authorities can be added only after the SSL layer is set up, so these two
        // options are checked late. Returning from here still runs the destructors of what has
        // been built.
        if (!suites.empty() && !OfferSuiteIds(suites))
            return Usage("--suites wants known suite ids such as 0002,0005");
        for (const std::string& authority : authorities)
            if (!AddAuthorityOption(authority))
                return Usage(("--authority: no certificate in " + authority).c_str());
        UrlRegistry registry(&prefs, &viewers);
        // The images every window shares, as in the program, and their decoders.
        const ImageFormats imageFormats;
        UrlImageCache imageCache;
        ImageCacheHooks imageCacheHooks(imageCache);
        imageCacheHooks.InstallAll(true);
        MessageHandler global;
        MessageHandler::SetGlobal(&global);
        CommNetworkHooks hooks;
        NetworkHooks::Install(&hooks);
        global.startTimer(100);
        MessageBoxService boxes;
        AnsweringDisplay display(answer);
        DialogDisplay::Install(&display);

        WindowList windows;
        // The box printer is already installed at this point and prints the number 0 until this is
        // set.
        g_windows = &windows;
        EventPrinter printer(windows);
        // The event printer takes the place of the list for link and window services, so that it
        // can print them, while the hooks below go directly to the list.
        WindowListServices::Install(&printer);
        FramesDocument::SetEventWatch(&printer);
        WindowListHooks::Install(&windows);
        ToolWindows factory(windows, width, height);
        // The flag separates two cases that the text alone can't: with no prompt option the
        // pointer is null and prompts are cancelled, while an option with an empty text confirms
        // them with nothing entered.
        factory.promptAnswer = hasPromptAnswer ? &promptAnswer : nullptr;
        DocumentWindowFactory::Install(&factory);
        // Form controls get their widgets on the windows' views.
        WidgetFormObjectFactory formObjects;
        FormObjectFactory::Install(&formObjects);
        FormCommands forms(Line);
        DomScriptHost scripts;
        ScriptEnvironmentFactory::Install(&scripts);
        ScriptErrorPrinter errorPrinter(prefs, stopScripts, [&factory, &windows](const QWidget* widget) -> Window* {
            // Walks the windows that still exist and asks each one's GUI, so a closed window isn't
            // found even though its GUI is kept. A box whose parent belongs to none of them is
            // printed under 0.
            for (Window* each = windows.FirstWindow(); each; each = windows.NextWindow(each))
                if (PrintingGui* gui = factory.GuiOf(each); gui && gui->Owns(widget))
                    return each;
            return nullptr;
        });
        MessageBoxHost::Install(&errorPrinter);
        // The global history, kept in the home's history file as the program keeps it.
        const std::string historyFile =
            home.empty() ? std::string() : QFile::encodeName(QDir::homePath()).toStdString() + "/.tirel/historyrc";
        // Without a home option the path is empty, so the run neither reads nor changes the
        // history of the user who started it. It has to be installed before the first window is
        // opened or restored.
        ToolHistory globalHistory(prefs.GetMaxGlobalHistoryLines(), historyFile);
        display.windowOf = [&factory, &windows](const QWidget* widget) -> Window* {
            for (Window* each = windows.FirstWindow(); each; each = windows.NextWindow(each))
                if (PrintingGui* gui = factory.GuiOf(each); gui && gui->Owns(widget))
                    return each;
            return nullptr;
        };
        // The page scripts run in: the shown page, or frame N's ("frame N", 0 the top).
        int scriptFrame = 0;

        Window* window = nullptr;
        if (!restoreFile.empty()) {
            factory.HoldAnnouncements(true);
            // The announcements are held around this call, because a window takes its saved id
            // only while its record is read. If the file gives no window, the current one is null
            // and later commands answer "no window".
            windows.ReadSession(restoreFile.c_str(), false);
            factory.HoldAnnouncements(false);
            window = windows.FirstWindow();
        } else {
            window = windows.OpenNewWindow();
        }

        const auto gui = [&factory](const Window* w) { return factory.GuiOf(w); };
        QElapsedTimer clock;
        // The clock starts once and isn't reset. All waiting commands share the same deadline, so
        // a slow first page leaves less time for those after it.
        clock.start();
        const qint64 deadline = static_cast<qint64>(timeoutSeconds) * 1000;
        // The first failure ends the loop through status, but the history and the shutdown below
        // still follow.
        for (int k = firstCommand; k < argc && status == 0; ++k) {
            const std::string command = argv[k];
            // A word after the command that belongs to it.
            const auto optional = [&]() -> const char* {
                // The index moves only when the word is taken; a command word stays for the next
                // round.
                return k + 1 < argc && !IsCommandWord(argv[k + 1]) ? argv[++k] : nullptr;
            };
            if (command == "new") {
                window = windows.OpenNewWindow();
                continue;
            }
            if (command == "window") {
                const long long id = std::strtoll(argv[++k], nullptr, 10);
                // Ids start above 0, and the upper limit is tested before the cast. An unknown
                // window is reported but is no failure, and the current window stays as it was.
                Window* chosen = id > 0 && id <= INT_MAX ? windows.FindWindowById(static_cast<int>(id)) : nullptr;
                if (!chosen) {
                    Print("no window " + std::string(argv[k]));
                    continue;
                }
                window = chosen;
                windows.SetActiveWindow(window);
                continue;
            }
            // This command and the others above the test for a current window also work after the
            // last window was closed.
            if (command == "windows") {
                for (Window* each = windows.FirstWindow(); each; each = windows.NextWindow(each))
                    Line(each,
                         "window name=" + Quoted(each->GetName()) +
                             (each == windows.GetActiveWindow() ? " active" : ""));
                continue;
            }
            if (command == "imagecache") {
                PrintImageCache(window, imageCache);
                continue;
            }
            if (command == "save") {
                const char* file = optional();
                if (windows.SaveSession(file)) {
                    Print("saved 1");
                } else {
                    // A failed write is never reported as a save: the old file stays.
                    Print("save failed: " + windows.GetSaveError());
                    status = 1;
                }
                continue;
            }
            if (command == "wait") {
                if (!WaitIdle(windows, clock, deadline)) {
                    Print("timeout");
                    status = 1;
                    break;
                }
                // One line for each window, printed only when all of them have come to rest, since
                // WaitIdle looks at them together.
                for (Window* each = windows.FirstWindow(); each; each = windows.NextWindow(each))
                    Line(each, "idle");
                continue;
            }
            if (!window) {
                // Every window was closed: the command's words are skipped.
                Print("no window");
                // The words must be stepped over, or they would be read as commands in the next
                // rounds. The additions inside the conditions give positive numbers and so don't
                // affect the test; they stand there so that k is already past the required words
                // when optional, or the number test of fire, looks at the next one.
                if (command == "open" || command == "go" || command == "zoom" || command == "png" ||
                    command == "focus" || command == "preview" || command == "pause" || command == "click" ||
                    command == "hover" || command == "at" || command == "size" || command == "key" ||
                    command == "eval" || command == "until" || command == "frame")
                    ++k;
                else if (command == "fire-key" || command == "select-text")
                    k += 2;
                else if (command == "style" && (k += 2))
                    optional();
                else if (command == "find")
                    for (++k; k + 1 < argc &&
                         (std::strcmp(argv[k + 1], "up") == 0 || std::strcmp(argv[k + 1], "case") == 0 ||
                          std::strcmp(argv[k + 1], "words") == 0);)
                        ++k;
                else if (command == "fire" && (k += 2) && k + 1 < argc && IsNumber(argv[k + 1]))
                    k += 2;
                else if (command == "scroll" || command == "inlines")
                    optional();
                else if (command == "link" && ++k)
                    optional();
                else if (command == "flink" && (k += 2))
                    optional();
                continue;
            }
            if (command == "open") {
                // This only starts the load. The page comes when a later command runs the loop, so
                // wait is normally the next word.
                window->OpenUrlText(argv[++k], false, 0);
            } else if (command == "flink") {
                // A click on a link of the page a frame shows.
                const long long number = std::strtoll(argv[++k], nullptr, 10);
                Document* top = window->GetCurrentDoc();
                Document* shown = top && number >= INT_MIN && number <= INT_MAX
                    ? top->FindFrameDocument(static_cast<int>(number))
                    : nullptr;
                const char* text = argv[++k];
                // All the words are taken before the frame is tested, so an unknown frame leaves
                // none behind to be read as a command.
                const char* target = optional();
                if (!shown) {
                    Line(window, "no frame " + std::to_string(number));
                    continue;
                }
                // The address is resolved against the page in the frame, which can lie in another
                // folder or on another host than the top page.
                const Url base = shown->GetURL();
                const Url url = registry.GetResolvedUrl(&base, text, false);
                const char* name = target;
                if (!url.IsEmpty())
                    shown->HandleLinkEvent(url, &name, Document::kOnClick, false, false);
            } else if (command == "link") {
                Document* shown = window->GetCurrentDoc();
                const Url base = shown ? shown->GetURL() : Url();
                // Without a shown page there is no base, so the address has to be complete; one
                // that can't be resolved is empty, and the command then does nothing.
                const Url url = registry.GetResolvedUrl(shown ? &base : nullptr, argv[++k], false);
                const char* target = optional();
                if (url.IsEmpty())
                    continue;
                if (shown) {
                    // A click on a link of the shown document.
                    const char* name = target;
                    shown->HandleLinkEvent(url, &name, Document::kOnClick, false, false);
                } else {
                    // With no document to receive a click, the window opens the address itself.
                    window->OpenLinkURL(url, base, -1, false);
                }
            } else if (command == "back") {
                window->Back();
            } else if (command == "forward") {
                window->Forward();
            } else if (command == "go") {
                long long steps = std::strtoll(argv[++k], nullptr, 10);
                steps = std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, steps));
                // The move is posted and so happens only once the loop runs. Going through qintptr
                // keeps the sign: -2 arrives as the same bits and can be turned back into -2.
                PostMessage(window->GetMessageHandler(), MSG_HISTORY_MOVE, 0,
                            static_cast<quintptr>(static_cast<qintptr>(steps)));
            } else if (command == "reload") {
                window->Reload();
            } else if (command == "stop") {
                window->Stop();
            } else if (command == "history") {
                PrintHistory(*window);
            } else if (command == "close") {
                // Printed before the deletion, since the line needs the window's id. The first
                // window left becomes the current one, or null after the last.
                Line(window, "closed");
                windows.DeleteWindow(window);
                window = windows.FirstWindow();
            } else if (command == "clone") {
                window->Duplicate();
            } else if (command == "zoom") {
                long long percent = std::strtoll(argv[++k], nullptr, 10);
                window->SetScale(static_cast<int>(std::clamp<long long>(percent, INT_MIN, INT_MAX)));
                // The scale is read back from the window, so a request it limited shows the value
                // that is really in use.
                Line(window, "zoom " + std::to_string(window->GetScale()));
            } else if (command == "tree") {
                PrintTree(*window);
            } else if (command == "pause") {
                // Runs the loop for a while, whatever the windows do (a load that goes on).
                const long long ms = std::clamp<long long>(std::strtoll(argv[++k], nullptr, 10), 0, 600000);
                // The time is held between 0 and 600000 ms, which is ten minutes, and the shared
                // deadline isn't looked at; a long pause can therefore use up the time of the
                // waits after it.
                QEventLoop loop;
                QTimer::singleShot(static_cast<int>(ms), &loop, &QEventLoop::quit);
                loop.exec();
            } else if (command == "focus") {
                // The key that moves the keyboard focus to the next or the previous frame.
                const bool forward = std::strcmp(argv[++k], "next") == 0;
                if (Document* shown = window->GetCurrentDoc())
                    shown->NextActiveFrame(forward);
            } else if (command == "frames") {
                PrintFrames(*window);
            } else if (command == "inlines") {
                PrintInlines(*window, optional());
            } else if (command == "png") {
                SavePicture(*window, argv[++k]);
            } else if (command == "click" || command == "hover" || command == "at") {
                int x = 0, y = 0;
                // The result needs no test, as the same word passed ParsePair before anything ran.
                ParsePair(argv[++k], ',', &x, &y);
                PointerCommand(*window, command, x, y);
            } else if (command == "select-text") {
                int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                ParsePair(argv[++k], ',', &x0, &y0);
                ParsePair(argv[++k], ',', &x1, &y1);
                SelectionCommands::SelectText(*window, x0, y0, x1, y1);
            } else if (command == "style") {
                const std::string id = argv[++k];
                const std::string property = argv[++k];
                const char* value = optional();
                Line(window, StyleCommand::Run(*window, scriptFrame, id, property, value));
            } else if (command == "ghistory") {
                globalHistory.Print(window);
            } else if (command == "selectall") {
                SelectionCommands::SelectAll(*window);
            } else if (command == "selection") {
                Line(window, SelectionCommands::Selection(*window));
            } else if (command == "clipboard") {
                Line(window, SelectionCommands::Clipboard());
            } else if (command == "find") {
                const std::string text = argv[++k];
                bool forward = true, matchCase = false, wholeWords = false;
                while (k + 1 < argc) {
                    // The loop stops at the first word that is not a flag and leaves it for the
                    // next round, just as the check did.
                    const std::string word = argv[k + 1];
                    if (word == "up")
                        forward = false;
                    else if (word == "case")
                        matchCase = true;
                    else if (word == "words")
                        wholeWords = true;
                    else
                        break;
                    ++k;
                }
                Line(window, SelectionCommands::Find(*window, text, forward, matchCase, wholeWords));
            } else if (command == "status") {
                Line(window,
                     "status " + Quoted(gui(window) ? gui(window)->status : QString()) +
                         " cursor=" + std::to_string(window->GetCursor()));
            } else if (command == "key") {
                KeyCommand(*window, argv[++k]);
            } else if (FormCommands::IsFormCommand(command)) {
                int least = 0, most = 0;
                FormCommands::ArgumentCount(command, &least, &most);
                // The required words are taken by count. When one more is allowed, optional
                // decides whether it is there, and second stays null if not.
                const char* first = least >= 1 ? argv[++k] : nullptr;
                const char* second = least >= 2 ? argv[++k] : nullptr;
                if (most > least)
                    second = optional();
                std::string error;
                // Unlike an unknown window or frame, a form command that fails ends the run with
                // status 1.
                if (!forms.Run(*window, command, first, second, &error)) {
                    Print(error);
                    status = 1;
                }
            } else if (command == "scroll") {
                if (const char* pair = optional()) {
                    int x = 0, y = 0;
                    ParsePair(pair, ',', &x, &y);
                    // As the scroll bars move the view's contents.
                    OutputDevice* device = window->GetOutputDevice();
                    // The view is moved in its own pixels, and negative values become 0. Without a
                    // pair nothing moves and only the position is printed.
                    if (DeviceView* view = device ? device->GetView() : nullptr)
                        view->SetContentsPos(std::max(0, x), std::max(0, y));
                }
                Document* shown = window->GetCurrentDoc();
                // The numbers come from the document and not from the command, so they may differ
                // from those given when the view stopped at its edge or the page is zoomed.
                Line(window,
                     "scroll " + std::to_string(shown ? shown->GetXScroll() : 0) + "," +
                         std::to_string(shown ? shown->GetYScroll() : 0));
            } else if (command == "size") {
                int w = 0, h = 0;
                ParsePair(argv[++k], 'x', &w, &h);
                window->GetOutputDevice()->SetViewSize(w, h);
                Line(window, "size " + std::to_string(w) + "x" + std::to_string(h));
            } else if (command == "refresh") {
                Document* shown = window->GetCurrentDoc();
                // The page's own name is reached through its address, so the refresh address is
                // asked for only when that isn't empty.
                const Url url = shown && !shown->GetURL().IsEmpty()
                    ? shown->GetRefreshURL(Par(shown->GetURL().GetRep()->GetRep(true)))
                    : Url();
                Line(window, "refresh " + Address(url));
            } else if (command == "frame") {
                // The choice holds for all later eval, until, fire, fire-key and style commands,
                // also after another window becomes current, until frame is given again; 0 goes
                // back to the top page.
                scriptFrame = static_cast<int>(std::clamp<long long>(std::strtoll(argv[++k], nullptr, 10), 0, INT_MAX));
            } else if (command == "eval") {
                bool timedOut = false;
                const std::string value = Evaluate(ScriptEnvironmentOf(ScriptPage(*window, scriptFrame)), argv[++k],
                                                   clock, deadline, &timedOut);
                if (timedOut) {
                    Print("timeout");
                    status = 1;
                    break;
                }
                Line(window, "eval " + value);
            } else if (command == "until") {
                const std::string text = argv[++k];
                bool reached = false;
                // The page and its environment are looked up anew in each round, because a load
                // may replace them between two tries. An error or none isn't final; it just leads
                // to another try.
                while (!reached && clock.elapsed() <= deadline) {
                    bool timedOut = false;
                    const std::string value = Evaluate(ScriptEnvironmentOf(ScriptPage(*window, scriptFrame)), text,
                                                       clock, deadline, &timedOut);
                    // Only the boolean counts. An expression that gives the number 1 or a text
                    // never ends the wait, even though a script would treat it as true.
                    reached = value == "boolean true";
                    if (!reached && !timedOut) {
                        // The loop runs for 20 ms between tries, so timers and loads can go on and
                        // change what the expression sees.
                        QEventLoop loop;
                        QTimer::singleShot(20, &loop, &QEventLoop::quit);
                        loop.exec();
                    }
                }
                if (!reached) {
                    Print("timeout");
                    status = 1;
                    break;
                }
                Line(window, "until");
            } else if (command == "fire" || command == "fire-key") {
                const std::string type = argv[++k];
                const std::string what = argv[++k];
                int x = 0, y = 0;
                // The same test as in the check decides whether a point follows, so both loops
                // take the same number of words.
                if (command == "fire" && k + 2 < argc && IsNumber(argv[k + 1])) {
                    x = static_cast<int>(std::clamp<long long>(std::strtoll(argv[++k], nullptr, 10), INT_MIN, INT_MAX));
                    y = static_cast<int>(std::clamp<long long>(std::strtoll(argv[++k], nullptr, 10), INT_MIN, INT_MAX));
                }
                FramesDocument* document = ScriptPage(*window, scriptFrame);
                DomEnvironment* environment =
                    document ? DomScriptHost::EnvironmentOf(document->GetScriptEnvironment()) : nullptr;
                const std::string head = (command == "fire" ? "fired " : "fired-key ") + type + " " + what + " ";
                bool ended = false;
                int answer = 0;
                const auto watch = [&](ScriptTask&, int result) {
                    ended = true;
                    answer = result;
                };
                bool started = false;
                if (command == "fire") {
                    LogicalDocument* tree = document ? document->GetLogicalDocument() : nullptr;
                    HtmlElement* element = tree && tree->GetRoot() ? tree->GetRoot()->FindById(what.c_str()) : nullptr;
                    ScriptEventData data;
                    data.kind = EventKindOfType(type.c_str());
                    // Nothing is simulated about how the event travelled: the element found by id
                    // is the target, the default element and the first owner at once, and screen
                    // and client positions are the same point.
                    data.target = data.defaultElement = data.firstOwner = element;
                    data.screenX = data.clientX = x;
                    data.screenY = data.clientY = y;
                    if (element && environment)
                        started = DomScriptHost::FireElementEvent(*environment, data, watch);
                    // Without scripts the default action runs as the page's own.
                    if (element && !started)
                        element->PerformDefaultAction(data.kind, document, element, element, x, y, x, y, 0, 0);
                } else {
                    const int kind = type == "keydown" ? kEventKeyDown
                        : type == "keypress"           ? kEventKeyPress
                                                       : kEventKeyUp;
                    const int code = static_cast<int>(
                        std::clamp<long long>(std::strtoll(what.c_str(), nullptr, 10), INT_MIN, INT_MAX));
                    // A key event needs no element; it goes to the page's environment, and without
                    // one the line ends in none.
                    if (environment)
                        started = DomScriptHost::FireKeyEvent(*environment, kind, code, false, false, watch);
                }
                // A started event runs from the message loop, so its result is there only after
                // waiting. If nothing was started there is nothing to wait for.
                if (started && !RunLoopUntil([&] { return ended; }, clock, deadline)) {
                    Print("timeout");
                    status = 1;
                    break;
                }
                // The number is the result with which the script task ended; none says that no
                // script task was started, even if a default action ran.
                Line(window, head + (started ? std::to_string(answer) : std::string("none")));
            } else if (command == "preview") {
                // Print preview is entered and left only here: the window offers the switch.
                const bool on = std::strcmp(argv[++k], "on") == 0;
                // The window can only toggle the mode, so a request for the state it is already in
                // must be answered first; toggling would otherwise switch it the wrong way.
                if (on == window->IsPrintPreview()) {
                    Line(window, std::string("preview already ") + (on ? "on" : "off"));
                } else if (!window->TogglePrintMode(true)) {
                    Line(window, "preview refused");
                } else if (on) {
                    // The preview is a document of its own, so it is fetched after the switch;
                    // before that the manager would still give the normal page.
                    DocumentManager* manager = window->GetDocManager0();
                    Document* preview = manager ? manager->GetCurrentDoc() : nullptr;
                    Line(window, "preview on pages=" + std::to_string(preview ? preview->GetPageCount() : 0));
                } else {
                    Line(window, "preview off");
                }
            }
        }
        // Also reached after a timeout or a failed command, so the pages visited until then are
        // kept. A failed write turns a good run into status 1.
        if (!globalHistory.Save()) {
            Print("history save failed");
            status = 1;
        }
        // The installed pointers lead to objects of this block. They are cleared while those
        // objects still live, so that what the destructors do at the closing brace finds null and
        // not an object already gone.
        FramesDocument::SetEventWatch(nullptr);
        MessageBoxHost::Install(nullptr);
        FormObjectFactory::Install(nullptr);
        ScriptEnvironmentFactory::Install(nullptr);
        DocumentWindowFactory::Install(nullptr);
        WindowListHooks::Install(nullptr);
        WindowListServices::Install(nullptr);
        g_windows = nullptr;
        DialogDisplay::Install(nullptr);
        NetworkHooks::Install(nullptr);
        MessageHandler::SetGlobal(nullptr);
        // The connections are taken down while the registry and the SSL setup still exist. The
        // second call comes after the first, so that deletes it has put off can be carried out
        // here too.
        DeleteConnectionQueues();
        ProcessCommDeletes();
        PrefsServices::Install(nullptr);
    }
    // These wait until the block has ended, since the windows and documents destroyed there could
    // still use fonts, layout records and core settings.
    FontAttributesFactory::Install(nullptr);
    SystemFontList::Install(nullptr);
    memory.SetLayoutRecordFactory(nullptr);
    CoreSettings::Install(nullptr);
    // The values given on the command line hold for this run alone, so the store's changes are
    // dropped before prefs is destroyed.
    prefs.Store().DropChanges();
    return status;
}

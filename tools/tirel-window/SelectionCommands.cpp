// tools/tirel-window/SelectionCommands.cpp
// The tool's selection, clipboard and find commands over a window's output device.
#include "SelectionCommands.h"

#include "doc/text/DumpText.h"
#include "layout/devices/DeviceView.h"
#include "layout/devices/OutputDevice.h"
#include "windows/documents/Document.h"
#include "windows/manager/DocumentManager.h"
#include "windows/window/Window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace {

// Runs the selection, clipboard and find commands by driving the window's output device as a view
// would, or by asking the document manager and Qt's clipboard. The two selecting commands print
// nothing; the others build one answer line for main to print, with page text going through
// QuotedBytes. The selection lives in the window and not here, so Selection reports whatever an
// earlier SelectText, SelectAll or Find left there. A window without a device or view is no error:
// the command does nothing or answers none or not-found.
std::string QuotedBytes(const std::string& text)
{
    std::string out;
    AppendQuoted(out, text.data(), text.size());
    return out;
}

}  // namespace

namespace SelectionCommands {

void SelectText(Window& window, int x0, int y0, int x1, int y1)
{
    OutputDevice* device = window.GetOutputDevice();
    DeviceView* view = device ? device->GetView() : nullptr;
    if (!view)
        return;
    const int cx = view->ContentsX();
    const int cy = view->ContentsY();
    // The points are in the visible area, while the device counts from the start of the contents,
    // so the scroll offset is added: x0 = 10 in a view scrolled by 200 becomes 210. The offset is
    // read once, so both ends of the drag use the same origin. The press must lie between the two
    // moves, because the second move is what stretches the selection.
    device->MouseMove(x0 + cx, y0 + cy, false, false);
    device->MouseDown(x0 + cx, y0 + cy, false, false);
    device->MouseMove(x1 + cx, y1 + cy, false, false);
    device->MouseUp(x1 + cx, y1 + cy, false, false);
}

void SelectAll(Window& window)
{
    if (OutputDevice* device = window.GetOutputDevice())
        device->SelectAll();
}

std::string Selection(Window& window)
{
    DocumentManager* manager = window.GetDocManager0();
    const std::string text = manager ? manager->GetSelectedText() : std::string();
    return text.empty() ? "selection none" : "selection " + QuotedBytes(text);
}

std::string Clipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QByteArray text = clipboard ? clipboard->text().toLatin1() : QByteArray();
    return "clipboard " + QuotedBytes(std::string(text.constData(), static_cast<size_t>(text.size())));
}

std::string Find(Window& window, const std::string& text, bool forward, bool matchCase, bool wholeWords)
{
    OutputDevice* device = window.GetOutputDevice();
    // The words come as the locale's bytes; a character outside Latin-1 is in no page.
    const QString wanted = QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
    // This has to come before toLatin1, which puts a substitute for such a character and could
    // then match different text. The old selection is dropped, so a following selection command
    // does not show an earlier match.
    for (const QChar c : wanted) {
        if (c.unicode() > 0xFF) {
            if (Document* shown = window.GetCurrentDoc())
                shown->ClearSelection();
            return "not-found";
        }
    }
    const QByteArray bytes = wanted.toLatin1();
    int match[4] = {0, 0, 0, 0};
    if (!device ||
        !device->Find(bytes.constData(), static_cast<int>(bytes.size()), forward, matchCase, wholeWords, true, match))
        return "not-found";
    return "found " + std::to_string(match[0]) + " " + std::to_string(match[1]) + " " + std::to_string(match[2]) + " " +
        std::to_string(match[3]);
}

}  // namespace SelectionCommands

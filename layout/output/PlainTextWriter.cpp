// layout/output/PlainTextWriter.cpp
// The plain-text writer: a fresh layout on the text device, the paint of each page, and the file replaced on success.
#include "layout/output/PlainTextWriter.h"

#include "core/containers/LinkedList.h"
#include "core/files/ReplacingFile.h"
#include "core/memory/CurrentPoolScope.h"
#include "core/memory/MemoryPool.h"
#include "doc/document/LogicalDocument.h"
#include "doc/tree/HtmlElement.h"
#include "layout/boxes/tree/LayoutBox.h"
#include "layout/boxes/tree/PaintArgs.h"
#include "layout/devices/TextFileDevice.h"
#include "layout/engine/HTMLayoutInfo.h"
#include "layout/engine/LayoutDriver.h"
#include "layout/style/LayoutHost.h"
#include "layout/style/OutputStyleDevice.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

void DropWordWidths(LogicalDocument& document)
{
    if (HtmlElement* root = document.GetRoot())
        root->ResetTextCaches();
}

// The boxes written one after the other: the pages of a page set, else the root box.
std::vector<LayoutBox*> TopLevelBoxes(LayoutBox* root)
{
    std::vector<LayoutBox*> boxes;
    if (!root)
        return boxes;
    if (root->GetType() != LayoutBox::KindPageSet) {
        boxes.push_back(root);
        return boxes;
    }
    for (LayoutBox* page = root->GetFirstChildBox(); page; page = page->GetNextBox())
        boxes.push_back(page);
    return boxes;
}

void PaintPages(LayoutBox* box, TextGridDevice& device, const HTMLayoutInfo& info)
{
    device.Resize(box->GetWidth(), box->GetHeight());
    PaintArgs args;
    args.device = &device;
    args.images = static_cast<DocumentImageList*>(info.imageList);
    args.formValues = info.formValues;
    if (LayoutBox* parent = box->GetParentBox()) {
        args.offsetX = parent->GetAbsX();
        args.offsetY = parent->GetAbsY();
    }
    // The pages go down the same tree: a table's walk starts each page at its row.
    PaintResume resume;
    args.resume = &resume;
    PageRect page;
    while (device.NextPage(&page)) {
        args.clipX = page.x;
        args.clipY = page.y;
        args.clipWidth = page.width;
        args.clipHeight = page.height;
        box->Paint(args);
    }
}

std::string Reason(int error)
{
    return std::strerror(error ? error : EIO);
}

}  // namespace

int FormatAsText(LogicalDocument& document, TextGridDevice& device, const HTMLayoutInfo& base)
{
    if (!document.GetRoot())
        return device.GetOutputStatus();
    MemoryPool pool(MemoryPool::DocumentMemory);
    const CurrentPoolScope scope(&pool);
    DropWordWidths(document);

    OutputStyleDevice styleDevice(device);
    HTMLayoutInfo info = base;
    info.device = &styleDevice;
    info.rootBox = nullptr;
    info.viewWidth = device.GetRenderingViewWidth();
    info.viewHeight = device.GetRenderingViewHeight();
    info.wordWidthCache = 0;
    info.pageBackgroundPending = 1;
    info.generatedText = nullptr;
    info.generatedTextCapacity = 0;
    info.paged = 0;
    info.pageBottom = 0;
    info.pageIndex = 0;
    info.pageBox = nullptr;
    info.breakElement = nullptr;
    // The host's first-line mark belongs to the document's own layout, which may be under way.
    const bool firstLinePending = info.document && info.document->IsFirstLinePending();
    if (info.document)
        info.document->SetFirstLinePending(true);

    LinkedList stack;
    LayOutElements(document, stack, info, nullptr, 0);
    ReleaseLayoutStack(stack);

    const std::vector<LayoutBox*> boxes = TopLevelBoxes(info.rootBox);
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (i > 0)
            device.EndPage();
        PaintPages(boxes[i], device, info);
    }
    // The last page reaches the file too.
    device.EndPage();

    if (info.document)
        info.document->SetFirstLinePending(firstLinePending);
    // Deleting a box gives back a full property record it still holds, so the tree goes in
    // one pass.
    delete info.rootBox;
    delete[] info.generatedText;
    DropWordWidths(document);
    return device.GetOutputStatus();
}

bool WriteDocumentText(LogicalDocument& document, const HTMLayoutInfo& base, std::FILE* stream,
                       OutputDeviceOwner* owner, std::string* error)
{
    int failure = 0;
    {
        TextFileDevice device(stream, owner, kTextColumns, kTextRows, nullptr);
        if (!device.HasGrid())
            failure = ENOMEM;
        else if (FormatAsText(document, device, base) == 2)
            failure = device.GetOutputError();
    }
    errno = 0;
    if (!failure && (std::fflush(stream) != 0 || std::ferror(stream)))
        failure = errno ? errno : EIO;
    if (failure && error)
        *error = Reason(failure);
    return failure == 0;
}

bool SaveDocumentAsText(LogicalDocument& document, const HTMLayoutInfo& base, const std::string& fileName,
                        OutputDeviceOwner* owner, std::string* error)
{
    ReplacingFile file(fileName);
    file.SetReportErrors(false);
    file.SetShared(true);
    if (!file.Open("w", true)) {
        if (error)
            *error = Reason(file.GetError());
        return false;
    }
    if (!WriteDocumentText(document, base, file.Stream(), owner, error)) {
        file.Abandon();
        return false;
    }
    if (!file.Commit()) {
        if (error)
            *error = Reason(file.GetError());
        return false;
    }
    return true;
}

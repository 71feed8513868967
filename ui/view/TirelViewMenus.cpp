// ui/view/TirelViewMenus.cpp
// The view's context menus: what lies under a right click, the link, image and document menus, and their commands.
#include "ui/view/TirelView.h"

#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "layout/devices/OutputDevice.h"
#include "ui/prefs/StandardDialogs.h"
#include "url/registry/UrlRecord.h"
#include "windows/documents/Document.h"
#include "windows/manager/DocumentManager.h"
#include "windows/seams/WindowListServices.h"
#include "windows/window/Window.h"
#include "windows/window/WindowList.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>

#include <algorithm>

namespace {

// The program's active core window, or the view's own without a window list.
Window* ActiveWindow(Window* fallback)
{
    // The installed service may be absent or of another class. The cast then gives null and the
    // fallback is returned, just as when the list has no active window.
    if (auto* list = dynamic_cast<WindowList*>(WindowListServices::Installed()))
        if (Window* active = list->GetActiveWindow())
            return active;
    return fallback;
}

// One menu entry: its text, its slot (null: a separator) and a key shown after a tab.
struct MenuEntry {
    const char* text;
    void (TirelView::*slot)();
    const char* key;
};

// The order of this table matters: when an image is hit too, showContextMenu rewrites the text of
// the second entry by its position, so a new entry must not be put before "Open in new window".
constexpr MenuEntry kLinkEntries[] = {
    {QT_TRANSLATE_NOOP("TirelView", "&Open link"), &TirelView::slotOpenLinkDocument, nullptr},
    {QT_TRANSLATE_NOOP("TirelView", "Open in &new window\tButton2"), &TirelView::slotOpenLinkDocumentNewWindow,
     nullptr},
    {QT_TRANSLATE_NOOP("TirelView", "Add link to &Bookmarks..."), &TirelView::slotAddLinkDocumentToBookmarks, nullptr},
    {nullptr, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("TirelView", "Copy &link address"), &TirelView::slotCopyLinkAddress, nullptr},
    {nullptr, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("TirelView", "Save link document &as..."), &TirelView::slotSaveLinkDocumentAs, nullptr},
    {nullptr, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("TirelView", "Link &presentation..."), &TirelView::slotLinkPresentation, nullptr},
};

constexpr MenuEntry kImageEntries[] = {
    {QT_TRANSLATE_NOOP("TirelView", "S&how image"), &TirelView::slotShowImage, nullptr},
    {nullptr, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("TirelView", "Copy &image"), &TirelView::slotCopyImage, nullptr},
    {QT_TRANSLATE_NOOP("TirelView", "&Save image..."), &TirelView::slotSaveImage, nullptr},
    {nullptr, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("TirelView", "Copy image &address"), &TirelView::slotCopyImageAddress, nullptr},
};

constexpr MenuEntry kDisplayEntries[] = {
    {QT_TRANSLATE_NOOP("TirelView", "&Links from this window"), &TirelView::slotLinksFromThisWindow, nullptr},
    {QT_TRANSLATE_NOOP("TirelView", "In this &window"), &TirelView::slotLinksInThisWindow, nullptr},
};

constexpr MenuEntry kFrameEntries[] = {
    {QT_TRANSLATE_NOOP("TirelView", "&View source"), &TirelView::slotFrameViewSource, nullptr},
    {QT_TRANSLATE_NOOP("TirelView", "&Save as..."), &TirelView::slotFrameSaveAs, nullptr},
    {QT_TRANSLATE_NOOP("TirelView", "Add to &Bookmark..."), &TirelView::slotFrameAddToBookmarks, nullptr},
    {QT_TRANSLATE_NOOP("TirelView", "&Copy address"), &TirelView::slotFrameCopyAddress, nullptr},
    {nullptr, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("TirelView", "&Reload"), &TirelView::slotFrameReload, nullptr},
    {QT_TRANSLATE_NOOP("TirelView", "Load all &images"), &TirelView::slotFrameLoadAllImages, nullptr},
    {QT_TRANSLATE_NOOP("TirelView", "&Maximize"), &TirelView::slotFrameMaximize, nullptr},
};

constexpr MenuEntry kBackgroundEntries[] = {
    {QT_TRANSLATE_NOOP("TirelView", "&Copy"), &TirelView::slotBackgroundCopy, nullptr},
    {QT_TRANSLATE_NOOP("TirelView", "&Save..."), &TirelView::slotBackgroundSave, nullptr},
    {QT_TRANSLATE_NOOP("TirelView", "Copy &address"), &TirelView::slotBackgroundCopyAddress, nullptr},
    {nullptr, nullptr, nullptr},
    {QT_TRANSLATE_NOOP("TirelView", "&Reload"), &TirelView::slotBackgroundReload, nullptr},
};

// Taking the table by reference lets the compiler deduce its length, so tables of different sizes
// share this loop and need no end mark. The entries are appended, so the link and image tables can
// follow each other in one menu.
template <size_t N>
void AddEntries(QMenu* menu, TirelView* view, const MenuEntry (&entries)[N])
{
    for (const MenuEntry& entry : entries) {
        if (!entry.slot) {
            menu->addSeparator();
            continue;
        }
        // The context given here has to be the one used in QT_TRANSLATE_NOOP in the tables, or the
        // lookup finds no translation and the English text is shown.
        QString text = QCoreApplication::translate("TirelView", entry.text);
        if (entry.key)
            text += QLatin1Char('\t') + QString::fromLatin1(entry.key);
        // The triggered signal carries a checked flag, which Qt drops because the slots take no
        // argument. With the view as receiver, the connection ends when the view is destroyed.
        QObject::connect(menu->addAction(text), &QAction::triggered, view, entry.slot);
    }
}

}  // namespace

QString TirelView::imageFilter(const QString& name)
{
    // The search runs from the left, so "photo.JPG" gives "jpg" and the JPEG filter, while
    // "my.photo.jpg" gives "photo.jpg", which matches nothing and yields an empty filter. A name
    // without a dot does the same.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        return QCoreApplication::translate("TirelView", "JPEG images (*.jpg *.jpeg)");
    if (extension == QLatin1String("gif"))
        return QCoreApplication::translate("TirelView", "Compuserve GIF images (*.gif)");
    if (extension == QLatin1String("png"))
        return QCoreApplication::translate("TirelView", "Portable network graphics (*.png)");
    return QString();
}

// Null once DropDevice has cleared the device. The menu commands test this result, or that of
// currentDocument, before they act.
DocumentManager* TirelView::manager() const
{
    return m_device ? m_device->GetDocumentManager() : nullptr;
}

Document* TirelView::currentDocument() const
{
    DocumentManager* owner = manager();
    return owner ? owner->GetCurrentDoc() : nullptr;
}

// Walks from the innermost element at the point up through its parents and collects the result
// bits and addresses on the way. An image inside a link therefore gives 3, and showContextMenu
// then offers both groups of entries.
int TirelView::hitTest(const QPoint& viewPoint)
{
    // Everything kept from the last test is cleared before the early return below, so a test that
    // finds no document leaves no old address for a later command to use.
    m_linkUrl = Url();
    m_imageUrl = Url();
    m_linkText.clear();
    m_hitImage = false;
    m_hitDocument = nullptr;
    // Kept in contents pixels, since the view may scroll between this test and the command.
    // hitImageElement takes off the scroll position of its own moment.
    m_hitPoint = toContents(viewPoint);
    Window* window = coreWindow();
    Document* document = currentDocument();
    if (!window || window->GetState() == 0 || !document)
        return 0;
    m_hitDocument = document;
    // A document can only have come through the device, so m_device is not null here. The lower
    // bound of 1 keeps the divisions below from dividing by zero.
    const int zoom = std::max(1, m_device->GetZoom());
    // Undoes the zoom, which is a percentage: at 150, viewport pixel 300 becomes 300 * 100 / 150 =
    // 200. The product is formed in 64 bits so that it cannot overflow an int. The scroll position
    // is not added.
    const int x = static_cast<int>(static_cast<long long>(viewPoint.x()) * 100 / zoom);
    const int y = static_cast<int>(static_cast<long long>(viewPoint.y()) * 100 / zoom);
    int result = 0;
    // Up to the root: an outer link or image wins over an inner one.
    for (HtmlElement* element = document->GetElementAtPoint(x, y); element; element = element->ParentElement()) {
        if (element->Type() == HE_A) {
            // An anchor without an address, such as one that only names a place in the page, does
            // not count as a link, and the walk goes on to its parents.
            if (const Url* href = element->GetAnchorHRef(); href && !href->IsEmpty()) {
                result |= 1;
                const char* name = element->GetAnchorURLName();
                m_linkText = QString::fromLatin1(name ? name : "");
                m_linkUrl = *href;
            }
        } else if (element->Type() == HE_IMG) {
            // An image without an address sets no bit, so the image commands are not offered for
            // it.
            if (const Url* image = element->GetImageURL(); image && !image->IsEmpty()) {
                result |= 2;
                m_imageUrl = *image;
                m_hitImage = true;
            }
        }
    }
    return result;
}

// Repeats the walk of hitTest instead of keeping the element's pointer, which could outlive the
// element. The scaling and the choice of the outermost image must stay in step with hitTest, or
// the address check at the end fails.
HtmlElement* TirelView::hitImageElement() const
{
    Document* document = currentDocument();
    // The kept document is only compared and never dereferenced, as it may be gone by now. A
    // different current document means that the hit no longer applies.
    if (!m_hitImage || !document || document != m_hitDocument || !m_device)
        return nullptr;
    const int zoom = std::max(1, m_device->GetZoom());
    // Back to viewport pixels with the present scroll position: a hit at contents x 500 is at
    // viewport x 300 while the view is scrolled by 200, and at 150 once it is scrolled by 350.
    const int x = static_cast<int>(static_cast<long long>(m_hitPoint.x() - contentsX()) * 100 / zoom);
    const int y = static_cast<int>(static_cast<long long>(m_hitPoint.y() - contentsY()) * 100 / zoom);
    HtmlElement* found = nullptr;
    for (HtmlElement* element = document->GetElementAtPoint(x, y); element; element = element->ParentElement()) {
        // No break here: a later match replaces an earlier one, so the outermost image is left at
        // the end.
        if (element->Type() == HE_IMG)
            found = element;
    }
    // Only the image that was clicked: the page may have moved under the point.
    if (found) {
        const Url* image = found->GetImageURL();
        if (!image || !(*image == m_imageUrl))
            return nullptr;
    }
    return found;
}

QMenu* TirelView::contextMenu() const
{
    return m_contextMenu;
}

// The members are guarded pointers that become null when their menu is deleted, so calling this
// again, or before a menu was ever built, does nothing.
void TirelView::deleteMenus()
{
    delete m_displayMenu;
    delete m_frameMenu;
    delete m_backgroundMenu;
    delete m_contextMenu;
}

// The menus are built anew for each click, because their entries and enabled states depend on what
// is hit and on the window's history at that moment.
void TirelView::showContextMenu(const QPoint& contentsPoint)
{
    deleteMenus();
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("ContextMenu"));
    // addMenu does not take ownership of a submenu, so the three submenus get the view as parent
    // and deleteMenus removes each one itself. They are made on each call but filled and attached
    // only when neither link nor image is hit.
    m_displayMenu = new QMenu(this);
    m_displayMenu->setObjectName(QStringLiteral("DisplaySubMenu"));
    m_frameMenu = new QMenu(this);
    m_frameMenu->setObjectName(QStringLiteral("FrameSubMenu"));
    m_backgroundMenu = new QMenu(this);
    m_backgroundMenu->setObjectName(QStringLiteral("BackgroundSubMenu"));

    // hitTest expects viewport pixels. With the view scrolled down by 850, the contents point (40,
    // 900) becomes (40, 50).
    const QPoint viewPoint = contentsPoint - QPoint(contentsX(), contentsY());
    // Besides choosing the entries, this call stores the addresses that the commands read later,
    // so it has to run before the menu is shown.
    const int hit = hitTest(viewPoint);
    QMenu* menu = m_contextMenu;
    if (hit & 1) {
        AddEntries(menu, this, kLinkEntries);
        // With an image the middle-button hint is left out.
        if (hit & 2)
            menu->actions()[1]->setText(tr("Open in &new window"));
    }
    // Only a hit on both a link and an image needs a line between the two groups.
    if (hit == 3)
        menu->addSeparator();
    if (hit & 2)
        AddEntries(menu, this, kImageEntries);
    // The document menu takes the place of the other two and is never added to them.
    if (hit == 0) {
        Window* window = coreWindow();
        struct DocumentEntry {
            const char* text;
            void (TirelView::*slot)();
            const char* key;
        };
        static constexpr DocumentEntry kFirst[] = {
            {QT_TR_NOOP("&Previous"), &TirelView::slotPrevious, "Ctrl+Left"},
            {QT_TR_NOOP("&Next"), &TirelView::slotNext, "Ctrl+Right"},
            {QT_TR_NOOP("&Reload"), &TirelView::slotReload, "F5"},
            {QT_TR_NOOP("&Stop"), &TirelView::slotStop, "Escape"},
            {QT_TR_NOOP("&Home"), &TirelView::slotHome, "Ctrl+Space"},
            {nullptr, nullptr, nullptr},
            {QT_TR_NOOP("&Copy"), &TirelView::slotCopy, nullptr},
            {nullptr, nullptr, nullptr},
            {QT_TR_NOOP("D&uplicate window"), &TirelView::slotDuplicateWindow, "Ctrl+Shift+N"},
            {QT_TR_NOOP("&Close"), &TirelView::slotClose, "Ctrl+W"},
            {nullptr, nullptr, nullptr},
            {QT_TR_NOOP("Copy &document address"), &TirelView::slotCopyDocumentAddress, nullptr},
            {QT_TR_NOOP("Add to Bookmarks..."), &TirelView::slotAddDocumentToHotlist, "Ctrl+T"},
        };
        for (const DocumentEntry& entry : kFirst) {
            if (!entry.slot) {
                menu->addSeparator();
                continue;
            }
            QString text = tr(entry.text);
            // The key is only text shown beside the entry. No shortcut is set on the action here.
            if (entry.key)
                text += QLatin1Char('\t') + QString::fromLatin1(entry.key);
            QAction* action = menu->addAction(text);
            connect(action, &QAction::triggered, this, entry.slot);
            // The state is read once, while the menu is built. Without a window both history
            // entries are disabled.
            if (entry.slot == &TirelView::slotPrevious)
                action->setEnabled(window && window->CanGoBack());
            else if (entry.slot == &TirelView::slotNext)
                action->setEnabled(window && window->CanGoForward());
        }
        AddEntries(m_displayMenu, this, kDisplayEntries);
        AddEntries(m_frameMenu, this, kFrameEntries);
        AddEntries(m_backgroundMenu, this, kBackgroundEntries);
        menu->addSeparator();
        m_displayMenu->setTitle(tr("Displa&y"));
        menu->addMenu(m_displayMenu);
        menu->addSeparator();
        m_frameMenu->setTitle(tr("&Frame"));
        menu->addMenu(m_frameMenu);
        menu->addSeparator();
        m_backgroundMenu->setTitle(tr("&Background"));
        menu->addMenu(m_backgroundMenu);
    }
    // popup returns at once and the chosen command arrives later as a signal, which is why the hit
    // is kept in members and not passed along. The shift by one pixel puts the menu's corner up
    // and left of the clicked point.
    menu->popup(viewport()->mapToGlobal(viewPoint - QPoint(1, 1)));
}

void TirelView::copyToClipboard(const Url& url)
{
    // Shown addresses hide a password: the masked form is what is copied.
    const char* name = url.IsEmpty() ? nullptr : url.GetNameWithAnchor(1);
    // An empty address leaves the clipboard as it was instead of clearing it.
    if (name && *name && QApplication::clipboard())
        QApplication::clipboard()->setText(QString::fromLatin1(name));
}

void TirelView::slotOpenLinkDocument()
{
    DocumentManager* owner = manager();
    Document* document = currentDocument();
    Window* window = coreWindow();
    // The document must still be the one that was clicked: if another page has arrived while the
    // menu was open, the link belongs to the old page and is not followed.
    if (!owner || !document || !window || m_linkUrl.IsEmpty() || document != m_hitDocument)
        return;
    document->ClearSelection();
    // Both addresses are put into local values before loading is stopped and the new page
    // requested, so the call below depends neither on the old document nor on the members of the
    // last hit.
    const Url referrer = document->GetURL();
    const Url link = m_linkUrl;
    owner->StopLoading(true);
    // The fourth argument compares the records themselves: it is false when the link leads to the
    // record the page already has and true for a different one.
    window->OpenURL(link, referrer, false, link.GetRep() != referrer.GetRep(), -1, -1);
}

void TirelView::slotOpenLinkDocumentNewWindow()
{
    if (m_linkUrl.IsEmpty())
        return;
    // Held locally while a new window is made, so that a change to the last hit in the meantime
    // cannot alter what is opened. Unlike opening in place, this needs only the address and not
    // the clicked document.
    const Url link = m_linkUrl;
    Window* window = WindowListServices::Installed()->OpenNewWindow();
    if (!window)
        return;
    Document* document = window->GetCurrentDoc();
    const Url referrer = document ? document->GetURL() : Url();
    window->OpenURL(link, referrer, false, true, -1, -1);
}

void TirelView::slotCopyLinkAddress()
{
    copyToClipboard(m_linkUrl);
}

void TirelView::slotSaveLinkDocumentAs()
{
    Window* window = coreWindow();
    DocumentManager* owner = window ? window->GetDocManager0() : nullptr;
    if (!owner || m_linkUrl.IsEmpty())
        return;
    // The loaded document is offered for saving instead of being shown.
    owner->SetViewerAction(1);
    owner->OpenURL(m_linkUrl, Url(), false, false, 0, 0, false);
}

void TirelView::slotCopyImageAddress()
{
    if (coreWindow() && coreWindow()->GetCurrentDoc())
        copyToClipboard(m_imageUrl);
}

// Loads one image into the document, by its element when there is one and by its address
// otherwise. The callers pass one of the two and null for the other.
void TirelView::loadImage(Document* document, HtmlElement* element, const Url* url)
{
    Window* window = coreWindow();
    if (!window || !document)
        return;
    // Progress is started only from states 2 and 3. In other states the window's current progress
    // is left alone, both here and when nothing could be started.
    const bool idle = window->GetState() == 2 || window->GetState() == 3;
    if (idle) {
        window->StartProgress(true);
        window->SetState(0);
        window->SetState(1);
    }
    if (!window->GetShowImages())
        window->SetImageMode(2);
    // Zero means that nothing was started. It is also the result when neither an element nor an
    // address was given.
    const int started = element ? document->LoadElementImage(element) : url ? document->LoadImageURL(*url) : 0;
    // Takes back the progress begun above, since no load will come to end it. The window ends in
    // state 2 even if it was in state 3 before.
    if (!started && idle) {
        window->ResetProgress();
        window->SetState(2);
    }
}

void TirelView::slotShowImage()
{
    Window* window = coreWindow();
    if (!window || !window->GetDocManager0() || !currentDocument())
        return;
    // The element is looked up afresh, so the command does nothing when the page has changed or
    // another image now lies under the point.
    if (HtmlElement* element = hitImageElement())
        loadImage(currentDocument(), element, nullptr);
}

void TirelView::slotBackgroundReload()
{
    Window* active = ActiveWindow(coreWindow());
    Document* document = active ? active->GetCurrentDoc() : nullptr;
    const Url* background = document ? document->GetBackgroundImageUrl() : nullptr;
    if (!background || background->IsEmpty())
        return;
    // loadImage gets a pointer, and this local value keeps the address valid for the whole call
    // whatever happens to the document's own.
    const Url copy = *background;
    loadImage(document, nullptr, &copy);
}

void TirelView::slotBackgroundCopyAddress()
{
    Window* active = ActiveWindow(coreWindow());
    Document* document = active ? active->GetCurrentDoc() : nullptr;
    if (const Url* background = document ? document->GetBackgroundImageUrl() : nullptr)
        copyToClipboard(*background);
}

void TirelView::slotFrameViewSource()
{
    DocumentManager* owner = manager();
    FrameElement* frame = owner ? owner->GetFrameElement() : nullptr;
    Window* window = coreWindow();
    // The frame is made the active one before the signal goes out, since directly connected
    // receivers run during the emit. The signal is sent even when the device has no frame.
    if (frame && owner->GetCurrentDoc() && window && window->GetCurrentDoc())
        window->GetCurrentDoc()->SetActiveFrame(frame);
    emit viewFrameSource();
}

void TirelView::slotFrameCopyAddress()
{
    slotCopyDocumentAddress();
}

void TirelView::slotFrameMaximize()
{
    Window* active = ActiveWindow(coreWindow());
    Document* document = active ? active->GetCurrentDoc() : nullptr;
    if (!document || !document->IsFrameset())
        return;
    const Url address = document->GetURL();
    active->OpenURL(address, Url(), true, false, -1, 0);
}

void TirelView::saveImage(const Url& url, const QString& caption)
{
    if (url.IsEmpty())
        return;
    QString suggested;
    // The name is an array the caller must free with delete[], so it is converted first and
    // released at once. Without a name the dialog starts with an empty suggestion.
    if (char* name = url.GetSuggestedFileName(true)) {
        suggested = QString::fromLocal8Bit(name);
        delete[] name;
    }
    // Only the last part of a suggested path is kept: "a/b/pic.gif" becomes "pic.gif", which also
    // selects the GIF filter.
    const QString shown = QFileInfo(suggested).fileName();
    QString path;
    if (!StandardDialogs::Installed()->chooseSaveFile(path, this, caption, shown, imageFilter(shown), tr("Save image")))
        return;
    // The encoded name needs a variable of its own, because constData points into it and must stay
    // valid during the save.
    const QByteArray file = QFile::encodeName(path);
    // A save that writes nothing is said, never passed over.
    if (!url.GetRep()->SaveAsFile(file.constData()))
        QMessageBox::warning(this, caption, tr("Could not save the image in %1.").arg(path));
}

void TirelView::slotSaveImage()
{
    saveImage(m_imageUrl, tr("Save image as..."));
}

void TirelView::slotBackgroundSave()
{
    Window* active = ActiveWindow(coreWindow());
    Document* document = active ? active->GetCurrentDoc() : nullptr;
    const Url* background = document ? document->GetBackgroundImageUrl() : nullptr;
    // A document without a background gives null and nothing happens. An empty address is turned
    // away in saveImage.
    if (background)
        saveImage(*background, tr("Save background image as..."));
}

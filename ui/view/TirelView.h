// ui/view/TirelView.h
// The scrolling view a document is painted into: paints, sizes and mouse to its device; scrolling keys and wheel.
#pragma once

#include "layout/devices/DeviceView.h"
#include "url/registry/Url.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QPointer>
#include <QString>

class Document;
class HtmlElement;
class LinkToolTip;
class QMenu;
class OutputDevice;
class QStackedWidget;
class QTimer;
class DocumentManager;
class Window;

// Made by its OutputDevice, which owns it. It knows the core only through that device: the
// device's manager, that manager's window and its current document. Positions given to
// the device are contents pixels (viewport pixels plus the scroll position).
class TirelView : public QAbstractScrollArea, public DeviceView {
    Q_OBJECT
public:
    // Scrolling steps of the arrow keys, the wheel and automatic scrolling, in pixels.
    static constexpr int kLineStep = 10;
    static constexpr int kAutoScrollMilliseconds = 10;

    TirelView(OutputDevice* device, QStackedWidget* stack, const char* name);
    ~TirelView() override;

    OutputDevice* device() const { return m_device; }
    int contentsX() const;
    int contentsY() const;
    int contentsWidth() const { return m_contentsWidth; }
    int contentsHeight() const { return m_contentsHeight; }
    int visibleWidth() const;
    int visibleHeight() const;
    void setContentsPos(int x, int y);
    void scrollBy(int dx, int dy);
    void resizeContents(int width, int height);
    void makeCurrent();
    bool isDragPending() const { return m_dragPending; }

    // What the device asks of its view.
    QAbstractScrollArea* Widget() override { return this; }
    void ResizeContents(int width, int height) override { resizeContents(width, height); }
    void SetContentsPos(int x, int y) override { setContentsPos(x, y); }
    int ContentsX() const override { return contentsX(); }
    int ContentsY() const override { return contentsY(); }
    int VisibleWidth() const override { return visibleWidth(); }
    int VisibleHeight() const override { return visibleHeight(); }
    void UpdateContents(int x, int y, int width, int height) override;
    void SetScrollBarsOn(bool vertical, bool horizontal) override;
    void MakeCurrent() override { makeCurrent(); }
    void DropDevice() override { m_device = nullptr; }

public slots:
    void fullScreen(bool on);
    void contentsMoved(int x, int y);
    void slotAutoScroll();
    void slotPrevious();
    void slotNext();
    void slotReload();
    void slotStop();
    void slotHome();
    void slotCopy();
    void slotDuplicateWindow();
    void slotClose();
    void slotCopyDocumentAddress();
    virtual void backward() {}
    virtual void forward() {}
    virtual void home() {}
    virtual void copy();

    // The context menus' commands: they act on the last right click's hit test.
    void slotOpenLinkDocument();
    void slotOpenLinkDocumentNewWindow();
    void slotAddLinkDocumentToBookmarks() {}
    void slotCopyLinkAddress();
    void slotSaveLinkDocumentAs();
    void slotLinkPresentation() {}
    void slotShowImage();
    void slotCopyImage() {}
    void slotSaveImage();
    void slotCopyImageAddress();
    void slotAddDocumentToHotlist() {}
    void slotDisplay() {}
    void slotFrame() {}
    void slotBackground() {}
    void slotLinksFromThisWindow() {}
    void slotLinksInThisWindow() {}
    void slotFrameViewSource();
    void slotFrameSaveAs() {}
    void slotFrameAddToBookmarks() {}
    void slotFrameCopyAddress();
    void slotFrameReload() {}
    void slotFrameLoadAllImages() {}
    void slotFrameMaximize();
    void slotBackgroundCopy() {}
    void slotBackgroundSave();
    void slotBackgroundCopyAddress();
    void slotBackgroundReload();

public:
    // What lies under a point in viewport pixels: bit 0 a link, bit 1 an image. Keeps the
    // link and image addresses and the point for the commands that follow.
    int hitTest(const QPoint& viewPoint);
    // Builds the menu of what lies under the contents point and pops it up.
    void showContextMenu(const QPoint& contentsPoint);
    QMenu* contextMenu() const;
    // The save dialog's filter for a suggested name, by what follows its first dot.
    static QString imageFilter(const QString& name);

signals:
    void contentsMoving(int x, int y);
    void viewFrameSource();
    void linkClicked(const QString& url);
    void backwardAvailable(bool available);
    void forwardAvailable(bool available);
    void highlighted(const QString& url);

protected:
    // The address of the link at a contents point (masked password), with or without its
    // fragment; empty when there is none.
    virtual QString linkAt(const QPoint& contentsPoint, bool withFragment);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    Window* coreWindow() const;
    QPoint toContents(const QPoint& viewportPoint) const;
    void updateScrollBars();
    void stopAutoScroll();
    void showLinkTip(const QPoint& contentsPoint);
    DocumentManager* manager() const;
    Document* currentDocument() const;
    // The image element of the last hit test, found again at its point while the document
    // is still the one that was hit; null otherwise.
    HtmlElement* hitImageElement() const;
    void loadImage(Document* document, HtmlElement* element, const Url* url);
    void saveImage(const Url& url, const QString& caption);
    static void copyToClipboard(const Url& url);
    void deleteMenus();

    OutputDevice* m_device;
    QPointer<QStackedWidget> m_stack;
    bool m_dragPending = false;
    bool m_dragging = false;
    QPoint m_pressPosition;
    QString m_dragLink;
    LinkToolTip* m_linkTip = nullptr;
    QTimer* m_autoScrollTimer = nullptr;
    int m_contentsWidth = 0;
    int m_contentsHeight = 0;

    // The last hit test. The document is kept only to compare with the current one.
    Url m_linkUrl;
    Url m_imageUrl;
    QString m_linkText;
    QPoint m_hitPoint;
    const Document* m_hitDocument = nullptr;
    bool m_hitImage = false;
    QPointer<QMenu> m_contextMenu;
    QPointer<QMenu> m_displayMenu;
    QPointer<QMenu> m_frameMenu;
    QPointer<QMenu> m_backgroundMenu;
};

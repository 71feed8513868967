// ui/seams/HotListViewInterface.h
// What the main window holds of its hot-list window: the docking flags, widths, geometry and signals.
#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class QMenu;

// The hot-list library's window derives from this; the main window knows it only through
// these calls, and connects its signals to its own slots.
class HotListViewInterface : public QWidget {
    Q_OBJECT
public:
    explicit HotListViewInterface(QWidget* parent = nullptr);
    ~HotListViewInterface() override;

    virtual bool isDocked() const = 0;
    virtual void setDocked(bool docked) = 0;
    virtual bool isDockedLeft() const = 0;
    virtual void setDockedLeft(bool left) = 0;
    virtual bool isShown() const = 0;
    virtual void setShown(bool shown) = 0;
    virtual bool stayOnTop() const = 0;
    virtual void setStayOnTop(bool on) = 0;
    // The remembered docked width (-1: none yet).
    virtual int dockedWidth() const = 0;
    // Stores the current width when the window is visible and docked.
    virtual void rememberDockedWidth() = 0;
    // The floating window's rectangle, empty until set.
    virtual QRect geometryHint() const = 0;
    virtual void setGeometryHint(const QRect& rect) = 0;
    // Re-reads the hot-list preferences.
    virtual void reconfigure() = 0;
    // Adds the active document to the hot list.
    virtual void slotAddCurrent() = 0;
    // The main window's bookmark menu, which the hot list fills with its main folder.
    virtual void setBookmarkMenu(QMenu* menu) = 0;
    // The menu of the active folder's contents (null: none), as `activeMenuChanged` last gave it.
    virtual QMenu* activeFolderMenu() const { return nullptr; }

signals:
    void newUrl(const QString& url);
    void newUrls(const QStringList& urls);
    void statusMessage(const QString& text);
    void activeMenuChanged(QMenu* menu);
};

// ui/dnd/DndFilter.h
// The event filter that takes address drops on the workspace and the document windows and hands each address on.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QMimeData;
class QWidget;

// Installed by the main window on its workspace and on every document window. Drags that
// carry addresses are accepted; a drop asks first when it brings many addresses
// (confirmOpen) and then reports each address to open, the first with the window it fell
// on, the rest with none (new windows). Only addresses of the schemes a user opens by hand
// (http, https, ftp, gopher, wais, file) are taken: a drop is outside input, and a script
// address would run in the page it lands on.
class DndFilter : public QObject {
    Q_OBJECT
public:
    DndFilter(QObject* parent, bool flag);
    ~DndFilter() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // True to go on: fewer documents than the limit (below 1: the default, 5), or Yes.
    static bool confirmOpen(QWidget* parent, int count, int limit);
    // Whether Control is held at this moment.
    static bool controlPressed();
    // The addresses of the list that a drop may open, in order.
    static QStringList openableUrls(const QStringList& urls);
    // The openable addresses a drop carries, once the user agreed to open that many; false
    // when it carries no address list, none to open, or the user declined.
    static bool droppedUrls(QWidget* parent, const QMimeData* data, QStringList* urls);

    // Tools and tests answer the Control question themselves; none: the keyboard state.
    using ControlProbe = std::function<bool()>;
    static void setControlProbe(ControlProbe probe);

signals:
    void urlDecoded(const QString& url, QObject* target, bool control);

private:
    bool m_flag;
};

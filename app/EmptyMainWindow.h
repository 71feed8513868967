// app/EmptyMainWindow.h
// The main window until the user interface exists: an empty window that keeps the address it was asked to open.
#pragma once

#include <QMainWindow>
#include <QString>

class EmptyMainWindow : public QMainWindow {
public:
    explicit EmptyMainWindow(bool bare, QWidget* parent = nullptr);

    // Keeps the address; no document is loaded yet.
    void openUrl(const QString& address);
    void placeStatusBar() {}
    bool bareMode() const { return m_bare; }
    const QString& openedAddress() const { return m_address; }

private:
    bool m_bare;
    QString m_address;
};

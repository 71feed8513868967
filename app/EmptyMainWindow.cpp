// app/EmptyMainWindow.cpp
// The main window until the user interface exists: an empty window that keeps the address it was asked to open.
#include "app/EmptyMainWindow.h"

EmptyMainWindow::EmptyMainWindow(bool bare, QWidget* parent) : QMainWindow(parent), m_bare(bare)
{
    setWindowTitle(QStringLiteral("Tirel"));
}

void EmptyMainWindow::openUrl(const QString& address)
{
    m_address = address;
}

// windows/seams/DocumentWindowFactory.cpp
// What the window list asks of the main window: a new document window with its core window.
#include "windows/seams/DocumentWindowFactory.h"

namespace {

DocumentWindowFactory* g_installed = nullptr;

}  // namespace

DocumentWindowFactory::~DocumentWindowFactory()
{
    if (g_installed == this)
        g_installed = nullptr;
}

Window* DocumentWindowFactory::NewSizedDocumentWindow(int, int)
{
    return NewDocumentWindow();
}

void DocumentWindowFactory::Install(DocumentWindowFactory* factory)
{
    g_installed = factory;
}

DocumentWindowFactory* DocumentWindowFactory::Installed()
{
    return g_installed;
}

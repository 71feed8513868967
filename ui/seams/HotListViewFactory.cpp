// ui/seams/HotListViewFactory.cpp
// The seam through which the main window makes its one hot-list window.
#include "ui/seams/HotListViewFactory.h"

namespace {

HotListViewFactory* g_installed = nullptr;

}  // namespace

HotListViewFactory::~HotListViewFactory()
{
    if (g_installed == this)
        g_installed = nullptr;
}

void HotListViewFactory::Install(HotListViewFactory* factory)
{
    g_installed = factory;
}

HotListViewFactory* HotListViewFactory::Installed()
{
    return g_installed;
}

// app/ProgramViewerList.cpp
// The program's holder of its viewer list: the globals table owns it and the registry points at it.
#include "app/ProgramViewerList.h"

#include "app/Globals.h"
#include "core/viewers/ViewerList.h"
#include "url/registry/UrlRegistry.h"

ViewerList* ProgramViewerList::Current()
{
    return m_globals.viewers.get();
}

void ProgramViewerList::Replace(std::unique_ptr<ViewerList> list)
{
    if (m_globals.registry)
        m_globals.registry->SetViewers(list.get());
    m_globals.viewers = std::move(list);
}

// app/ProgramViewerList.h
// The program's holder of its viewer list: the globals table owns it and the registry points at it.
#pragma once

#include "core/viewers/ViewerListHost.h"

struct Globals;

class ProgramViewerList : public ViewerListHost {
public:
    explicit ProgramViewerList(Globals& globals) : m_globals(globals) {}

    ViewerList* Current() override;
    // The registry is pointed at the new list before the old one is deleted.
    void Replace(std::unique_ptr<ViewerList> list) override;

private:
    Globals& m_globals;
};

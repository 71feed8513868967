// core/viewers/ViewerListHost.h
// The holder of the program-wide viewer list, through which a page reads it and puts a copy in its place.
#pragma once

#include <memory>

class ViewerList;

// The program keeps its one ViewerList in its globals table; everything that uses it asks the
// registry each time, so a list replaced here is never reached through an old pointer.
class ViewerListHost {
public:
    virtual ~ViewerListHost();
    // The program-wide list, or null.
    virtual ViewerList* Current() = 0;
    // Deletes the program-wide list and installs the given one in its place.
    virtual void Replace(std::unique_ptr<ViewerList> list) = 0;

    // Installed by app/'s CreateGlobals (tests and tools install fakes); null uninstalls.
    static void Install(ViewerListHost* host);
    // The installed holder, or null when none is.
    static ViewerListHost* Installed();
};

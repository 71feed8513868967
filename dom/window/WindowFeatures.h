// dom/window/WindowFeatures.h
// The features text of a script's window.open: the size and the scroll-bar value of the new window.
#pragma once

// "width" and "height" are decimal numbers (0 when absent, malformed or above the largest
// window side: the usual size); "scrollbars" is 1 when absent, empty or "yes", else its
// decimal number (0 when it is none). Other names, "location" among them, are read and not
// used; entries without a name or an "=" count as absent.
struct WindowFeatures {
    int width = 0;
    int height = 0;
    int scrollbars = 1;

    static WindowFeatures Parse(const char* text);
};

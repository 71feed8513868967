// ui/prefs/ButtonHoverStyle.h
// How toolbar, window-bar and link-bar buttons under the mouse are highlighted, for this run only.
#pragma once

#include <QColor>

// One program-wide record, back to its initial values at every start; the accessibility page
// changes it and the button painters read it each time they paint a hovered button.
struct ButtonHoverStyle {
    bool highlightBackground = true;
    bool highlightText = true;
    QColor textColor = QColor(0, 0, 255);

    static ButtonHoverStyle& Global();
};

// ui/prefs/PageLayout.h
// What the preference pages' layouts share: the dialog spacing, the margin on request, check boxes added to a group.
#pragma once

class QCheckBox;
class QLayout;
class QString;
class QVBoxLayout;
class QWidget;
class VerticalButtonGroup;

class PageLayout {
public:
    // The spacing of the dialogs, and their margin when the flag asks for one (else none).
    static void setDialogSpacing(QLayout* layout, bool margin);
    // A vertical layout on the page with that spacing and margin.
    static QVBoxLayout* vertical(QWidget* page, bool margin);
    // A check box with the text, added below the group's other options.
    static QCheckBox* addCheckBox(VerticalButtonGroup* group, const QString& text);
};

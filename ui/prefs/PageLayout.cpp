// ui/prefs/PageLayout.cpp
// What the preference pages' layouts share: the dialog spacing, the margin on request, check boxes added to a group.
#include "ui/prefs/PageLayout.h"

#include "ui/dialogs/DialogBase.h"
#include "ui/dialogs/VerticalButtonGroup.h"

#include <QBoxLayout>
#include <QCheckBox>

void PageLayout::setDialogSpacing(QLayout* layout, bool margin)
{
    layout->setSpacing(DialogBase::spacingHint());
    const int edge = margin ? DialogBase::marginHint() : 0;
    layout->setContentsMargins(edge, edge, edge, edge);
}

QVBoxLayout* PageLayout::vertical(QWidget* page, bool margin)
{
    auto* layout = new QVBoxLayout(page);
    setDialogSpacing(layout, margin);
    return layout;
}

QCheckBox* PageLayout::addCheckBox(VerticalButtonGroup* group, const QString& text)
{
    auto* box = new QCheckBox(text, group);
    group->layout()->addWidget(box);
    return box;
}

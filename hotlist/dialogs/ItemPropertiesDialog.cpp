// hotlist/dialogs/ItemPropertiesDialog.cpp
// The "Item properties" dialog of one folder or bookmark; the caller applies what was typed.
#include "hotlist/dialogs/ItemPropertiesDialog.h"

#include "hotlist/dialogs/ItemPropertiesWidget.h"

// Wraps an ItemPropertiesWidget, filled from the item, in a modal or modeless dialog. The four
// getters read the widget's live fields by index, 0 to 3, so they have to be called while the
// dialog still exists. The indexes must stay in step with ItemPropertiesWidget::text, which
// answers an unknown one with an empty string.
ItemPropertiesDialog::ItemPropertiesDialog(const HotListItem* item, QWidget* parent, const char* name, bool modal)
    : DialogBase(parent, name, modal, tr("Item properties"), Help | Ok | Cancel, Ok, true)
{
    m_widget = new ItemPropertiesWidget(item, this, "itemproperties", false);
    setMainWidget(m_widget);
    enableButton(Help, false);
    m_widget->setFocus();
}

void ItemPropertiesDialog::slotHelp()
{
}

QString ItemPropertiesDialog::name() const
{
    return m_widget->text(0);
}

QString ItemPropertiesDialog::nickname() const
{
    return m_widget->text(1);
}

QString ItemPropertiesDialog::url() const
{
    return m_widget->text(2);
}

QString ItemPropertiesDialog::description() const
{
    return m_widget->text(3);
}

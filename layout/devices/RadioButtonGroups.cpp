// layout/devices/RadioButtonGroups.cpp
// Making, filling and dropping radio-button groups.
#include "layout/devices/RadioButtonGroups.h"

#include <QButtonGroup>

RadioButtonGroups::~RadioButtonGroups()
{
    // The map owns its groups, not the buttons in them.
    qDeleteAll(m_groups);
}

QString RadioButtonGroups::Key(int formNumber, const char* name)
{
    // Form 2 with the name "Size" gives "2_size"; a null name counts as an empty one.
    return (QString::number(formNumber) + QLatin1Char('_') + QString::fromLatin1(name ? name : "")).toLower();
}

void RadioButtonGroups::Add(QAbstractButton* button, int formNumber, const char* name)
{
    if (!button)
        return;
    // For a new key operator[] inserts a null pointer, and the reference lets the new group go
    // straight into the map.
    QButtonGroup*& group = m_groups[Key(formNumber, name)];
    if (!group)
        group = new QButtonGroup();
    group->addButton(button, -1);
}

void RadioButtonGroups::Remove(QAbstractButton* button, int formNumber, const char* name)
{
    const auto it = m_groups.find(Key(formNumber, name));
    if (it == m_groups.end() || !button)
        return;
    (*it)->removeButton(button);
    if ((*it)->buttons().isEmpty()) {
        // The group is deleted first, since erase invalidates the iterator that leads to it.
        delete *it;
        m_groups.erase(it);
    }
}

QButtonGroup* RadioButtonGroups::Find(int formNumber, const char* name) const
{
    return m_groups.value(Key(formNumber, name), nullptr);
}

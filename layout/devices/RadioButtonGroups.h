// layout/devices/RadioButtonGroups.h
// The radio-button groups of a device's document: one exclusive group per form and control name.
#pragma once

#include <QHash>
#include <QString>

class QAbstractButton;
class QButtonGroup;

// Keyed by the form number in decimal, "_" and the control's NAME, without case.
class RadioButtonGroups {
public:
    RadioButtonGroups() = default;
    ~RadioButtonGroups();
    RadioButtonGroups(const RadioButtonGroups&) = delete;
    RadioButtonGroups& operator=(const RadioButtonGroups&) = delete;

    // Makes the group on first use and puts the button into it.
    void Add(QAbstractButton* button, int formNumber, const char* name);
    // Takes the button out; a group left without buttons goes.
    void Remove(QAbstractButton* button, int formNumber, const char* name);
    // The group of that form and name, or null.
    QButtonGroup* Find(int formNumber, const char* name) const;
    int Count() const { return static_cast<int>(m_groups.size()); }

private:
    static QString Key(int formNumber, const char* name);

    QHash<QString, QButtonGroup*> m_groups;
};

// ui/prefs/apps/AssociateWidget.h
// The "Associate filetypes" preference page: the known MIME types with their action, extensions, program and plug-ins.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class ViewerList;

// Reading makes a private copy of the program-wide viewer list; the first write after a read
// puts that copy in the program-wide list's place and saves it, and later writes store only
// "Trust Server Types". The actions, programs and types edited on the page are shown only.
class AssociateWidget : public ConfigureWidget {
    Q_OBJECT
public:
    AssociateWidget(QWidget* parent, const char* name, bool margin);
    ~AssociateWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

    // The copy read last and not yet handed over, or null.
    const ViewerList* workingCopy() const { return m_copy.get(); }

public slots:
    void slotTypeChanged(const QString& type);
    void slotNewFiletypeClicked();
    void slotEditFiletypeClicked();
    void slotDeleteFiletypeClicked();

private:
    QListWidget* m_types;
    QLineEdit* m_extensions;
    QRadioButton* m_showInternal;
    QRadioButton* m_save;
    QRadioButton* m_ask;
    QRadioButton* m_run;
    QRadioButton* m_defaultApplication;
    QRadioButton* m_otherApplication;
    QRadioButton* m_plugin;
    QLineEdit* m_defaultField;
    QLineEdit* m_otherField;
    QComboBox* m_plugins;
    QCheckBox* m_trust;
    std::unique_ptr<ViewerList> m_copy;
};

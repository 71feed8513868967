// ui/prefs/apps/PluginWidget.h
// The "Plugins" preference page: plug-ins, the scripting language and its error messages switched on and off.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

class QCheckBox;
class QPushButton;
class QTreeWidget;

// The plug-in list stays empty and "Enable &Java" off and greyed. Writing only sets the keys:
// the next commit (another page's, or the exit's) stores them.
class PluginWidget : public ConfigureWidget {
    Q_OBJECT
public:
    PluginWidget(QWidget* parent, const char* name, bool margin);
    ~PluginWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

    // Name and description twice their header's width, the path the rest (at least 100 pixels).
    void resizeColumns();

public slots:
    void slotSetPluginEnabled(bool on);
    void slotFindPlugin();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QCheckBox* m_plugins;
    QPushButton* m_find;
    QTreeWidget* m_list;
    QCheckBox* m_scripting;
    QCheckBox* m_scriptErrors;
    QCheckBox* m_java;
};

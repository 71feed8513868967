// ui/prefs/privacy/ServerFilterWidget.h
// The cookie server filter controls: a category, the filters of it and an entry field; nothing is stored yet.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

class QComboBox;
class QLineEdit;
class QListWidget;

// Shows the controls only: no preference holds cookie filters, so reading, writing and the
// buttons' slots change nothing.
class ServerFilterWidget : public ConfigureWidget {
    Q_OBJECT
public:
    ServerFilterWidget(QWidget* parent, const char* name, bool margin);
    ~ServerFilterWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

public slots:
    void slotAdd();
    void slotRemove();
    void slotRefuse();
    void slotShowFilterCategory(int index);
    void slotSetEditItem(int index);

private:
    QComboBox* m_category;
    QListWidget* m_filters;
    QLineEdit* m_entry;
};

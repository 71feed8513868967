// ui/prefs/HotListWidget.h
// The "Hotlist" preference page: the hot-list window's font choice, list columns and the bookmark menus.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Stores its keys (without committing) and has the main window reconfigure its hot list.
class HotListWidget : public ConfigureWidget {
    Q_OBJECT
public:
    HotListWidget(QWidget* parent, const char* name, bool margin);
    ~HotListWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

public slots:
    void slotSetAcceptDefaultFont(bool on);
    void slotChooseFont();

private:
    QCheckBox* m_useDefaultFont;
    QLineEdit* m_sample;
    QPushButton* m_chooseFont;
    QCheckBox* m_lastVisited;
    QCheckBox* m_created;
    QCheckBox* m_autoResize;
    QCheckBox* m_showUrl;
    QCheckBox* m_showCommands;
    QSpinBox* m_menuWidth;
};

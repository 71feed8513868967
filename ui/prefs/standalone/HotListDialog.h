// ui/prefs/standalone/HotListDialog.h
// "Hotlist preferences": the hot-list preference page alone in a dialog with Help, OK and Cancel.
#pragma once

#include "ui/prefs/standalone/PageDialog.h"

class HotListWidget;

class HotListDialog : public PageDialog {
    Q_OBJECT
public:
    HotListDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~HotListDialog() override;

    HotListWidget* page() const { return m_page; }

private:
    HotListWidget* m_page;
};

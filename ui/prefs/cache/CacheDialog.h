// ui/prefs/cache/CacheDialog.h
// "Cache": the history and cache page alone in a dialog with Help, OK and Cancel.
#pragma once

#include "ui/prefs/standalone/PageDialog.h"

class CacheWidget;

class CacheDialog : public PageDialog {
    Q_OBJECT
public:
    CacheDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~CacheDialog() override;

    CacheWidget* page() const { return m_page; }

private:
    CacheWidget* m_page;
};

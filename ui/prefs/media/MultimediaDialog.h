// ui/prefs/media/MultimediaDialog.h
// "Multimedia": the fuller multimedia page alone in a dialog with Help, OK and Cancel.
#pragma once

#include "ui/prefs/standalone/PageDialog.h"

class MultimediaWidget;

class MultimediaDialog : public PageDialog {
    Q_OBJECT
public:
    MultimediaDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~MultimediaDialog() override;

    MultimediaWidget* page() const { return m_page; }

private:
    MultimediaWidget* m_page;
};

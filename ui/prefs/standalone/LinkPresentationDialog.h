// ui/prefs/standalone/LinkPresentationDialog.h
// "Link presentation": the link presentation page alone in a dialog with Help, OK and Cancel.
#pragma once

#include "ui/prefs/standalone/PageDialog.h"

class LinkPresentationWidget;

class LinkPresentationDialog : public PageDialog {
    Q_OBJECT
public:
    LinkPresentationDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true);
    ~LinkPresentationDialog() override;

    LinkPresentationWidget* page() const { return m_page; }

private:
    LinkPresentationWidget* m_page;
};

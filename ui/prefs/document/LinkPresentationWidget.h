// ui/prefs/document/LinkPresentationWidget.h
// The "Links" preference page: how links and visited links are marked, how long a link counts as visited, borders.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

class QCheckBox;
class QSpinBox;

// Stores the link styles and the expiry, then commits.
class LinkPresentationWidget : public ConfigureWidget {
    Q_OBJECT
public:
    LinkPresentationWidget(QWidget* parent, const char* name, bool margin);
    ~LinkPresentationWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

private:
    // Underline, strike through, colour: [0] links not visited, [1] visited ones.
    QCheckBox* m_underline[2];
    QCheckBox* m_strike[2];
    QCheckBox* m_colour[2];
    QSpinBox* m_days;
    QSpinBox* m_hours;
    QCheckBox* m_imageFrame;
    QCheckBox* m_frame;
};

// ui/prefs/media/Multimedia2Widget.h
// The "Multimedia" preference page: which images show, animation, streaming video and background sound.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

class QCheckBox;
class QRadioButton;

// The image mode (1 none, 2 cached only, 3 all) reaches every open window as it is stored.
class Multimedia2Widget : public ConfigureWidget {
    Q_OBJECT
public:
    Multimedia2Widget(QWidget* parent, const char* name, bool margin);
    ~Multimedia2Widget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

private:
    // None, cached only, all.
    QRadioButton* m_images[3];
    QCheckBox* m_animation;
    QCheckBox* m_video;
    QCheckBox* m_sound;
};

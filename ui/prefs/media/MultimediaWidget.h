// ui/prefs/media/MultimediaWidget.h
// The fuller multimedia page: images, animation, video, sound, redirection, plug-ins, scripting and frames.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

class QCheckBox;
class QRadioButton;

// The plug-in box shows the stored setting disabled and stores it back unchanged; the Java box
// is tied to no preference; the script error box always shows and stores off.
class MultimediaWidget : public ConfigureWidget {
    Q_OBJECT
public:
    MultimediaWidget(QWidget* parent, const char* name, bool margin);
    ~MultimediaWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

    bool showNoImages() const;
    void setShowNoImages(bool on);
    bool showCachedImagesOnly() const;
    void setShowCachedImagesOnly(bool on);
    bool showAllImages() const;
    void setShowAllImages(bool on);
    bool animation() const;
    void setAnimation(bool on);
    bool streamingVideo() const;
    void setStreamingVideo(bool on);
    bool backgroundSound() const;
    void setBackgroundSound(bool on);
    bool scripting() const;
    void setScripting(bool on);
    bool frames() const;
    void setFrames(bool on);
    bool showActiveFrameBorder() const;
    void setShowActiveFrameBorder(bool on);
    bool allowWindows() const;
    void setAllowWindows(bool on);

private:
    // Checks image button index and unchecks the other two (with false, unchecks it alone).
    void setImageButton(int index, bool on);

    // None, cached only, all.
    QRadioButton* m_images[3];
    QCheckBox* m_animation;
    QCheckBox* m_video;
    QCheckBox* m_sound;
    QCheckBox* m_clientPull;
    QCheckBox* m_plugins;
    QCheckBox* m_java;
    QCheckBox* m_scripting;
    QCheckBox* m_scriptErrors;
    QCheckBox* m_frames;
    QCheckBox* m_inlineFrames;
    QCheckBox* m_activeBorder;
    QCheckBox* m_allowWindows;
};

// ui/prefs/media/Multimedia2Widget.cpp
// The "Multimedia" preference page: which images show, animation, streaming video and background sound.
#include "ui/prefs/media/Multimedia2Widget.h"

#include "core/prefs/Prefs.h"
#include "ui/dialogs/VerticalButtonGroup.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PagePrefs.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>

Multimedia2Widget::Multimedia2Widget(QWidget* parent, const char* name, bool margin) : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);
    auto* images = new VerticalButtonGroup(tr("Images"), this);
    top->addWidget(images);
    const QString texts[3] = {tr("Show &no images"), tr("&Show cached images only"), tr("Show all &images")};
    for (int index = 0; index < 3; ++index) {
        m_images[index] = new QRadioButton(texts[index], images);
        images->layout()->addWidget(m_images[index]);
    }
    images->buttonGroup()->setExclusive(true);
    auto* video = new VerticalButtonGroup(tr("Video"), this);
    top->addWidget(video);
    m_animation = PageLayout::addCheckBox(video, tr("Enable &animation"));
    m_video = PageLayout::addCheckBox(video, tr("Enable streaming &video"));
    auto* sound = new VerticalButtonGroup(tr("Sound"), this);
    top->addWidget(sound);
    m_sound = PageLayout::addCheckBox(sound, tr("Enable &background sound and music"));
    top->addStretch(1);
}

Multimedia2Widget::~Multimedia2Widget() = default;

void Multimedia2Widget::readSettings(bool)
{
    const Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    const int shown = !prefs->GetShowFigures() ? 0 : !prefs->GetLoadFigures() ? 1 : 2;
    m_images[shown]->setChecked(true);
    m_animation->setChecked(prefs->GetShowAnimation() != 0);
    m_video->setChecked(prefs->GetShowVideo() != 0);
    m_sound->setChecked(prefs->GetPlayBackgroundSound() != 0);
}

void Multimedia2Widget::writeSettings()
{
    Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    prefs->SetFigureMode(m_images[0]->isChecked() ? 1 : m_images[1]->isChecked() ? 2 : 3);
    prefs->SetMultimedia(m_animation->isChecked() ? 1 : 0, m_video->isChecked() ? 1 : 0, m_sound->isChecked() ? 1 : 0);
    PagePrefs::Commit(this);
}

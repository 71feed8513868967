// ui/prefs/media/MultimediaWidget.cpp
// The fuller multimedia page: images, animation, video, sound, redirection, plug-ins, scripting and frames.
#include "ui/prefs/media/MultimediaWidget.h"

#include "core/prefs/Prefs.h"
#include "ui/dialogs/VerticalButtonGroup.h"
#include "ui/prefs/PageLayout.h"
#include "ui/prefs/PagePrefs.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>

namespace {

VerticalButtonGroup* TightGroup(const QString& title, QWidget* parent)
{
    auto* group = new VerticalButtonGroup(title, parent);
    group->layout()->setSpacing(0);
    return group;
}

}  // namespace

MultimediaWidget::MultimediaWidget(QWidget* parent, const char* name, bool margin) : ConfigureWidget(parent, name)
{
    QVBoxLayout* top = PageLayout::vertical(this, margin);
    VerticalButtonGroup* images = TightGroup(tr("Images"), this);
    top->addWidget(images);
    const QString texts[3] = {tr("Show &no images"), tr("&Show cached images only"), tr("&Show all images")};
    for (int index = 0; index < 3; ++index) {
        m_images[index] = new QRadioButton(texts[index], images);
        images->layout()->addWidget(m_images[index]);
    }
    images->buttonGroup()->setExclusive(true);

    VerticalButtonGroup* video = TightGroup(tr("Video"), this);
    top->addWidget(video);
    m_animation = PageLayout::addCheckBox(video, tr("Enable &animation"));
    m_video = PageLayout::addCheckBox(video, tr("Enable streaming &video"));
    m_sound = PageLayout::addCheckBox(video, tr("Enable &background sound and music"));
    m_clientPull = PageLayout::addCheckBox(video, tr("Enable a&utomatic redirection"));
    m_plugins = PageLayout::addCheckBox(video, tr("Enable &plug-ins"));
    m_java = PageLayout::addCheckBox(video, tr("Enable &Java"));

    VerticalButtonGroup* scripting = TightGroup(tr("Scripting"), this);
    top->addWidget(scripting);
    m_scripting = PageLayout::addCheckBox(scripting, tr("&Enable scripting languages"));
    m_scriptErrors = PageLayout::addCheckBox(scripting, tr("Enable scripting language error &messages"));

    VerticalButtonGroup* extensions = TightGroup(tr("Extensions"), this);
    top->addWidget(extensions, 10, Qt::AlignTop);
    m_frames = PageLayout::addCheckBox(extensions, tr("&Enable frames"));
    m_inlineFrames = PageLayout::addCheckBox(extensions, tr("E&nable inline frames"));
    m_activeBorder = PageLayout::addCheckBox(extensions, tr("&Always show active frame border"));
    m_allowWindows = PageLayout::addCheckBox(extensions, tr("Allow documents to create windows"));
}

MultimediaWidget::~MultimediaWidget() = default;

void MultimediaWidget::setImageButton(int index, bool on)
{
    if (!on) {
        // An exclusive group keeps one button checked; lifting it lets this one go.
        QButtonGroup* group = m_images[index]->group();
        const bool exclusive = group && group->exclusive();
        if (group)
            group->setExclusive(false);
        m_images[index]->setChecked(false);
        if (group)
            group->setExclusive(exclusive);
        return;
    }
    for (int other = 0; other < 3; ++other)
        m_images[other]->setChecked(other == index);
}

bool MultimediaWidget::showNoImages() const
{
    return m_images[0]->isChecked();
}
void MultimediaWidget::setShowNoImages(bool on)
{
    setImageButton(0, on);
}
bool MultimediaWidget::showCachedImagesOnly() const
{
    return m_images[1]->isChecked();
}
void MultimediaWidget::setShowCachedImagesOnly(bool on)
{
    setImageButton(1, on);
}
bool MultimediaWidget::showAllImages() const
{
    return m_images[2]->isChecked();
}
void MultimediaWidget::setShowAllImages(bool on)
{
    setImageButton(2, on);
}
bool MultimediaWidget::animation() const
{
    return m_animation->isChecked();
}
void MultimediaWidget::setAnimation(bool on)
{
    m_animation->setChecked(on);
}
bool MultimediaWidget::streamingVideo() const
{
    return m_video->isChecked();
}
void MultimediaWidget::setStreamingVideo(bool on)
{
    m_video->setChecked(on);
}
bool MultimediaWidget::backgroundSound() const
{
    return m_sound->isChecked();
}
void MultimediaWidget::setBackgroundSound(bool on)
{
    m_sound->setChecked(on);
}
bool MultimediaWidget::scripting() const
{
    return m_scripting->isChecked();
}
void MultimediaWidget::setScripting(bool on)
{
    m_scripting->setChecked(on);
}
bool MultimediaWidget::frames() const
{
    return m_frames->isChecked();
}
void MultimediaWidget::setFrames(bool on)
{
    m_frames->setChecked(on);
}
bool MultimediaWidget::showActiveFrameBorder() const
{
    return m_activeBorder->isChecked();
}
void MultimediaWidget::setShowActiveFrameBorder(bool on)
{
    m_activeBorder->setChecked(on);
}
bool MultimediaWidget::allowWindows() const
{
    return m_allowWindows->isChecked();
}
void MultimediaWidget::setAllowWindows(bool on)
{
    m_allowWindows->setChecked(on);
}

void MultimediaWidget::readSettings(bool)
{
    const Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    setImageButton(!prefs->GetShowFigures() ? 0 : !prefs->GetLoadFigures() ? 1 : 2, true);
    m_animation->setChecked(prefs->GetShowAnimation() != 0);
    m_video->setChecked(prefs->GetShowVideo() != 0);
    m_sound->setChecked(prefs->GetPlayBackgroundSound() != 0);
    m_clientPull->setChecked(prefs->GetClientPull() != 0);
    m_plugins->setChecked(prefs->GetPlugins() != 0);
    m_plugins->setEnabled(false);
    m_java->setChecked(false);
    m_java->setEnabled(false);
    m_scripting->setChecked(prefs->GetScripting() != 0);
    m_scriptErrors->setChecked(prefs->GetJavaScriptErrors() != 0);
    m_scriptErrors->setEnabled(false);
    m_scriptErrors->setChecked(false);
    m_frames->setChecked(prefs->GetFrames() != 0);
    m_inlineFrames->setChecked(prefs->GetIFrames() != 0);
    m_activeBorder->setChecked(prefs->GetFramesShowActive() != 0);
    m_allowWindows->setChecked(prefs->GetIgnoreTarget() == 0);
}

void MultimediaWidget::writeSettings()
{
    Prefs* prefs = PagePrefs::Current();
    if (!prefs)
        return;
    auto on = [](const QCheckBox* box) { return box->isChecked() ? 1 : 0; };
    prefs->SetFigureMode(showNoImages() ? 1 : showCachedImagesOnly() ? 2 : 3);
    prefs->SetMultimedia(on(m_animation), on(m_video), on(m_sound));
    prefs->SetClientPull(on(m_clientPull));
    prefs->SetJavaScriptErrors(on(m_scriptErrors));
    prefs->SetExtensions(on(m_frames), on(m_inlineFrames), on(m_scripting), on(m_plugins));
    prefs->SetFramesShowActive(on(m_activeBorder));
    prefs->SetIgnoreTarget(m_allowWindows->isChecked() ? 0 : 1);
    PagePrefs::Commit(this);
}

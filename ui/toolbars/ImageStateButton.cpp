// ui/toolbars/ImageStateButton.cpp
// The address bar's image button: no images, shown images or loaded images; each click moves to the next.
#include "ui/toolbars/ImageStateButton.h"

ImageStateButton::ImageStateButton(QWidget* parent, int initialState, const char* name) : ToolBarButton(parent, name)
{
    setToolTip(tr("Toggle loading of images"));
    setLabels({tr("Load"), tr("Show"), tr("Off")});
    connect(this, &QToolButton::clicked, this, &ImageStateButton::slotClicked);
    setState(initialState);
}

void ImageStateButton::setState(int state)
{
    m_state = state >= Off && state <= Load ? state : Off;
    static const char* const kLabels[] = {"Off", "Show", "Load"};
    // Images 19 "No Images", 18 "Show Images", 17 "Load Images" of the address bar.
    setToolbarImage(1, 19 - m_state);
    setText(tr(kLabels[m_state]));
    emit stateChanged(m_state);
}

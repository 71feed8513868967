// ui/toolbars/ImageStateButton.h
// The address bar's image button: no images, shown images or loaded images; each click moves to the next.
#pragma once

#include "ui/toolbars/ToolBarButton.h"

class ImageStateButton : public ToolBarButton {
    Q_OBJECT
public:
    enum ImageState : int {
        Off = 0,
        Show = 1,
        Load = 2
    };

    // Starts in the state of "Load Figures", else "Show Figures", else Off.
    ImageStateButton(QWidget* parent, int initialState, const char* name = "imageloading");
    int state() const { return m_state; }

public slots:
    void setState(int state);

signals:
    void stateChanged(int state);

private:
    void slotClicked() { setState((m_state + 1) % 3); }

    int m_state = Off;
};

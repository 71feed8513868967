// ui/prefs/WindowWidget.h
// The "Windows" preference page: new document windows, their bars and the default zoom.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

#include <QStringList>

class QCheckBox;
class QComboBox;

// Writes its keys and commits; "Apply settings to open windows" pushes the bars and the zoom
// to the open windows without storing anything.
class WindowWidget : public ConfigureWidget {
    Q_OBJECT
public:
    WindowWidget(QWidget* parent, const char* name, bool margin);
    ~WindowWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

    // The 21 zoom texts, "20%" to "1000%".
    static QStringList zoomTexts();
    // The zoom of a text: a trailing "%" dropped, the rest an unsigned number's low 16 bits,
    // else 100.
    static int zoomOf(const QString& text);

public slots:
    void applySettings();

private:
    QCheckBox* m_maximize;
    QCheckBox* m_autoTile;
    QCheckBox* m_avoidFlicker;
    QCheckBox* m_dropdown;
    QCheckBox* m_animation;
    QCheckBox* m_scrollBars;
    QCheckBox* m_progressBar;
    QCheckBox* m_toolbars;
    QCheckBox* m_windowSize;
    QCheckBox* m_restoreFocus;
    QCheckBox* m_newWindow;
    QCheckBox* m_createWindows;
    QComboBox* m_zoom;
};

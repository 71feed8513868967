// ui/prefs/ToolbarWidget.h
// The "Toolbars" preference page: button looks, the interface fonts and popup help.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

#include <QFont>

class ColorButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// Writes its keys, has the main window rebuild its toolbars, then commits. The image set
// and the three colours are offered but stored nowhere.
class ToolbarWidget : public ConfigureWidget {
    Q_OBJECT
public:
    ToolbarWidget(QWidget* parent, const char* name, bool margin);
    ~ToolbarWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

    QFont entryFont(int index) const { return m_fonts[index == 1 ? 1 : 0]; }

public slots:
    void slotAddImageSet();
    void slotChooseFont();
    void slotShowSelectedFont();
    void slotSetUseSystemDefault(bool on);

private:
    // 0 images only, 1 text only, 2 images and text: the buttons' stored form.
    static int TypeOf(QRadioButton* const buttons[3]);
    static void ShowType(QRadioButton* const buttons[3], int type);

    QComboBox* m_imageSet;
    QRadioButton* m_toolbarType[3];
    QCheckBox* m_border;
    QCheckBox* m_color;
    QCheckBox* m_sameWidth;
    QCheckBox* m_separators;
    QRadioButton* m_progressType[3];
    QCheckBox* m_useSystemDefault;
    QPushButton* m_chooseFont;
    QListWidget* m_fontList;
    QLineEdit* m_sample;
    QLabel* m_colorLabels[3];
    ColorButton* m_colorButtons[3];
    QCheckBox* m_popupAddress;
    QCheckBox* m_popupHelp;
    QFont m_fonts[2];
};

// ui/prefs/document/DocumentAppearanceWidget.h
// The "Appearance" preference page: presentation modes, document fonts, minimum font size and the user's style sheet.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

#include <QFont>

#include <memory>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class NoTextCheckBox;

// Fonts are loaded one per list item when the item is first selected after a read; only
// those are written, to the style manager's records at once and to their "Font." sections.
class DocumentAppearanceWidget : public ConfigureWidget {
    Q_OBJECT
public:
    static constexpr int kFontItems = 17;
    static constexpr int kModeRows = 6;

    DocumentAppearanceWidget(QWidget* parent, const char* name, bool margin, int unused = 0);
    ~DocumentAppearanceWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

    // The loaded font of an item, or null.
    const QFont* loadedFont(int item) const;

public slots:
    void slotSelectFont();
    void slotChangeFont();
    void slotSelectStyleSheet();

private:
    void loadFont(int item);
    void writeFont(int item, const QFont& font);

    QListWidget* m_fonts;
    QLineEdit* m_sample;
    QCheckBox* m_invert;
    QSpinBox* m_minimumSize;
    QLineEdit* m_styleSheet;
    QCheckBox* m_documentMode;
    // Row by row, the Document column's box before the User column's.
    NoTextCheckBox* m_modes[kModeRows][2];
    std::unique_ptr<QFont> m_loaded[kFontItems];
};

// ui/dialogs/TitledButtonGroup.h
// What the three option groups share: a bold title, options in the plain font, a width that fits the title.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>

class QVBoxLayout;

// A titled box of options. Its vertical layout (margin 6) opens with a space as high as a
// line of its font; the options go into the inner layout that each group kind adds. The
// check boxes and radio buttons added there also join buttonGroup().
class TitledButtonGroup : public QGroupBox {
public:
    TitledButtonGroup(const QString& title, QWidget* parent, const char* name);
    ~TitledButtonGroup() override;

    // The group takes a bold copy of the font; its options the font as given.
    void setFont(const QFont& font);
    QButtonGroup* buttonGroup() const { return m_buttons; }

    // Sets the font of every direct child widget.
    static void setChildrenFont(QWidget* widget, const QFont& font);

protected:
    QVBoxLayout* outerLayout() const { return m_outer; }
    void showEvent(QShowEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    QVBoxLayout* m_outer;
    QButtonGroup* m_buttons;
};

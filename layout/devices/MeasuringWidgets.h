// layout/devices/MeasuringWidgets.h
// One hidden widget of each form-control kind, kept to read size hints from while controls are measured.
#pragma once

#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QWidget;

// Measuring a control once made a widget and deleted it again. Each made widget posts an
// event, and each deletion searches the thread's whole queue of posted events, which holds one
// for every widget the layout made so far: a page of many controls cost time growing with the
// square of their number. These widgets are made once per parent (the view's viewport) and
// stay hidden; a new parent gets new ones.
class MeasuringWidgets {
public:
    MeasuringWidgets() = default;
    ~MeasuringWidgets();
    MeasuringWidgets(const MeasuringWidgets&) = delete;
    MeasuringWidgets& operator=(const MeasuringWidgets&) = delete;

    QRadioButton* RadioButton(QWidget* parent);
    QCheckBox* CheckBox(QWidget* parent);
    QLineEdit* LineEdit(QWidget* parent);
    QPushButton* PushButton(QWidget* parent);
    QTextEdit* TextEdit(QWidget* parent);

private:
    // Drops the widgets when the parent changed; false when they can be used.
    void Adopt(QWidget* parent);
    template <typename Widget>
    Widget* Kept(QPointer<Widget>& slot, QWidget* parent);

    QPointer<QWidget> m_parent;
    bool m_hasParent = false;
    QPointer<QRadioButton> m_radio;
    QPointer<QCheckBox> m_check;
    QPointer<QLineEdit> m_line;
    QPointer<QPushButton> m_push;
    QPointer<QTextEdit> m_text;
};

// ui/dialogs/DialogBaseButton.h
// One action button of a dialog's button box, carrying its button code.
#pragma once

#include <QPushButton>

// A push button that knows which of the box's codes (Help 1 ... User3 512) it stands for.
class DialogBaseButton : public QPushButton {
    Q_OBJECT
public:
    DialogBaseButton(const QString& text, int code, QWidget* parent);

    int id() const { return m_id; }

private:
    int m_id;
};

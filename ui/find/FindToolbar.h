// ui/find/FindToolbar.h
// The find toolbar of a document window: find button, text field, whole-words, case and direction toggles.
#pragma once

#include "ui/document/SearchParameter.h"

#include <QToolBar>

class QComboBox;
class QLabel;
class QMainWindow;
class QToolButton;

class FindToolbar : public QToolBar {
    Q_OBJECT
public:
    explicit FindToolbar(QMainWindow* window, const char* name = nullptr);

    QComboBox* textField() const { return m_text; }
    QToolButton* directionButton() const { return m_direction; }
    QToolButton* matchCaseButton() const { return m_matchCase; }
    QToolButton* matchWholeButton() const { return m_matchWhole; }

public slots:
    // Asks for the next match of the field's text (the window ignores an empty one).
    void slotFind();
    // The direction button shows an up arrow while it is on (searching backwards).
    void slotDirection();
    void slotMatchCase() {}
    void slotMatchWhole() {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void search(const QString& text, bool forward, bool matchCase, bool wholeWords, bool again);
    void search(const SearchParameter& parameter);

private:
    QComboBox* m_text;
    QToolButton* m_find;
    QToolButton* m_matchCase;
    QToolButton* m_matchWhole;
    QToolButton* m_direction;
    QLabel* m_label;
};

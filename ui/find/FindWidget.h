// ui/find/FindWidget.h
// The find dialog's body: the text field, the whole-words and case options and the direction.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QRadioButton;

class FindWidget : public QWidget {
    Q_OBJECT
public:
    explicit FindWidget(QWidget* parent = nullptr, const char* name = nullptr);

    QString text() const;
    bool searchDown() const;
    bool matchCase() const;
    bool wholeWords() const;
    QComboBox* textField() const { return m_text; }

signals:
    void textChanged(const QString& text);
    // Return in the text field (the dialog's default button does not see it too).
    void returnPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* m_text;
    QCheckBox* m_wholeWords;
    QCheckBox* m_matchCase;
    QRadioButton* m_up;
    QRadioButton* m_down;
};

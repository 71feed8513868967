// ui/dialogs/prompts/AskPasswordFrame.h
// The small window that asks for a user name and password, run in a local event loop until answered.
#pragma once

#include <QString>
#include <QWidget>

class QEventLoop;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// A top-level window with dialog decoration that belongs to a document window. exec shows
// it and runs a local loop until OK or Cancel; the window manager's close and the frame's
// own end count as Cancel, so the loop always ends. OK with a name or password that Latin-1
// cannot hold is refused with a message and the frame stays open.
class AskPasswordFrame : public QWidget {
    Q_OBJECT
public:
    explicit AskPasswordFrame(QWidget* parent);
    ~AskPasswordFrame() override;

    void setUserName(const QString& name);
    void setPassword(const QString& password);
    void setMessage(const QString& message);
    void setTitle(const QString& title);
    QString userName() const;
    QString password() const;
    QString message() const { return m_message; }
    QString title() const { return m_title; }
    bool accepted() const { return m_accepted; }

    // Shows the frame and returns once it was answered (true for OK).
    bool exec();
    // Empties both fields, leaving no copy of the password in them.
    void clearFields();

    QLineEdit* userEdit() const { return m_userEdit; }
    QLineEdit* passwordEdit() const { return m_passwordEdit; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* helpButton() const { return m_helpButton; }

    // True when Latin-1 holds every character of the text.
    static bool IsLatin1(const QString& text);

public slots:
    void okClicked();
    void cancelClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void finish(bool accepted);
    void placeWidgets();

    QString m_message;
    QString m_title;
    QLineEdit* m_userEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QPlainTextEdit* m_messageBox = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_helpButton = nullptr;
    bool m_accepted = false;
    QEventLoop* m_loop = nullptr;
};

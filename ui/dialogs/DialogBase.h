// ui/dialogs/DialogBase.h
// The base of every dialog: a button box chosen by a mask in one of five orders, keys, a body or pages.
#pragma once

#include "ui/dialogs/DialogBaseButtonList.h"

#include <QDialog>
#include <QPixmap>
#include <QString>

class DialogBaseButton;
class JanusWidget;
class QBoxLayout;
class QFrame;
class QGridLayout;

// A dialog with a row (or column) of action buttons picked by a bit mask, placed in one of
// five styles, with a default button, F1 / Shift+F1 / Escape handling, an optional separator
// above the buttons and one body: a main widget it makes or is given, or a JanusWidget of
// pages. Every button press runs a virtual slot and emits a signal. Layout changes made
// while a constructor runs are recorded and built once at its end.
class DialogBase : public QDialog {
    Q_OBJECT
public:
    enum ButtonCode : int {
        Help = 1,
        Default = 2,
        Ok = 4,
        Apply = 8,
        Try = 16,
        Cancel = 32,
        Close = 64,
        User1 = 128,
        No = 128,
        User2 = 256,
        Yes = 256,
        User3 = 512
    };
    // Results of the Yes/No/Cancel form.
    enum YesNoCancelResult : int {
        kYesResult = 256,
        kNoResult = 128,
        kCancelResult = 32
    };

    // A dialog whose body is a main widget (made or given later).
    explicit DialogBase(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
                        const QString& caption = QString(), int buttonMask = Ok | Apply | Cancel,
                        int defaultButton = Ok, bool separator = false, const QString& user1 = QString(),
                        const QString& user2 = QString(), const QString& user3 = QString());
    // A paged dialog: a JanusWidget named "janus" of that face is its body.
    DialogBase(int face, const QString& caption, int buttonMask, int defaultButton, QWidget* parent = nullptr,
               const char* name = nullptr, bool modal = true, bool separator = false, const QString& user1 = QString(),
               const QString& user2 = QString(), const QString& user3 = QString());
    // The Yes/No/Cancel form: only Yes (256), No (128) and Cancel (32) of the mask are kept.
    DialogBase(const QString& caption, int buttonMask, int defaultButton, int escapeButton, QWidget* parent,
               const char* name, bool modal, bool separator, const QString& yes, const QString& no,
               const QString& cancel);
    ~DialogBase() override;

    static int marginHint() { return 6; }
    static int spacingHint() { return 6; }

    // The mask with its rules applied: Cancel removes Close, Apply removes Try.
    static int EffectiveMask(int mask);

    // Body.
    QWidget* makeMainWidget();
    QWidget* makeVBoxMainWidget();
    QWidget* makeHBoxMainWidget();
    QWidget* makeGridMainWidget(int count, Qt::Orientation orientation);
    void setMainWidget(QWidget* widget);
    QWidget* mainWidget() const { return m_mainWidget; }
    JanusWidget* janusWidget() const { return m_janus; }

    // Pages, forwarded to the JanusWidget; null, false or -1 without one.
    QWidget* addPage(const QString& item, const QString& header = QString(), const QPixmap& pixmap = QPixmap());
    QWidget* addVBoxPage(const QString& item, const QString& header = QString(), const QPixmap& pixmap = QPixmap());
    QWidget* addHBoxPage(const QString& item, const QString& header = QString(), const QPixmap& pixmap = QPixmap());
    QWidget* addGridPage(int count, Qt::Orientation orientation, const QString& item, const QString& header = QString(),
                         const QPixmap& pixmap = QPixmap());
    bool showPage(int index);
    bool showPage(QWidget* page);
    int activePageIndex() const;
    QWidget* plainPage() const;
    void setIconListAllVisible(bool on);

    // Buttons.
    DialogBaseButton* actionButton(int code) const;
    QList<DialogBaseButton*> buttons() const { return m_buttons.buttons(); }
    QWidget* buttonBox() const { return m_box; }
    int buttonMask() const { return m_mask; }
    void enableButton(int code, bool on);
    void enableButtonOK(bool on) { enableButton(Ok, on); }
    void enableButtonApply(bool on) { enableButton(Apply, on); }
    void enableButtonCancel(bool on) { enableButton(Cancel, on); }
    void showButton(int code, bool on);
    void showButtonOK(bool on) { showButton(Ok, on); }
    void showButtonApply(bool on) { showButton(Apply, on); }
    void showButtonCancel(bool on) { showButton(Cancel, on); }
    void setButtonText(int code, const QString& text);
    void setButtonTip(int code, const QString& text);
    void setButtonWhatsThis(int code, const QString& text);
    void setButtonOKText(const QString& text = QString(), const QString& tip = QString(),
                         const QString& whatsThis = QString());
    void setButtonApplyText(const QString& text = QString(), const QString& tip = QString(),
                            const QString& whatsThis = QString());
    void setButtonCancelText(const QString& text = QString(), const QString& tip = QString(),
                             const QString& whatsThis = QString());
    int buttonStyle() const { return m_style; }
    Qt::Orientation buttonBoxOrientation() const { return m_orientation; }
    void setButtonBoxOrientation(Qt::Orientation orientation);
    void enableSeparator(bool on);
    bool hasSeparator() const { return m_separator != nullptr; }
    void setEscapeButton(int code) { m_escape = code; }
    int escapeButton() const { return m_escape; }
    bool isYesNoCancel() const { return m_yesNoCancel; }
    void setHelp(const QString& anchor, const QString& path = QString());
    QString helpAnchor() const { return m_helpAnchor; }

    // Sizes.
    void adjustSize();
    void disableResize();
    void setInitialSize(const QSize& size, bool noResize = false);
    void incInitialSize(const QSize& size, bool noResize = false);
    // Left, top and right are the margin; bottom the button box, separator and margin.
    void getBorderWidths(int& left, int& top, int& right, int& bottom) const;
    QSize calculateSize(int width, int height) const;
    QRect getContentsRect() const;

    void setVisible(bool visible) override;

public slots:
    void setButtonStyle(int style, bool noResize = false);
    void updateGeometry();
    void helpClickedSlot(const QString& anchor);

signals:
    void helpClicked();
    void defaultClicked();
    void okClicked();
    void applyClicked();
    void apply();
    void tryClicked();
    void cancelClicked();
    void closeClicked();
    void user1Clicked();
    void user2Clicked();
    void user3Clicked();
    void yesClicked();
    void noClicked();
    void hidden();
    void backgroundChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

protected slots:
    virtual void slotHelp();
    virtual void slotDefault();
    virtual void slotUser3();
    virtual void slotUser2();
    virtual void slotUser1();
    virtual void slotOk();
    virtual void slotApply();
    virtual void slotTry();
    virtual void slotYes();
    virtual void slotNo();
    virtual void slotCancel();
    virtual void slotClose();
    virtual void applyPressed();

private:
    void initialize(const char* name, bool modal, const QString& caption);
    void makeButtonBox(int mask, int defaultButton, const QString& user1, const QString& user2, const QString& user3);
    void resizeButtons();
    void setupLayout();
    void reportMainWidgetError(bool janus) const;
    bool canMakeMainWidget() const;
    // Clicks the button briefly pressed, as a key press would.
    void pressButton(int code);

    QBoxLayout* m_topLayout = nullptr;
    QWidget* m_mainWidget = nullptr;
    JanusWidget* m_janus = nullptr;
    QFrame* m_separator = nullptr;
    int m_mask = 0;
    QWidget* m_box = nullptr;
    DialogBaseButtonList m_buttons {nullptr};
    int m_style = 0;
    bool m_initialized = false;
    QString m_helpAnchor;
    QString m_helpPath;
    bool m_yesNoCancel = false;
    Qt::Orientation m_orientation = Qt::Horizontal;
    int m_escape = Close;
};

// ui/toolbars/ToolBarButton.h
// A bar button with three looks (image, text, both), an optional border, a fixed or natural width and a grey image until the pointer comes.
#pragma once

#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QToolButton>

// Looks: 1 image only, 2 text only, 3 image above text. Borderless buttons show their frame
// only under the pointer. The labels list names every text the button may show, so its
// natural width fits the widest. Without "Button Color" the image is drawn grey while the
// pointer is not over the button.
class ToolBarButton : public QToolButton {
    Q_OBJECT
public:
    explicit ToolBarButton(QWidget* parent, const char* name = nullptr);

    int look() const { return m_look; }
    void setLook(int look);
    void setBorder(bool on) { setAutoRaise(!on); }
    bool hasBorder() const { return !autoRaise(); }
    void setLabels(const QStringList& labels)
    {
        m_labels = labels;
        updateSize();
    }
    // The natural width back (no fixed width).
    void setNaturalWidth();
    // The button's image; `source` is the image it was made from (an indexed file is greyed
    // from it).
    void setIconSet(const QIcon& icon, const QImage& source = QImage());
    // The kind and index of the bar images the button shows (see loadToolbarIcon).
    void setToolbarImage(int kind, int index);
    const QPixmap& imagePixmap() const { return m_pixmap; }
    // The pixmap drawn now: the image, or its grey copy.
    QPixmap shownPixmap() const;
    bool isHover() const { return m_hover; }
    // Bit 0: shown in the simple layout; bit 1: a separator follows it.
    int category() const { return m_category; }
    void setCategory(int category) { m_category = category; }
    const QString& toolTipText() const { return m_toolTipText; }
    void setToolTipText(const QString& text) { m_toolTipText = text; }
    // Shows the tool tip (and the same text as status tip) or none.
    void showToolTip(bool on);
    // A menu that opens beside the button in place of its click; not owned.
    QMenu* popup() const { return m_popup; }
    void setPopup(QMenu* menu);

    // Enables or disables the button with the font of its state: "Font.UI" or "Font.UIDis"
    // unless "UseWindowsDefaultUISettings" asks for the application's font.
    void setEnabled(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateSize();
    void updateShownIcon();

    int m_look = 3;
    QStringList m_labels;
    QPixmap m_pixmap;
    QImage m_source;
    bool m_hover = false;
    bool m_updatingIcon = false;
    int m_category = 0;
    QString m_toolTipText;
    QPointer<QMenu> m_popup;
};

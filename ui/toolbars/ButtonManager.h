// ui/toolbars/ButtonManager.h
// The button bar's content: the sixteen command buttons and their separators, laid out in one line, in tiled rows or with an overflow arrow.
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class QMenu;
class ToolArrowButton;
class ToolBarButton;

// Options: 1 equal widths, 2 borders, 4 labels only, 8 separators, 16 images only, 32 images
// above labels, 64 full layout (else the simple one), 128 tile into rows (never stored).
class ButtonManager : public QWidget {
    Q_OBJECT
public:
    enum Option : int {
        EqualWidths = 1,
        Border = 2,
        LabelsOnly = 4,
        Separators = 8,
        ImagesOnly = 16,
        ImagesAndLabels = 32,
        FullLayout = 64,
        Tile = 128,
    };

    ButtonManager(QObject* receiver, QWidget* parent, const char* name = "manager");
    ~ButtonManager() override;

    // Writes the option's preference (all but Tile) and lays the bar out again.
    void setOption(int option, bool on);
    bool option(int option) const { return option > 0 && option <= 128 && (m_options & option) == option; }
    int options() const { return m_options; }
    void setButtonEnabled(int id, bool on);
    void setButtonPopup(int id, QMenu* menu);
    ToolBarButton* button(int id) const { return m_buttons.value(id); }
    // The buttons and separators in bar order.
    const QList<QWidget*>& widgets() const { return m_widgets; }
    ToolArrowButton* arrow() const { return m_arrow; }
    int rows() const { return m_rows; }
    Qt::Orientation orientation() const { return m_orientation; }
    // Reads the buttons' preferences again.
    void reconfigure();
    // The bar's context menu (rebuilt on every call): the placement menu of a CommonToolBar
    // parent with the layout entries at its properties place.
    QMenu* contextMenu();
    // The context menu built last, while it exists.
    QMenu* lastContextMenu() const;

    QSize sizeHint() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void updateLayout();
    void setOrientation(Qt::Orientation orientation);
    void setupArrowMenu();

signals:
    void orientationChanged(Qt::Orientation orientation);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createButtons();
    void updateShown();
    void setLookOption(int option);
    void layoutWidgets();

    QObject* m_receiver;
    QList<QWidget*> m_widgets;
    QHash<int, ToolBarButton*> m_buttons;
    mutable int m_rows = 1;
    int m_options = Tile;
    mutable QSize m_cachedSizeHint;
    mutable int m_widestButton = 0;
    Qt::Orientation m_orientation = Qt::Horizontal;
    ToolArrowButton* m_arrow = nullptr;
    QPointer<QMenu> m_contextMenu;
    bool m_overflowMenuDirty = true;
};

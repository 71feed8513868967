// ui/dialogs/ConfigureWidget.cpp
// The base of every preference page and dialog body: filled once on first showing, stored on request, with help.
#include "ui/dialogs/ConfigureWidget.h"

#include <QMessageBox>

ConfigureWidget::ConfigureWidget(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

ConfigureWidget::~ConfigureWidget() = default;

void ConfigureWidget::readSettings(bool)
{
}

void ConfigureWidget::writeSettings()
{
}

void ConfigureWidget::showHelp()
{
    QMessageBox::information(this, tr("Help"), tr("Help for this item is not implemented yet"));
}

void ConfigureWidget::show()
{
    setVisible(true);
}

void ConfigureWidget::setVisible(bool visible)
{
    // Every way of showing the page (its own show, a parent's show, a layout) fills it the
    // first time.
    if (visible && !m_loaded) {
        m_loaded = true;
        readSettings(false);
    }
    QWidget::setVisible(visible);
}

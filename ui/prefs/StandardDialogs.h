// ui/prefs/StandardDialogs.h
// The font, colour, file and folder choosers the pages open, replaceable so tools and tests can answer them.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// The default implementation runs Qt's own dialogs. Each call answers whether the user
// accepted; a cancelled chooser leaves the value as it was.
class StandardDialogs {
public:
    virtual ~StandardDialogs();

    virtual bool chooseFont(QFont& font, QWidget* parent, const QString& caption);
    virtual bool chooseColor(QColor& color, QWidget* parent, const QString& caption);
    virtual bool chooseOpenFile(QString& path, QWidget* parent, const QString& caption);
    // A file to write: the dialog starts at the suggested name and shows the filter (may be
    // empty); objectName names the dialog widget.
    virtual bool chooseSaveFile(QString& path, QWidget* parent, const QString& caption, const QString& name,
                                const QString& filter, const QString& objectName);
    virtual bool chooseDirectory(QString& path, QWidget* parent, const QString& caption);

    // The implementation in use (never null); Install(null) goes back to Qt's dialogs.
    static StandardDialogs* Installed();
    static void Install(StandardDialogs* dialogs);
};

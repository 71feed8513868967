// ui/prefs/cache/CacheWidget.h
// The "History and cache" preference page: disk and memory caches and when cached copies are checked on the server.
#pragma once

#include "ui/dialogs/ConfigureWidget.h"

#include <cstdint>

class ListBox;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QRadioButton;
class QSpinBox;

// The page's copy of the check settings of one kind of document.
struct CacheCheckRecord {
    int16_t days = 0;
    int16_t hours = 0;
    int16_t minutes = 0;
    // 0 always check, 1 never, 2 once the copy is older than the time.
    int16_t mode = 2;
    // Documents and images only.
    uint8_t redirect = 0;
};

// The widgets show one kind's check settings at a time; switching kinds keeps the ones left in
// their record, a read reloads all three, a write stores all three. "&Empty now" empties the disk
// cache at once. The history sizes and the automatic memory cache are shown only.
class CacheWidget : public ConfigureWidget {
    Q_OBJECT
public:
    static constexpr int kKinds = 3;

    CacheWidget(QWidget* parent, const char* name, bool margin);
    ~CacheWidget() override;

    void readSettings(bool defaults) override;
    void writeSettings() override;

    void storeCheckRecord(CacheCheckRecord& record) const;

public slots:
    void slotEmptyNow();
    void slotModifyTypeChanged(int kind);
    void slotModifyRadioChanged(int button);

private:
    // Documents, images, other.
    CacheCheckRecord m_records[kKinds];
    int m_current = -1;
    QSpinBox* m_diskSize;
    QCheckBox* m_diskDocs;
    QCheckBox* m_diskImages;
    QCheckBox* m_diskOther;
    QCheckBox* m_emptyOnExit;
    QCheckBox* m_memoryDocs;
    QSpinBox* m_memoryDocsSize;
    QCheckBox* m_memoryImages;
    QSpinBox* m_memoryImagesSize;
    QCheckBox* m_renderedImages;
    ListBox* m_kinds;
    QButtonGroup* m_modeGroup;
    QRadioButton* m_modes[3];
    QSpinBox* m_days;
    QSpinBox* m_hours;
    QSpinBox* m_minutes;
    QCheckBox* m_redirect;
};

// ui/prefs/network/IdentificationList.cpp
// The five browser identities a page offers, each a spoof id and version code, shown in a choice box.
#include "ui/prefs/network/IdentificationList.h"

#include "core/prefs/Prefs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QStringList>

namespace {

struct Identity {
    int id;
    int code;
    const char* format;
};

constexpr Identity kIdentities[IdentificationList::kEntries] = {
    {1, 1, QT_TRANSLATE_NOOP("IdentificationList", "Identify as Tirel")},
    {2, 0, QT_TRANSLATE_NOOP("IdentificationList", "Identify as Mozilla %s")},
    {2, 1, QT_TRANSLATE_NOOP("IdentificationList", "Identify as Mozilla %s")},
    {2, 2, QT_TRANSLATE_NOOP("IdentificationList", "Identify as Mozilla %s")},
    {3, 1, QT_TRANSLATE_NOOP("IdentificationList", "Identify as MSIE %s")},
};

}  // namespace

void IdentificationList::Fill(QComboBox* box, int ids[kEntries], int codes[kEntries], int id, int code)
{
    QStringList texts;
    int current = 0;
    for (int index = 0; index < kEntries; ++index) {
        const Identity& identity = kIdentities[index];
        QString text = QCoreApplication::translate("IdentificationList", identity.format);
        const char* version = Prefs::GetUserAgentVersion(identity.id, identity.code);
        // The version is put in as text, never used as a format.
        text.replace(QStringLiteral("%s"), QString::fromLatin1(version ? version : ""));
        texts << text;
        ids[index] = identity.id;
        codes[index] = identity.code;
        if (identity.id == id && identity.code == code)
            current = index;
    }
    box->clear();
    box->addItems(texts);
    box->setCurrentIndex(current);
}

// ui/prefs/security/SecurityTexts.cpp
// The text ids the security page and its dialogs report with, and the one call that shows them.
#include "ui/prefs/security/SecurityTexts.h"

#include "core/dialogs/MessageBoxService.h"

void SecurityTexts::InfoBox(int textId)
{
    if (MessageBoxService* boxes = MessageBoxService::Instance())
        boxes->InfoBox(nullptr, textId, nullptr, nullptr);
}

// app/WidgetPasswordPrompt.h
// The program's security password prompt: a masked text dialog over the main window.
#pragma once

#include "ssl/seams/PasswordPrompt.h"

// Runs a modal AskTextDialog named "password", empty and masked, with the label given; the
// entry's UTF-8 bytes go into the secret output on OK. The field and the copies are
// overwritten afterwards.
class WidgetPasswordPrompt : public PasswordPrompt {
public:
    bool AskPassword(int textId, const char* label, SSLByteVector& out) override;
};

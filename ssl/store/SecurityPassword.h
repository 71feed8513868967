// ssl/store/SecurityPassword.h
// The security password prompts: one entry, asking until correct, a new password twice, a change.
#pragma once

class SSLByteVector;

// The prompt texts by text id (21280-21284, 21320); other ids give an empty label.
const char* PasswordPromptText(int textId);
// The installed prompt with the translated label; false when cancelled or without a prompt.
bool PromptPassword(int textId, SSLByteVector& output);
// Asks again with 21284 while the editing copy refuses the entry; true only when it is right.
bool AskPasswordUntilCorrect(int textId, SSLByteVector& output);
// Both entries made and equal; otherwise the output is emptied.
bool AskNewPassword(int firstId, int secondId, SSLByteVector& output);
bool AskPasswordChange(int oldId, int newId, int repeatId, SSLByteVector& oldOutput, SSLByteVector& newOutput,
                       bool askOld);

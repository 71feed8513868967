// core/text/TextUtilities.h
// Small text services: tokens, trimming, URL file extensions, save names, directories, user agent, mail.
#pragma once

#include <string>
#include <vector>

class WindowHooks;

// Returns the token that starts at text + position and cuts it off with a NUL at the next
// separator; position moves past the separator. Two separators in a row give an empty token.
// The last token ends at the end of the text; after it (or for a null text or separator set)
// the end flag is set and null returned.
char* NextToken(char* text, const char* separators, int& position, bool& end);

// Removes leading and trailing white space in place.
void TrimInPlace(char* text);

// A pointer just after the last '.' of the URL's last path segment, or null. The part before
// "://" and any query are not looked at.
char* UrlFileExtension(char* url);

// The operating-system name used in the user-agent string.
const char* GetOSName();

// The user-agent string (cut to size - 1 characters and terminated); returns its length.
// The template comes from the preferences, or is the built-in one; its first three "%s" take
// the version text, the system name and the language code, any other '%' stands for itself.
int MakeUserAgent(char* buffer, int size);
// Forgets the cached template, so that the next MakeUserAgent reads the preferences again.
void ClearUserAgentCache();

// The mail program's command line for a mailto: address, as an argument list (the program
// text is cut at blanks; the first '%' in it takes the address). Nothing is started.
// 0 when no mail program is set, or when the address could pass for an option (starts
// with '-'); else 1.
int BuildMailCommand(const char* mailProgram, const char* address, std::vector<std::string>* arguments = nullptr);

// Makes every missing directory of the path (mode 0700). 1 when the whole path exists as
// directories afterwards; else 0, and the directories this call made are removed again.
int MakeDirectoryPath(const char* path);

// Whether a sound should be played: sounds are enabled (or forced) and a file is named.
bool CanPlaySound(const char* soundFile, bool force);

// The short file name proposed for saving the URL (name of at most 8 characters, '.', and an
// extension of at most 3) and its file-dialog filter: "*.ext" NUL "*.ext" NUL NUL. Both are
// empty when the URL's last segment has no name or no extension. nameSize and filterSize
// are the buffers' sizes (14 bytes are always enough for each).
void SaveFileName(const char* url, char* name, int nameSize, char* filter, int filterSize);

// Hooks called when a window leaves or enters its loading state, and when the user agrees to
// retry a failed load. They do nothing.
void NotifyWindowIdle(WindowHooks* window, int flag);
void NotifyWindowBusy(WindowHooks* window, int flag);
int RetryLoadHook(int flag);

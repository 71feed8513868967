// url/loading/FileErrorMessage.cpp
// The message id of the last failed file call, with the error text of the load for other errors.
#include "url/loading/FileErrorMessage.h"

#include "url/loading/LoadErrors.h"
#include "url/registry/UrlRecord.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

char g_text[256];

}  // namespace

int FileErrorMessage(UrlRecord* record, const char* operation)
{
    const int error = errno;
    switch (error) {
    case 0:
        return 0;
    case ENOENT:
        return kErrorFileNotFound;
    case EACCES:
        return kErrorFileAccess;
    case EMFILE:
        return kErrorTooManyFiles;
    case ENOSPC:
        return kErrorDiskFull;
    default:
        break;
    }
    char text[sizeof g_text];
    std::snprintf(text, sizeof text, "%s failed (%d) : %.200s", operation ? operation : "", error,
                  std::strerror(error));
    if (record)
        record->SetErrorText(text);
    else
        std::memcpy(g_text, text, sizeof text);
    errno = error;
    return kErrorFormattedText;
}

const char* FileErrorText()
{
    return g_text;
}

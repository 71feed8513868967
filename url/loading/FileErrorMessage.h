// url/loading/FileErrorMessage.h
// The message id of the last failed file call, with the error text of the load for other errors.
#pragma once

class UrlRecord;

// For the current errno: 0 gives 0, ENOENT 32904, EACCES 32903, EMFILE 33120, ENOSPC 32905.
// Any other error formats "<operation> failed (<errno>) : <system text>" into the record's
// error text (or, without a record, into FileErrorText()) and gives 20000. The operations
// named are "fopen", "fwrite" and "fread".
int FileErrorMessage(UrlRecord* record, const char* operation);

// The text of the last failure that had no record to go to.
const char* FileErrorText();

// url/loading/LoadErrors.h
// The message ids with which stores, readers and decoders fail a load.
#pragma once

// Text ids of the message catalogue, passed as MSG_COMM_ERROR and MSG_URL_LOADING_FAILED
// parameters.
inline constexpr int kErrorFormattedText = 20000;  // the record's error text says what failed
inline constexpr int kErrorNotLoadable = 32832;    // the address cannot be loaded
inline constexpr int kErrorFileAccess = 32903;     // access to the file was refused
inline constexpr int kErrorFileNotFound = 32904;
inline constexpr int kErrorDiskFull = 32905;
inline constexpr int kErrorOutOfMemory = 32906;
inline constexpr int kErrorDecoding = 33046;  // the compressed data is damaged
inline constexpr int kErrorTooManyFiles = 33120;
inline constexpr int kRedirectNotLoadable = 21462;   // no receiver could load the redirect's target
inline constexpr int kRedirectBodyQuestion = 20119;  // send the body to another server?

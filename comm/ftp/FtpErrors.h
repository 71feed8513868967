// comm/ftp/FtpErrors.h
// The text ids with which FTP requests fail (MSG_COMM_ERROR, then MSG_URL_LOADING_FAILED).
#pragma once

inline constexpr int kFtpErrorServiceClosing = 33056;   // 421: the server closes the service
inline constexpr int kFtpErrorUnexpectedReply = 33057;  // a reply the state does not expect, or one past 64 KB
inline constexpr int kFtpErrorNotLoggedIn = 33058;
inline constexpr int kFtpErrorLoginRefused = 33059;  // also a connection lost during the login
inline constexpr int kFtpErrorPasswordNeeded = 33060;
inline constexpr int kFtpErrorUnavailable = 33062;      // no such file or directory, or an argument refused
inline constexpr int kFtpErrorTransferAborted = 33063;  // 426, 451, or data that was cut
inline constexpr int kFtpErrorDataConnection = 33064;   // 425, or a PASV reply that cannot be used

// ssl/crypto/LibraryErrors.h
// Draining the crypto library's error queue after each call, and what the errors mean.
#pragma once

// What was found in the queue, which is empty afterwards.
enum class LibraryErrorKind {
    None,
    BadDecrypt,  // a padding or block check of a decryption failed
    Other
};

LibraryErrorKind DrainLibraryErrors();

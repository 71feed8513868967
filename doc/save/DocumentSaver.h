// doc/save/DocumentSaver.h
// Saves a loaded page with the inline files it shows, each beside it under a short local name.
#pragma once

#include "doc/document/ParseSettings.h"
#include "url/registry/Url.h"

#include <cstdint>
#include <string>
#include <vector>

class UrlRecord;
struct TokenAttribute;

// Writes the stored source of the loaded document to path, every inline resource that is
// loaded (images, frames, linked sheets, scripts, backgrounds, sounds, image inputs) saved
// into path's directory under a local name of the 8.3 form and its reference replaced by
// that name; links become absolute. 1 when the file was written, 0 when nothing was done
// (a document still loading or without data, a path that is null or has no '/', a failed
// write: an old file at path then stays as it was).
int SaveDocumentWithInlines(const Url& document, const char* path);

// The local name an address and content type give before any clash: eight base
// characters from the last path segment (letters and digits joined by single '-' or '_',
// padded with '0'), '.', and the extension of the type or of the address.
std::string LocalFileName(const char* address, int contentType);

// Creates a new, empty file in directory (which ends with '/') under the first free name
// from LocalFileName on, advancing the eighth base character with carry while the name
// exists. The name goes to name; false when no file could be made.
bool MakeLocalFileName(const std::string& directory, const char* address, int contentType, std::string& name);

// The value of the first attribute with the code in an array that ends with code 0: true
// with value and length, else false with null and 0.
bool FindTokenAttribute(int code, const TokenAttribute* attributes, const char*& value, int32_t& length);

// One save: the directory the files go to, the resources saved so far (shared by the page
// and every frame in it, so that frames naming each other end) and the preferences read
// when it began.
class DocumentSaver {
public:
    // Frames inside frames are rewritten this many levels deep; a deeper one keeps its
    // reference.
    static constexpr int kMaxFrameDepth = 16;
    // Resources remembered; later ones are still saved, each time they are met.
    static constexpr size_t kMaxSavedInlines = 256;

    DocumentSaver(std::string directory, const ParseSettings& settings);

    // Remembers that the record's data is saved under the local name.
    void Remember(UrlRecord* record, const std::string& name);
    // Writes the record's data to path: markup rewritten, anything else (and local files) as
    // stored. False, with path left as it was, when nothing could be written.
    bool Save(UrlRecord* record, const std::string& path, int depth);

private:
    struct SavedInline {
        Url url;
        std::string name;
    };
    class Rewriter;

    const SavedInline* Find(const UrlRecord* record) const;
    void Forget(const UrlRecord* record);
    // The local name for an inline reference, saving the resource when it is new; empty
    // when the reference stays as it stands.
    std::string InlineName(const Url& resource, int depth);

    std::string m_directory;
    ParseSettings m_settings;
    std::vector<SavedInline> m_saved;
};

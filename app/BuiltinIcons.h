// app/BuiltinIcons.h
// The two icons of the directory and FTP listing pages, put into the URL cache at start-up.
#pragma once

#include "url/registry/Url.h"

#include <cstddef>
#include <memory>

class UrlRegistry;

// Holds the icons' Urls from start-up until they are released, just before the registry goes.
class BuiltinIcons {
public:
    static constexpr const char* kDirAddress = "tirel:int_dir.gif";
    static constexpr const char* kFileAddress = "tirel:int_file.gif";

    // A Url of the address whose record holds the loaded image, counted as used once more
    // than anyone will give back, so that the cache never drops it.
    static std::unique_ptr<Url> AddBuiltinImage(UrlRegistry& registry, const char* address, const char* mimeType,
                                                const unsigned char* bytes, size_t count);

    void Add(UrlRegistry& registry);
    void Release();
    const Url* Dir() const { return m_dir.get(); }
    const Url* File() const { return m_file.get(); }

private:
    std::unique_ptr<Url> m_dir;
    std::unique_ptr<Url> m_file;
};

// layout/images/Image.h
// The one-pointer handle through which everybody holds a shared image; the empty image when nothing else.
#pragma once

class ImageRep;
class Url;

class Image {
public:
    // The empty image.
    Image();
    // Takes a reference to `rep` (the empty image for null).
    explicit Image(ImageRep* rep);
    Image(const Image& other);
    Image& operator=(const Image& other);
    ~Image();

    // References the other's image first, then lets go of its own.
    void Assign(const Image& other);
    bool IsEmpty() const;
    ImageRep* Rep() const { return m_rep; }
    bool operator==(const Image& other) const { return m_rep == other.m_rep; }

    // The shared empty image: no size, never decoded, never deleted by a handle. Made by
    // CreateEmpty (the program's start-up) or on first use (tools, tests); FreeEmpty deletes
    // it when no handle holds it (at shutdown).
    static ImageRep* EmptyRep();
    static void CreateEmpty();
    static void FreeEmpty();

    // A handle to a new image made for the address (it knows its URL), which its data is
    // decoded into.
    static Image CreateForUrl(const Url& url);
    // What CreateForUrl makes the image with (null: the plain image, which decodes nothing);
    // tests give images that decode.
    using UrlImageMaker = ImageRep* (*)(const Url& url);
    static void SetUrlImageMaker(UrlImageMaker maker);

private:
    void Drop();

    ImageRep* m_rep;
};

// layout/images/Image.cpp
// Sharing and releasing image representations.
#include "layout/images/Image.h"

#include "layout/images/ImageRep.h"

namespace {

// Counted like every image by the handles that hold it, but never deleted by them.
ImageRep* g_empty = nullptr;
Image::UrlImageMaker g_urlImageMaker = nullptr;

}  // namespace

ImageRep* Image::EmptyRep()
{
    // Made on first use, so a default Image can be built before anyone has called CreateEmpty.
    if (!g_empty)
        CreateEmpty();
    return g_empty;
}

void Image::CreateEmpty()
{
    if (!g_empty)
        g_empty = new ImageRep();
}

void Image::FreeEmpty()
{
    // Kept while any handle still counts on it; once freed, the next EmptyRep makes a new one.
    if (g_empty && g_empty->GetReferences() <= 0) {
        delete g_empty;
        g_empty = nullptr;
    }
}

Image::Image() : m_rep(EmptyRep())
{
    m_rep->AddRef();
}

Image::Image(ImageRep* rep) : m_rep(rep ? rep : EmptyRep())
{
    m_rep->AddRef();
}

Image::Image(const Image& other) : m_rep(other.m_rep)
{
    m_rep->AddRef();
}

Image& Image::operator=(const Image& other)
{
    Assign(other);
    return *this;
}

Image::~Image()
{
    Drop();
}

void Image::Assign(const Image& other)
{
    ImageRep* rep = other.m_rep;
    // Taken before Drop, so assigning an image to itself cannot delete the ImageRep in between.
    rep->AddRef();
    Drop();
    m_rep = rep;
}

bool Image::IsEmpty() const
{
    // Compares identity, not content: another ImageRep that has nothing in it yet is not empty
    // here.
    return m_rep == g_empty;
}

void Image::Drop()
{
    if (m_rep->Release() && m_rep != g_empty)
        delete m_rep;
    m_rep = nullptr;
}

Image Image::CreateForUrl(const Url& url)
{
    ImageRep* rep = g_urlImageMaker ? g_urlImageMaker(url) : new ImageRep();
    // An address the maker has set is kept. A null from the maker becomes the empty image.
    if (rep && !rep->GetUrl())
        rep->SetUrl(url);
    return Image(rep);
}

void Image::SetUrlImageMaker(UrlImageMaker maker)
{
    g_urlImageMaker = maker;
}

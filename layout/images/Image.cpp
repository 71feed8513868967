// layout/images/Image.cpp
// Sharing and releasing image representations.
#include "layout/images/Image.h"

#include "layout/images/ImageRep.h"

ImageRep* Image::EmptyRep()
{
    static ImageRep* const empty = new ImageRep();
    return empty;
}

Image::Image() : m_rep(EmptyRep())
{
}

Image::Image(ImageRep* rep) : m_rep(rep ? rep : EmptyRep())
{
    if (m_rep != EmptyRep())
        m_rep->AddRef();
}

Image::Image(const Image& other) : m_rep(other.m_rep)
{
    if (m_rep != EmptyRep())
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
    if (rep != EmptyRep())
        rep->AddRef();
    Drop();
    m_rep = rep;
}

bool Image::IsEmpty() const
{
    return m_rep == EmptyRep();
}

void Image::Drop()
{
    if (m_rep != EmptyRep() && m_rep->Release())
        delete m_rep;
    m_rep = EmptyRep();
}

// doc/css/CssDecl.cpp
// The declaration classes' pooled copies, the append functions and list copies.
#include "doc/css/CssDecl.h"

#include "doc/css/CssMemory.h"

#include <cstring>
#include <new>
#include <utility>

namespace {

// Builds CSS declarations and links them into a LinkedList, with CssOnHeap deciding where the
// objects live. MakeDecl asks it for each object and uses either plain new or placement new in
// memory from CssAllocate. The Add functions make one declaration each and pass it to Append,
// while CopyDeclarationList rebuilds each declaration of a source list from its getters.
// CssTypeListDecl copies the array it is given; CssGenArrayDecl does so only when asked, and
// otherwise points to entries kept elsewhere.
template <typename T, typename... Args>
T* MakeDecl(Args&&... args)
{
    if (CssOnHeap())
        return new T(std::forward<Args>(args)...);
    return new (CssAllocate(sizeof(T))) T(std::forward<Args>(args)...);
}

LinkedList* Append(LinkedList* list, CssDecl* decl, bool important)
{
    // The flag is only ever set here; when important is false the declaration stays as its
    // constructor left it.
    if (important)
        decl->SetImportant();
    decl->AppendTo(list);
    return list;
}

int ClampCount(int count)
{
    // The counts are stored in a uint8_t, where 256 would wrap to 0. A count of 300 becomes 255
    // and the entries beyond are dropped; a negative one becomes 0.
    return count < 0 ? 0 : count > 255 ? 255 : count;
}

}  // namespace

CssTypeListDecl::CssTypeListDecl(int property, const uint16_t* list, int count)
    : CssDecl(property),
      m_count(static_cast<uint8_t>(ClampCount(count))),
      m_list(nullptr)
{
    // The size comes from the clamped m_count, not from count: 300 codes copy 255 of them, 510
    // bytes. With no codes or a null list, the count is set to 0 to agree with the null m_list.
    if (m_count && list) {
        m_list = static_cast<uint16_t*>(CssAllocate(sizeof(uint16_t) * m_count));
        std::memcpy(m_list, list, sizeof(uint16_t) * m_count);
    } else {
        m_count = 0;
    }
}

// A negative length is taken as 0 before the cast, since -1 as a size_t would be an enormous size.
CssStringDecl::CssStringDecl(int property, const char* text, int length)
    : CssDecl(property),
      m_text(CssCopyText(text, length > 0 ? static_cast<size_t>(length) : 0))
{
}

CssGenArrayDecl::CssGenArrayDecl(int property, const CssValueEntry* entries, int count, bool copy)
    : CssDecl(property),
      m_count(static_cast<uint8_t>(ClampCount(count))),
      m_entries(entries)
{
    // Without a copy, m_entries keeps pointing to the caller's array, which must then outlive this
    // declaration.
    if (copy && m_count && entries) {
        auto* own = static_cast<CssValueEntry*>(CssAllocate(sizeof(CssValueEntry) * m_count));
        for (int i = 0; i < m_count; ++i)
            own[i] = entries[i];
        m_entries = own;
    }
}

LinkedList* AddCssTypeDecl(LinkedList* list, int property, int keyword, bool important)
{
    return Append(list, MakeDecl<CssTypeDecl>(property, keyword), important);
}

LinkedList* AddCssTypeListDecl(LinkedList* list, int property, const uint16_t* codes, int count, bool important)
{
    return Append(list, MakeDecl<CssTypeListDecl>(property, codes, count), important);
}

LinkedList* AddCssLongDecl(LinkedList* list, int property, int32_t value, bool important)
{
    return Append(list, MakeDecl<CssLongDecl>(property, value), important);
}

LinkedList* AddCssStringDecl(LinkedList* list, int property, const char* text, int length, bool important)
{
    return Append(list, MakeDecl<CssStringDecl>(property, text, length), important);
}

LinkedList* AddCssNumberDecl(LinkedList* list, int property, float number, uint32_t unit, bool important)
{
    return Append(list, MakeDecl<CssNumberDecl>(property, number, unit), important);
}

LinkedList* AddCssNumberDecl2(LinkedList* list, int property, float number, float second, uint32_t unit, uint32_t extra,
                              bool important)
{
    return Append(list, MakeDecl<CssNumberDecl2>(property, number, second, unit, extra), important);
}

LinkedList* AddCssGenArrayDecl(LinkedList* list, int property, const CssValueEntry* entries, int count, bool important)
{
    // Asks for a copy of the array, so the caller may build the entries in a local buffer.
    return Append(list, MakeDecl<CssGenArrayDecl>(property, entries, count, true), important);
}

LinkedList* NewDeclarationList()
{
    // Makes the same choice as MakeDecl, so a list and the declarations added in the same mode are
    // allocated the same way.
    if (CssOnHeap())
        return new LinkedList;
    return new (CssAllocate(sizeof(LinkedList))) LinkedList;
}

LinkedList* CopyDeclarationList(const LinkedList* source)
{
    LinkedList* list = NewDeclarationList();
    // A null source gives an empty list, not null, so callers can append to the result.
    if (!source)
        return list;
    // The cast is unchecked: the list must hold nothing but CssDecl objects.
    for (auto* d = static_cast<CssDecl*>(source->First()); d; d = d->Next()) {
        CssDecl* copy = nullptr;
        const int p = d->GetProperty();
        // The type code decides which class the copy gets and which getters are read, so it must
        // match the real class of d; the casts in the number cases rely on it.
        switch (d->GetDeclType()) {
        case CSS_DECL_TYPE:
            copy = MakeDecl<CssTypeDecl>(p, d->GetTypeValue());
            break;
        case CSS_DECL_TYPE_LIST:
            copy = MakeDecl<CssTypeListDecl>(p, d->GetTypeList(), d->GetArrayLength());
            break;
        case CSS_DECL_LONG:
            copy = MakeDecl<CssLongDecl>(p, d->GetLongValue());
            break;
        case CSS_DECL_STRING: {
            const char* text = d->GetStringValue();
            // The length is measured again up to the first zero byte, and a null text counts as
            // length 0.
            copy = MakeDecl<CssStringDecl>(p, text, text ? static_cast<int>(std::strlen(text)) : 0);
            break;
        }
        case CSS_DECL_NUMBER:
            copy = MakeDecl<CssNumberDecl>(p, d->GetNumberValue(),
                                           static_cast<uint32_t>(static_cast<CssNumberDecl*>(d)->GetUnit()));
            break;
        case CSS_DECL_NUMBER2: {
            auto* n = static_cast<CssNumberDecl2*>(d);
            copy = MakeDecl<CssNumberDecl2>(p, n->GetNumberValue(), n->GetSecondNumberValue(),
                                            static_cast<uint32_t>(n->GetUnit()),
                                            static_cast<uint32_t>(n->GetExtraValue()));
            break;
        }
        // Every code not named above comes here, so a new declaration class needs its own case or
        // it would be read through the array getters. The source's entry array must live as long
        // as the copy.
        default:
            // The entry array is shared with the source declaration.
            copy = MakeDecl<CssGenArrayDecl>(p, d->GetGenArray(), d->GetArrayLength(), false);
            break;
        }
        // The constructors are given no flags, so without this the copy would lose those of its
        // source.
        copy->SetFlags(d->Flags());
        copy->AppendTo(list);
    }
    return list;
}

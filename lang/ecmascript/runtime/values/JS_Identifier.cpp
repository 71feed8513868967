// lang/ecmascript/runtime/values/JS_Identifier.cpp
// The identifier table: a hash index of chains, newest first, so that a text always finds its newest identifier.
#include "lang/ecmascript/runtime/values/JS_Identifier.h"

#include "lang/ecmascript/runtime/ES_Memory.h"

#include <cstring>
#include <new>

// Chained hash table over every live identifier. Each chain holds its
// identifiers newest first, so a lookup finds the newest of several
// identifiers with the same text, as a scan of all names from the newest
// would, without looking at names of other texts.
class ES_IdentifierTable {
public:
    ~ES_IdentifierTable()
    {
        // The program ends: identifiers still in the table go with it.
        for (uint32_t b = 0; b < bucket_count; ++b) {
            JS_Identifier* id = buckets[b];
            while (id) {
                JS_Identifier* next = id->hash_next;
                id->in_table = false;
                delete id;
                id = next;
            }
        }
        ES_Free(buckets);
    }

    static uint32_t Hash(const char* text, uint32_t length)
    {
        uint32_t h = 2166136261u;  // FNV-1a
        for (uint32_t i = 0; i < length; ++i) {
            h ^= static_cast<unsigned char>(text[i]);
            h *= 16777619u;
        }
        return h;
    }

    JS_Identifier* Find(const char* text, uint32_t length) const
    {
        if (!buckets)
            return nullptr;
        uint32_t h = Hash(text, length);
        for (JS_Identifier* id = buckets[h & (bucket_count - 1)]; id; id = id->hash_next)
            if (id->hash == h && id->length == length && std::memcmp(id->text, text, length) == 0)
                return id;
        return nullptr;
    }

    // Enters an identifier as the newest of its chain. 0 without memory.
    int Insert(JS_Identifier* id)
    {
        if (!buckets || count >= bucket_count) {
            if (!Rehash(bucket_count ? bucket_count * 2 : 64) && !buckets)
                return 0;
        }
        JS_Identifier*& head = buckets[id->hash & (bucket_count - 1)];
        id->hash_next = head;
        head = id;
        id->in_table = true;
        ++count;
        return 1;
    }

    void Remove(JS_Identifier* id)
    {
        if (!id->in_table)
            return;
        for (JS_Identifier** link = &buckets[id->hash & (bucket_count - 1)]; *link; link = &(*link)->hash_next) {
            if (*link == id) {
                *link = id->hash_next;
                id->hash_next = nullptr;
                id->in_table = false;
                --count;
                return;
            }
        }
    }

    uint32_t Count() const { return count; }

private:
    // Spreads the chains over more buckets, keeping each chain's order
    // (identifiers of one text stay newest first). A failure keeps the old
    // buckets, which still work with longer chains.
    int Rehash(uint32_t new_count)
    {
        if (new_count > (1u << 30))
            return 0;
        auto** fresh = static_cast<JS_Identifier**>(ES_Malloc(sizeof(JS_Identifier*) * new_count));
        if (!fresh)
            return 0;
        auto** tails = static_cast<JS_Identifier**>(ES_Malloc(sizeof(JS_Identifier*) * new_count));
        if (!tails) {
            ES_Free(fresh);
            return 0;
        }
        for (uint32_t b = 0; b < new_count; ++b)
            fresh[b] = tails[b] = nullptr;
        for (uint32_t b = 0; b < bucket_count; ++b) {
            JS_Identifier* id = buckets[b];
            while (id) {
                JS_Identifier* next = id->hash_next;
                uint32_t nb = id->hash & (new_count - 1);
                id->hash_next = nullptr;
                if (tails[nb])
                    tails[nb]->hash_next = id;
                else
                    fresh[nb] = id;
                tails[nb] = id;
                id = next;
            }
        }
        ES_Free(tails);
        ES_Free(buckets);
        buckets = fresh;
        bucket_count = new_count;
        return 1;
    }

    JS_Identifier** buckets = nullptr;
    uint32_t bucket_count = 0;
    uint32_t count = 0;
};

namespace {
ES_IdentifierTable& Table()
{
    static ES_IdentifierTable table;
    return table;
}
}  // namespace

JS_Identifier* JS_Identifier::Create(const char* text)
{
    return Create(text ? text : "", text ? uint32_t(std::strlen(text)) : 0);
}

JS_Identifier* JS_Identifier::Create(const char* text, uint32_t length)
{
    if (!text)
        length = 0;
    if (length == UINT32_MAX)
        return nullptr;
    auto* copy = static_cast<char*>(ES_Malloc(length + 1));
    if (!copy)
        return nullptr;
    auto* id = new (std::nothrow) JS_Identifier();
    if (!id) {
        ES_Free(copy);
        return nullptr;
    }
    if (length)
        std::memcpy(copy, text, length);
    copy[length] = '\0';
    id->text = copy;
    id->length = length;
    id->hash = ES_IdentifierTable::Hash(copy, length);
    // When the table cannot take it, the identifier still exists and works,
    // but later lookups do not find it.
    Table().Insert(id);
    return id;
}

JS_Identifier* JS_Identifier::Intern(const char* text)
{
    return Intern(text ? text : "", text ? uint32_t(std::strlen(text)) : 0);
}

JS_Identifier* JS_Identifier::Intern(const char* text, uint32_t length)
{
    if (JS_Identifier* found = FindIdentifier(text, length))
        return found;
    return Create(text, length);
}

JS_Identifier::~JS_Identifier()
{
    if (in_table)
        Table().Remove(this);
    ES_Free(text);
}

void JS_Identifier::ReleaseLast()
{
    if (ref_count == 0)
        return;
    if (--ref_count == 0)
        delete this;
}

JS_Identifier* FindIdentifier(const char* text)
{
    return FindIdentifier(text ? text : "", text ? uint32_t(std::strlen(text)) : 0);
}

JS_Identifier* FindIdentifier(const char* text, uint32_t length)
{
    return Table().Find(text ? text : "", text ? length : 0);
}

uint32_t ES_IdentifierCount()
{
    return Table().Count();
}

JS_Identifier* g_es_known_identifiers[ES_KNOWN_NAME_COUNT] = {};

JS_Identifier* ES_MakeKnownIdentifier(ES_KnownName which)
{
    static const char* const texts[ES_KNOWN_NAME_COUNT] = {"arguments", "callee", "constructor", "length", "prototype"};
    if (which >= ES_KNOWN_NAME_COUNT)
        return nullptr;
    JS_Identifier*& held = g_es_known_identifiers[which];
    if (!held) {
        held = JS_Identifier::Intern(texts[which]);
        if (held)
            held->AddRef();
    }
    return held;
}

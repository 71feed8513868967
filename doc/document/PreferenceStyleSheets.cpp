// doc/document/PreferenceStyleSheets.cpp
// The user's style sheet and the two built-in ones, each read from its file into its own pool.
#include "doc/document/PreferenceStyleSheets.h"

#include "core/memory/CurrentPoolScope.h"
#include "core/memory/MemoryPool.h"
#include "doc/html/HtmlNames.h"
#include "doc/tree/HtmlElement.h"
#include "doc/document/LogicalDocumentData.h"
#include "doc/document/StyleSheetFile.h"

// Keeps one parsed style sheet per kind, each in a holder with its own pool, document data and
// STYLE element. Load empties the slot first and refills it only if parsing gave a sheet, so Get
// returns a parsed sheet or null. A pointer from Get must not be used after the next Load of that
// kind, even a failed one.
struct PreferenceStyleSheets::Holder {
    MemoryPool pool {MemoryPool::OtherMemory};
    LogicalDocumentData data {&pool};
    HtmlElement* style = nullptr;

    Holder() = default;
    ~Holder()
    {
        // This runs before the members are destroyed, while the data and pool still exist; the
        // pool is declared first and so goes last.
        if (style)
            style->ReleaseTree();
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
};

PreferenceStyleSheets::PreferenceStyleSheets() = default;

PreferenceStyleSheets::~PreferenceStyleSheets() = default;

bool PreferenceStyleSheets::Load(PrefsServices::StyleSheetKind kind, const char* path)
{
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= kKinds)
        return false;
    m_sheets[index].reset();
    if (!path || !*path)
        return false;
    auto holder = std::make_unique<Holder>();
    {
        const CurrentPoolScope scope(&holder->pool);
        holder->style = HtmlElement::ConstructFromToken(holder->data, HE_STYLE, nullptr, false);
    }
    const bool xml = kind != PrefsServices::LocalStyleSheet;
    LoadStyleSheetFile(path, &holder->data, holder->style, &holder->pool, xml);
    holder->pool.Close();
    // Returning here destroys the new holder and leaves the slot empty.
    if (!holder->style->GetStyleSheet())
        return false;
    m_sheets[index] = std::move(holder);
    return true;
}

const CssStyleSheet* PreferenceStyleSheets::Get(PrefsServices::StyleSheetKind kind) const
{
    const int index = static_cast<int>(kind);
    if (index < 0 || index >= kKinds || !m_sheets[index])
        return nullptr;
    return m_sheets[index]->style->GetStyleSheet();
}

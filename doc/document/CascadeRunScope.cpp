// doc/document/CascadeRunScope.cpp
// Opening and closing a run of the cascade: the document's memo is emptied at both ends.
#include "doc/document/CascadeRunScope.h"

#include "doc/document/CascadeMemo.h"
#include "doc/document/LogicalDocumentData.h"

#include <memory>

CascadeRunScope::CascadeRunScope(const LogicalDocumentData* data) : m_data(data)
{
    if (!m_data)
        return;
    if (!m_data->cascadeMemo)
        m_data->cascadeMemo = std::make_unique<CascadeMemo>();
    if (m_data->cascadeMemo->runs++ == 0)
        m_data->cascadeMemo->Clear();
}

CascadeRunScope::~CascadeRunScope()
{
    if (m_data && --m_data->cascadeMemo->runs == 0)
        m_data->cascadeMemo->Clear();
}

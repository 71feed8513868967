// doc/document/CascadeRunScope.h
// Opens a run of cascades over a document whose tree stays unchanged while it lasts.
#pragma once

struct LogicalDocumentData;

// While one is open, LogicalDocumentData::GetElementProperties keeps the names of the
// ancestors of the elements it was asked for between calls (CascadeMemo). Whoever opens it
// promises that the document's tree and its elements' attributes do not change until it
// closes; layout opens one for each run over its elements. Scopes nest; a null document
// opens nothing.
class CascadeRunScope {
public:
    explicit CascadeRunScope(const LogicalDocumentData* data);
    ~CascadeRunScope();
    CascadeRunScope(const CascadeRunScope&) = delete;
    CascadeRunScope& operator=(const CascadeRunScope&) = delete;

private:
    const LogicalDocumentData* m_data;
};

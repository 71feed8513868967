// windows/documents/FramesDocument.h
// The document made for every shown address: reads the address's data into its parse tree.
#pragma once

#include "doc/document/LogicalDocument.h"
#include "windows/documents/Document.h"

#include <memory>

class UrlDataReader;

// For now the frames document holds only its parse tree: it feeds the data of its address
// to it piece by piece as the data arrives, takes the title from its TITLE, and counts as
// formatted once the tree is complete. Its content (an HTML document or frames), scripts
// and inline loads come later.
class FramesDocument : public Document {
public:
    FramesDocument(DocumentManager* manager, const Url& url, int width, int height, int frameId);
    ~FramesDocument() override;

    int GetKind() const override { return kFramesDocument; }
    DocumentManager* GetFrameDocManager(int frameId) override;
    void Restart(const Url& url) override;
    const char* GetTitle() override;
    void StartReading() override;
    void StopLoading(bool keep) override;
    void HandleMessage(uint16_t msg, quintptr par1, quintptr par2) override;
    int Format(int a, int b, int flag, int d) override;
    int IsFormatted() override;
    bool NeedsLoading(bool check) override;
    int PurgeContent() override;
    void FindTargetFrame(const char** targetName, int* frameId) override;
    // The number of the frame of that name, -1 when none (no frames are made yet).
    int FindFrameByName(const char* name);
    void SetFramesFlag(int flag) { m_framesFlag = flag; }
    int GetFramesFlag() const { return m_framesFlag; }

    // The parse tree (the shared empty one before data came).
    LogicalDocument* GetLogicalDocument() const { return m_logicalDocument.Get(); }
    // Bytes given to the parse tree so far.
    uint64_t GetBytesParsed() const { return m_bytesParsed; }
    // Whether the tree received the last piece of the data.
    bool IsParsed() const { return m_parsed; }

    // Reads what has arrived and gives it to the parse tree.
    void PassDataOn();

private:
    void DropReader();

    LogicalDocumentRef m_logicalDocument;
    std::unique_ptr<UrlDataReader> m_reader;
    uint64_t m_bytesParsed = 0;
    bool m_parsed = false;
    bool m_stopped = false;
    int m_framesFlag = 0;
};

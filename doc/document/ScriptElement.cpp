// doc/document/ScriptElement.cpp
// SCRIPT elements while a document is parsed: the language, the SRC data, the text and the start of the program.
#include "core/messages/MessageHandler.h"
#include "doc/attr/AttrValue.h"
#include "doc/document/DocumentHost.h"
#include "doc/document/LogicalDocumentData.h"
#include "doc/document/ScriptLanguage.h"
#include "doc/document/StyleTextBuffer.h"
#include "doc/html/HtmlTokenizer.h"
#include "doc/tree/HtmlElement.h"
#include "url/loading/ScriptEnvironment.h"
#include "url/loading/UrlDataReader.h"
#include "url/loading/UrlLoadState.h"
#include "url/names/UrlParts.h"
#include "url/registry/Url.h"
#include "url/registry/UrlRecord.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRawTextWait = 2000;  // SCRIPT text is kept in pieces beyond this

}  // namespace

void HtmlElement::AppendStoredText(LogicalDocumentData& data, UrlRecord* record)
{
    UrlLoadState* state = record->GetLoadState();
    std::unique_ptr<UrlDataReader> reader(state ? state->CreateDataReader(nullptr, true) : nullptr);
    if (!reader)
        return;
    for (;;) {
        bool more = false;
        const size_t n = reader->ReadData(more);
        if (n == 0)
            break;
        AppendStyleText(data, reader->GetBuffer(), n);
        reader->ConsumeData(n);
    }
}

bool HtmlElement::PrepareScriptSource(LogicalDocumentData& data)
{
    // The source is read once: the text it gave (a SCRIPT with SRC keeps no text of its own)
    // marks it as read when the scan of the content has to wait for more data.
    const Url* src = GetUrlAttr(ATTR_SRC);
    const auto* text = reinterpret_cast<const StyleTextBuffer*>(GetAttr(ATTR_COLLECTED_TEXT, ATTR_TYPE_TEXT_BUFFER, 0));
    if (!src || src->IsEmpty() || (text && text->first))
        return true;
    UrlRecord* record = src->GetRep();
    // A source the document may not load (a local file or one of the program's own pages
    // named by a network document) counts as failed; so does one without a host to load it.
    const ScriptEnvironment* environment = data.GetScriptEnvironment();
    const bool refused = !data.host || !environment || !environment->HasEngine() ||
        (data.documentUrl && UrlLoadState::RefusedToReferrer(record, *data.documentUrl) != 0);
    const int status = refused ? URL_LOAD_FAILED : record->GetLoadStatus(true);
    if (status == URL_NOT_LOADED || status == URL_LOADING) {
        // A running load is joined, so that the host hears of its end too.
        if (data.host->LoadInline(*src, this, DocumentHost::kInlineScript) || status == URL_LOADING) {
            // A load that completed at once is read now.
            const int now = record->GetLoadStatus(true);
            if (now == URL_NOT_LOADED || now == URL_LOADING) {
                data.current = this;
                data.waitingForScript = true;
                return false;
            }
        }
    }
    if (record->GetLoadStatus(true) == URL_LOADED && !refused)
        AppendStoredText(data, record->GetRep(true));
    data.waitingForScript = false;
    return true;
}

int HtmlElement::HandleScriptElement(LogicalDocumentData& data, const char*& position, const char* end, bool moreData)
{
    // A LANGUAGE that does not run makes the content text that is skipped; with scripting
    // off nothing is loaded or run either.
    const int version = ScriptLanguageVersion(GetStringAttr(ATTR_LANGUAGE), data.settings.userAgentId);
    const bool runs = version >= 0 && data.settings.scripting;
    const bool external = HasAttr(ATTR_SRC);
    if (runs && external && !PrepareScriptSource(data))
        return kTokenNone;

    const char* scan = position;
    const char* start = nullptr;
    int32_t length = 0;
    const int endTag = HE_SCRIPT + kEndTagOffset;
    const int code = SkipToEndTag(data.pending, endTag, scan, start, length, end, moreData);
    if (code == kTokenNone) {
        if (moreData && length <= kRawTextWait) {
            data.pending.inComment = 0;
            data.current = this;
            return kTokenNone;
        }
        if (!external)
            AppendCollectedText(data, start, static_cast<size_t>(length));
        position = start + length;
        if (!moreData)
            data.pending.inComment = 0;
        data.current = this;
        return kTokenNone;
    }
    if (!external)
        AppendCollectedText(data, start, static_cast<size_t>(length));
    position = scan;
    SetAttr(data, ATTR_TEXT_LOADING, ATTR_TYPE_FLAG, 0, false);
    if (!runs)
        return code;

    // A script that starts runs in slices between parse steps: parsing stops after its end
    // tag and resumes in its parent. One that does not compile or cannot get a context
    // closes here, and parsing goes on after it.
    ScriptEnvironment* environment = data.GetScriptEnvironment();
    if (!environment || !environment->HasEngine())
        return code;
    ScriptProgram* program = CompileScriptElement(data);
    if (!program)
        return code;
    ScriptContext* context = environment->CreateContext(version);
    if (!context) {
        environment->DeleteProgram(program);
        return code;
    }
    environment->StartProgram(context, program);
    data.QueueRunningScript(context, program, environment);
    data.current = ParentElement();
    return kTokenNone;
}

ScriptProgram* HtmlElement::CompileScriptElement(LogicalDocumentData& data)
{
    ScriptEnvironment* environment = data.GetScriptEnvironment();
    const auto* buffer =
        reinterpret_cast<const StyleTextBuffer*>(GetAttr(ATTR_COLLECTED_TEXT, ATTR_TYPE_TEXT_BUFFER, 0));
    if (!environment || !buffer || !buffer->first)
        return nullptr;
    std::vector<ScriptTextPiece> pieces;
    pieces.reserve(buffer->chunkCount);
    for (const StyleTextChunk* chunk = buffer->first; chunk; chunk = chunk->next)
        pieces.push_back({chunk->text, chunk->length});
    ScriptProgram* program = environment->Compile(pieces.data(), pieces.size());
    if (!program) {
        if (MessageHandler* handler = data.host->GetMessageHandler()) {
            const std::string address =
                data.documentUrl && data.documentUrl->GetRep() ? data.documentUrl->GetRep()->Name(URL_NAME_MASKED) : "";
            handler->QueueErrorBox(environment, address.c_str(), "parse error", 0);
        }
    }
    return program;
}

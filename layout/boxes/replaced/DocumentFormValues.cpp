// layout/boxes/replaced/DocumentFormValues.cpp
// Adding, finding and handing back saved form values and kept widgets.
#include "layout/boxes/replaced/DocumentFormValues.h"

#include <atomic>

namespace {

// Stores each control's text, state and widget in a record found by key. Records live in a deque
// and an index points at the first one per key, so lookups, replacements and widget hand-overs all
// go through Find and meet that same record. Widgets belong to their record until they are taken
// out, replaced or deleted.
std::atomic<unsigned> g_nextSerial {1};

}  // namespace

DocumentFormValues::DocumentFormValues() : m_serial(g_nextSerial.fetch_add(1))
{
}

DocumentFormValues::~DocumentFormValues() = default;

void DocumentFormValues::AddValue(int key, const FormObject* formObject)
{
    Record& record = m_records.emplace_back();
    record.key = key;
    // Leaves an existing entry alone, so a second record of the same key is stored but Find keeps
    // answering the first.
    m_firstByKey.try_emplace(key, &record);
    const int length = formObject ? formObject->GetValue(nullptr, 0) : 0;
    if (length > 0) {
        record.text = std::make_unique<char[]>(static_cast<size_t>(length) + 1);
        const int copied = formObject->GetValue(record.text.get(), length + 1);
        // The terminator goes where the copy ended, or at the measured length if the reported
        // count is out of range: with length 5, a count of 3 ends the text at index 3, while -1 or
        // 9 ends it at index 5.
        record.text[copied >= 0 && copied <= length ? copied : length] = '\0';
        record.hasText = true;
    }
}

void DocumentFormValues::SetValue(int key, const FormObject* formObject)
{
    Record* record = Find(key);
    if (!record) {
        AddValue(key, formObject);
        return;
    }
    const int length = formObject ? formObject->GetValue(nullptr, 0) : 0;
    // The old text goes first, so a control that is now empty leaves a record without text;
    // GetValue then returns true with a null text.
    record->hasText = false;
    record->text.reset();
    if (length > 0) {
        record->text = std::make_unique<char[]>(static_cast<size_t>(length) + 1);
        const int copied = formObject->GetValue(record->text.get(), length + 1);
        record->text[copied >= 0 && copied <= length ? copied : length] = '\0';
        record->hasText = true;
    }
}

void DocumentFormValues::AddState(int key, int state)
{
    Record& record = m_records.emplace_back();
    record.key = key;
    record.state = state;
    m_firstByKey.try_emplace(key, &record);
}

DocumentFormValues::Record* DocumentFormValues::Find(int key)
{
    const auto found = m_firstByKey.find(key);
    return found == m_firstByKey.end() ? nullptr : found->second;
}

bool DocumentFormValues::GetValue(int key, const char*& text)
{
    Record* record = Find(key);
    text = record && record->hasText ? record->text.get() : nullptr;
    return record != nullptr;
}

void DocumentFormValues::SetFormObject(int key, FormObject* formObject)
{
    Record* record = Find(key);
    if (!record) {
        delete formObject;
        return;
    }
    // Resetting to the pointer already held would delete the widget and keep a dangling pointer to
    // it.
    if (record->formObject.get() != formObject)
        record->formObject.reset(formObject);
}

FormObject* DocumentFormValues::TakeFormObject(int key)
{
    Record* record = Find(key);
    // The record itself stays, so its text and state can still be found.
    return record ? record->formObject.release() : nullptr;
}

void DocumentFormValues::ResetChanged()
{
    for (Record& record : m_records)
        if (record.formObject)
            record.formObject->ClearChanged();
}

void DocumentFormValues::DeleteFormObjects()
{
    for (Record& record : m_records)
        record.formObject.reset();
}

void DocumentFormValues::Clear()
{
    // The index points into the records, so both are emptied together.
    m_firstByKey.clear();
    m_records.clear();
}

// layout/boxes/replaced/DocumentFormValues.h
// A document's saved form values: the text, state and kept widget of each control between one box tree and the next.
#pragma once

#include "doc/tree/FormObjectFactory.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>

// The list an HTML document keeps across its layouts. Before the old boxes go, each
// form-control box records its control's text here or hands its widget over; the controls of
// the next layout start from what was kept. Records are kept in the order they were added; the
// first of two records of one key answers.
class DocumentFormValues : public FormValueList {
public:
    // One saved value. A record owns the widget it keeps.
    struct Record {
        int key = 0;
        bool hasText = false;
        std::unique_ptr<char[]> text;
        int state = 0;
        std::unique_ptr<FormObject> formObject;
    };

    // The serial comes from a program-wide counter that starts at 1.
    DocumentFormValues();
    ~DocumentFormValues() override;
    DocumentFormValues(const DocumentFormValues&) = delete;
    DocumentFormValues& operator=(const DocumentFormValues&) = delete;

    // Appends a record holding the control's current value (no text when it is empty).
    void AddValue(int key, const FormObject* formObject);
    // The key's first record takes the control's current value (the record is added when the
    // key has none), so that saving a layout again and again keeps one record per control.
    void SetValue(int key, const FormObject* formObject);
    // Appends a record with a state and no text.
    void AddState(int key, int state);
    // The first record with the key, or null.
    Record* Find(int key);

    bool GetValue(int key, const char*& text) override;
    unsigned GetSerial() const override { return m_serial; }
    void SetRadioFlag() override { m_radioFlag = true; }
    bool HasRadioButtons() const { return m_radioFlag; }

    // The record of the key keeps the widget (deleting one it kept before). Without a record
    // the widget is deleted, so that it neither leaks nor stays on the screen.
    void SetFormObject(int key, FormObject* formObject);
    // The widget the key's record keeps, which then keeps none; null without one.
    FormObject* TakeFormObject(int key);
    // Tells every kept widget to forget the user's changes.
    void ResetChanged();
    // Deletes every kept widget.
    void DeleteFormObjects();
    // Drops every record, with the widgets still kept.
    void Clear();

    int Count() const { return static_cast<int>(m_records.size()); }
    // The word the paint pass reads to know whether widgets may be shown.
    int GetWidgetsAllowed() const { return m_widgetsAllowed; }
    void SetWidgetsAllowed(int allowed) { m_widgetsAllowed = allowed; }

private:
    // A deque keeps every record where it is, so texts handed out stay valid while others are added.
    std::deque<Record> m_records;
    // The first record of each key, so that relaying out a page of many controls stays linear.
    std::unordered_map<int, Record*> m_firstByKey;
    unsigned m_serial;
    int m_widgetsAllowed = 0;
    bool m_radioFlag = false;
};

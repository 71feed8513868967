// url/registry/UrlTable.h
// A table of URL records that holds one reference on every record it files.
#pragma once

#include "core/containers/HashedList.h"

class UrlRecord;

class UrlTable : public HashedList {
public:
    explicit UrlTable(uint32_t bucketCount) : HashedList(bucketCount) {}
    // Takes every record out and drops the table's reference; a record nobody else holds
    // is deleted.
    ~UrlTable() override;

    // The oldest record filed under the key that was not made unique, or null.
    UrlRecord* FindRecord(const char* key) const;
    // Whether this table files the record.
    bool Files(const UrlRecord* record) const;
};

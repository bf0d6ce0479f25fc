#pragma once
// Kinds of field values, named as the old dataset layer named them.

enum TFieldType {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftLargeint,
    ftBoolean,
    ftFloat,
    ftBCD,  // numeric: exact decimals
    ftDate,
    ftTime,
    ftDateTime,
    ftBlob,
    ftMemo
};

// The field type of a PostgreSQL type oid.
TFieldType FieldTypeOfOid(unsigned oid);

#pragma once

#include <QString>

// The SQL type of a column or parameter as the server describes it.
enum class FbType {
    Null, // a parameter whose type the statement leaves open ("? is null")
    Smallint,
    Integer,
    Bigint,
    Float,
    Double,
    Char,
    Varchar,
    Blob,
    Date,
    Time,
    Timestamp,
    Boolean,
    Other // arrays and types this library does not read
};

// One column of a result, or one parameter of a statement, as the prepare
// describes it. NUMERIC and DECIMAL columns are Smallint, Integer or Bigint
// with a scale above zero.
struct FbColumn {
    QString name;     // the column's own name; empty for an expression
    QString alias;    // the name the statement gives it (the name itself when not renamed)
    QString relation; // the table or view it comes from; empty for an expression
    FbType type = FbType::Other;
    int subType = 0; // blobs: 1 for text; integers: 1 NUMERIC, 2 DECIMAL
    int length = 0;  // text: characters; other types: bytes
    int scale = 0;   // places after the decimal point (0 for integers and non-numbers)
    bool nullable = true;

    // The transport: where the value and its null flag live in a message.
    int sqlType = 0;    // the client library's SQL_* code, without the null bit
    int byteLength = 0; // bytes in the message (text: the characters times their largest size)
    int charSet = 0;    // character set id (4 = UTF8, 1 = OCTETS)
    unsigned offset = 0;
    unsigned nullOffset = 0;

    bool isExactDecimal() const
    {
        return scale > 0 && (type == FbType::Smallint || type == FbType::Integer || type == FbType::Bigint);
    }
    bool isText() const { return type == FbType::Char || type == FbType::Varchar; }
    bool isTextBlob() const { return type == FbType::Blob && subType == 1; }
};

#pragma once

#include "FbColumn.h"

#include <vector>

namespace Firebird {
class IMessageMetadata;
}

// The layout of a message, the buffer that carries a statement's parameters
// or one row of its result: the client library's description and the
// columns read from it once.
class FbMessage {
public:
    // Takes over one reference to the description.
    explicit FbMessage(Firebird::IMessageMetadata* metadata);
    ~FbMessage();
    FbMessage(const FbMessage&) = delete;
    FbMessage& operator=(const FbMessage&) = delete;

    Firebird::IMessageMetadata* metadata() const { return m_metadata; }
    unsigned length() const { return m_length; }
    const std::vector<FbColumn>& columns() const { return m_columns; }

private:
    Firebird::IMessageMetadata* m_metadata;
    unsigned m_length = 0;
    std::vector<FbColumn> m_columns;
};

#pragma once

#include <QByteArray>

#include <ibase.h>

class FbTransaction;

// Blobs are read and written whole, inside a transaction. Text blobs travel
// in the connection's character set: the server transliterates them like
// any other text.
namespace FbBlob {

QByteArray read(FbTransaction& transaction, const ISC_QUAD& id);
ISC_QUAD write(FbTransaction& transaction, const QByteArray& bytes);

} // namespace FbBlob

#include "FbBlob.h"

#include "FbAttachment.h"
#include "FbCall.h"
#include "FbStatus.h"
#include "FbTransaction.h"

#include <algorithm>

namespace {

// The largest segment the client library moves in one piece.
constexpr unsigned kSegment = 65535;

// Releases a blob left open by a failure.
struct OpenBlob {
    Firebird::IBlob* handle = nullptr;
    ~OpenBlob()
    {
        if (handle)
            handle->release();
    }
};

} // namespace

namespace FbBlob {

QByteArray read(FbTransaction& transaction, const ISC_QUAD& id)
{
    FbAttachment& attachment = transaction.attachment();
    FbStatus status;
    OpenBlob blob;
    ISC_QUAD blobId = id;
    {
        FbCall call(attachment, status, FbError::Kind::Statement);
        blob.handle = attachment.handle()->openBlob(call.status(), transaction.handle(), &blobId, 0, nullptr);
        call.check();
    }
    // Segments are read straight into the result, which grows without
    // clearing the room it makes.
    QByteArray bytes;
    for (;;) {
        const qsizetype at = bytes.size();
        bytes.resize(at + kSegment);
        unsigned length = 0;
        FbCall call(attachment, status, FbError::Kind::Statement);
        const int result = blob.handle->getSegment(call.status(), kSegment, bytes.data() + at, &length);
        bytes.resize(at + qsizetype(length));
        call.check();
        if (result != Firebird::IStatus::RESULT_OK && result != Firebird::IStatus::RESULT_SEGMENT)
            break;
    }
    FbCall call(attachment, status, FbError::Kind::Statement);
    blob.handle->close(call.status());
    if (!status.failed())
        blob.handle = nullptr; // a successful close releases the interface
    call.check();
    return bytes;
}

ISC_QUAD write(FbTransaction& transaction, const QByteArray& bytes)
{
    FbAttachment& attachment = transaction.attachment();
    FbStatus status;
    OpenBlob blob;
    ISC_QUAD id{};
    {
        FbCall call(attachment, status, FbError::Kind::Statement);
        blob.handle = attachment.handle()->createBlob(call.status(), transaction.handle(), &id, 0, nullptr);
        call.check();
    }
    for (qsizetype at = 0; at < bytes.size(); at += kSegment) {
        const unsigned length = unsigned(std::min<qsizetype>(kSegment, bytes.size() - at));
        FbCall call(attachment, status, FbError::Kind::Statement);
        blob.handle->putSegment(call.status(), length, bytes.constData() + at);
        call.check();
    }
    FbCall call(attachment, status, FbError::Kind::Statement);
    blob.handle->close(call.status());
    if (!status.failed())
        blob.handle = nullptr;
    call.check();
    return id;
}

} // namespace FbBlob

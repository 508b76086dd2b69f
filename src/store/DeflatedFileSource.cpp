/*
 * Supplies libzip with a file's contents already compressed as one raw deflate stream. open()
 * reads the file in 1 MiB pieces and deflates each on its own thread through std::async, giving
 * each piece the previous piece's last 32 KiB as its dictionary. read() hands the pieces' bytes on
 * strictly in file order, blocking on the oldest future when the current piece runs out, and each
 * piece it takes queues more. Per-piece checksums and lengths are combined as pieces are taken,
 * and stat() reports them once the last piece has been taken. libzip owns each source object and
 * deletes it on ZIP_SOURCE_FREE.
 */
#include "DeflatedFileSource.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <future>
#include <memory>

namespace {

constexpr qint64 pieceBytes = qint64(1) << 20;
// 32 KiB is deflate's window, so the dictionary covers every distance a back-reference can reach.
constexpr int dictionaryBytes = 32 * 1024;
constexpr int fastestLevel = 1;

// One piece of the file, deflated.
struct DeflatedPiece {
    QByteArray deflated;
    uLong crc = 0;
    qint64 length = 0; // of the file's bytes in the piece
    bool failed = false;
};

// Deflates `input` as the next part of a raw deflate stream: after `dictionary` (the bytes just
// before it), ending on a byte boundary with a sync flush so that the next piece can follow it,
// or with the stream's final block when `last`.
DeflatedPiece deflatePiece(const QByteArray& input, const QByteArray& dictionary, bool last) {
    DeflatedPiece piece;
    piece.length = input.size();
    // Each worker checksums its own piece, and takeNextPiece() combines the results in order.
    piece.crc = crc32(0, reinterpret_cast<const Bytef*>(input.constData()), uInt(input.size()));
    z_stream stream{};
    // Negative window bits select a raw deflate stream with no zlib header or trailer, the form a
    // zip entry stores.
    if (deflateInit2(&stream, fastestLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        piece.failed = true;
        return piece;
    }
    // The first piece has no bytes before it and starts without a dictionary.
    if (!dictionary.isEmpty())
        deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary.constData()),
                             uInt(dictionary.size()));
    // Room for the worst case plus the flush's empty block; deflate says when more is needed.
    piece.deflated.resize(qsizetype(deflateBound(&stream, uLong(input.size())) + 64));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
    stream.avail_in = uInt(input.size());
    int result = Z_OK;
    // When the buffer fills it is doubled. The loop continues until the last piece reaches
    // Z_STREAM_END, or for other pieces until all input is consumed and deflate left spare output
    // room, which is how it signals that the sync flush is complete.
    do {
        const qsizetype written = qsizetype(stream.total_out);
        if (written == piece.deflated.size())
            piece.deflated.resize(piece.deflated.size() * 2);
        stream.next_out = reinterpret_cast<Bytef*>(piece.deflated.data() + written);
        stream.avail_out = uInt(piece.deflated.size() - written);
        result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
    } while (result == Z_OK && (last || stream.avail_in > 0 || stream.avail_out == 0));
    // A middle piece succeeds on Z_OK; the last one must end the stream.
    piece.failed = last ? result != Z_STREAM_END : result != Z_OK;
    piece.deflated.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return piece;
}

class DeflatedFileSource {
public:
    DeflatedFileSource(const QString& path, std::function<void(qint64)> onBytesRead)
        : file_(path)
        , onBytesRead_(std::move(onBytesRead))
        , piecesAhead_(2 * std::max(2, QThread::idealThreadCount())) {
        zip_error_init(&error_);
    }
    ~DeflatedFileSource() { zip_error_fini(&error_); }

    // Opening once up front lets the caller report a readable reason before libzip is involved;
    // the file is closed again because open() reopens it.
    bool openCheck(QString& reason) {
        if (!file_.open(QIODevice::ReadOnly)) {
            reason = file_.errorString();
            return false;
        }
        file_.close();
        return true;
    }

    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            return open();
        case ZIP_SOURCE_READ:
            return read(static_cast<char*>(data), length);
        case ZIP_SOURCE_CLOSE:
            close();
            return 0;
        case ZIP_SOURCE_STAT:
            return stat(static_cast<zip_stat_t*>(data), length);
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_FREE:
            // After FREE nothing may touch this object, since libzip has given it up.
            delete this;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // No seek or tell commands are offered, so the stream is produced by reading once from
            // start to end.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

private:
    zip_int64_t open() {
        if (!file_.open(QIODevice::ReadOnly))
            return failed(ZIP_ER_OPEN, errno);
        // crc32 with a null buffer gives zlib's starting checksum value.
        crc_ = crc32(0, nullptr, 0);
        length_ = 0;
        deflatedLength_ = 0;
        finished_ = false;
        readAll_ = false;
        dictionary_.clear();
        current_ = {};
        handedOn_ = 0;
        queuePieces();
        return 0;
    }

    // Keeps `piecesAhead_` pieces deflating while the archive writes the ones before them.
    void queuePieces() {
        // A short read or reaching the end marks the final piece. An empty file still queues one
        // empty piece flagged as last, which gives a valid empty stream.
        while (!readAll_ && qsizetype(pending_.size()) < piecesAhead_) {
            QByteArray input = file_.read(pieceBytes);
            readAll_ = input.size() < pieceBytes || file_.atEnd();
            // The dictionary handed on is a copy of the previous piece's tail, taken before it is
            // replaced by this piece's tail.
            const QByteArray dictionary = dictionary_;
            dictionary_ = input.right(dictionaryBytes);
            pending_.push_back(std::async(std::launch::async, deflatePiece, std::move(input),
                                          dictionary, readAll_));
        }
    }

    // Fills the request across piece boundaries; it returns fewer bytes than asked only once every
    // piece is handed on, and 0 marks the end.
    zip_int64_t read(char* data, zip_uint64_t length) {
        zip_uint64_t copied = 0;
        while (copied < length) {
            if (handedOn_ == current_.deflated.size()) {
                if (pending_.empty())
                    break;
                if (!takeNextPiece())
                    return -1;
                continue;
            }
            const zip_uint64_t count =
                std::min<zip_uint64_t>(length - copied, current_.deflated.size() - handedOn_);
            std::copy_n(current_.deflated.constData() + handedOn_, count, data + copied);
            handedOn_ += qsizetype(count);
            copied += count;
        }
        return zip_int64_t(copied);
    }

    bool takeNextPiece() {
        // get() waits for the worker if the piece is not yet deflated.
        current_ = pending_.front().get();
        pending_.pop_front();
        handedOn_ = 0;
        // A file error is checked here because an error on read would otherwise only look like an
        // early end of file.
        if (current_.failed || file_.error() != QFileDevice::NoError) {
            failed(current_.failed ? ZIP_ER_MEMORY : ZIP_ER_READ, current_.failed ? 0 : EIO);
            return false;
        }
        crc_ = crc32_combine(crc_, current_.crc, z_off_t(current_.length));
        length_ += current_.length;
        deflatedLength_ += current_.deflated.size();
        // This is true only once the last piece is taken, so stat() gives the checksum and
        // compressed size only after the whole stream is known.
        finished_ = pending_.empty() && readAll_;
        if (onBytesRead_)
            onBytesRead_(current_.length);
        queuePieces();
        return true;
    }

    void close() {
        // Every queued worker is waited for before the file closes.
        for (auto& piece : pending_)
            piece.wait();
        pending_.clear();
        file_.close();
    }

    // Before the file is read the sizes are those on disk; once it is read through, they are
    // what was actually deflated, with the checksum.
    zip_int64_t stat(zip_stat_t* st, zip_uint64_t length) {
        if (length < sizeof(zip_stat_t))
            return failed(ZIP_ER_INVAL, 0);
        zip_stat_init(st);
        const QFileInfo info(file_.fileName());
        st->valid = ZIP_STAT_COMP_METHOD | ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        st->comp_method = ZIP_CM_DEFLATE;
        st->mtime = info.lastModified().toSecsSinceEpoch();
        st->size = zip_uint64_t(info.size());
        // Before that point only the on-disk size and the time are reported; afterwards the size
        // is the number of bytes actually read.
        if (finished_) {
            st->valid |= ZIP_STAT_CRC | ZIP_STAT_COMP_SIZE;
            st->size = zip_uint64_t(length_);
            st->crc = zip_uint32_t(crc_);
            st->comp_size = zip_uint64_t(deflatedLength_);
        }
        return sizeof(zip_stat_t);
    }

    zip_int64_t failed(int zipError, int systemError) {
        zip_error_set(&error_, zipError, systemError);
        return -1;
    }

    QFile file_;
    std::function<void(qint64)> onBytesRead_;
    const qsizetype piecesAhead_;
    zip_error_t error_;
    std::deque<std::future<DeflatedPiece>> pending_;
    QByteArray dictionary_;
    DeflatedPiece current_;
    qsizetype handedOn_ = 0;
    uLong crc_ = 0;
    qint64 length_ = 0;
    qint64 deflatedLength_ = 0;
    bool readAll_ = false;
    bool finished_ = false;
};

} // namespace

zip_source* deflatedFileSource(zip* archive, const QString& path,
                               std::function<void(qint64)> onBytesRead, QString& error) {
    // The unique_ptr deletes the source if any step fails, and ownership passes to libzip only
    // once zip_source_function succeeds.
    auto source = std::make_unique<DeflatedFileSource>(path, std::move(onBytesRead));
    if (!source->openCheck(error))
        return nullptr;
    zip_source_t* created = zip_source_function(
        archive,
        [](void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) {
            return static_cast<DeflatedFileSource*>(state)->handle(data, length, command);
        },
        source.get());
    if (!created) {
        error = QString::fromUtf8(zip_strerror(archive));
        return nullptr;
    }
    source.release();
    return created;
}

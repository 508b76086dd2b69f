/*
 * Creates zip archives from files, and extracts or tests zip archives, through libzip. ZipReader
 * opens an archive and turns each entry into a checked Entry. Each name must be relative and free
 * of "..". A Unix entry type must be a file or a folder. EntryPaths refuses names that clash. The
 * entry count and the summed declared sizes are held to ArchiveLimits, and all of these checks
 * finish before any entry is read. Extraction writes into a new temporary folder that the returned
 * ExtractedArchive owns, while testing streams each file entry to an optional sink without
 * writing. Creation registers each file through deflatedFileSource, and libzip reads and writes
 * the data only in zip_close.
 */
#include "Archive.h"
#include "DeflatedFileSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

QByteArray encoded(const QString& path) {
    // libzip takes its paths as char strings, so the path is converted to the file system's 8-bit
    // encoding.
    return QFile::encodeName(path);
}

// zip_open and zip_fclose report failure as an int code rather than through a zip_t, so the code
// is wrapped in a zip_error_t to get its message.
QString zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString megabytes(qint64 bytes) {
    // One decimal place is kept: 104857600 bytes gives "100.0".
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

// Why an entry's name is refused, or an empty text when it is a safe relative path.
QString unsafeNameReason(const QString& name) {
    // Refuses names such as "/etc/x", "\\share\\x" and "C:x". The drive form is recognized as a
    // letter followed by a colon.
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
        (name.size() >= 2 && name.at(0).isLetter() && name.at(1) == QLatin1Char(':')))
        return QStringLiteral("is an absolute path");
    // Whole parts are compared, so "a/../b" and "a\\..\\b" are refused, while "a..b" and "..."
    // pass.
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        // Archives written on Windows may separate folders with backslashes.
        if (part.split(QLatin1Char('\\')).contains(QStringLiteral("..")))
            return QStringLiteral("leads out of the folder with \"..\"");
    }
    return {};
}

// The entry's name with '/' separators and without empty or "." parts.
QString normalizedName(const QString& name) {
    // For example, "./a\\b//c/" becomes "a/b/c". The trailing separator is dropped here, which is
    // why checkedEntry decides whether an entry is a folder from the raw name.
    QStringList kept;
    for (const QString& part : QString(name)
                                   .replace(QLatin1Char('\\'), QLatin1Char('/'))
                                   .split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part != QStringLiteral("."))
            kept << part;
    }
    return kept.join(QLatin1Char('/'));
}

struct Entry {
    zip_uint64_t index = 0;
    QString name; // normalized
    bool folder = false;
    qint64 size = 0;
};

// The paths the entries of an archive take, so that two entries that would land on one path
// (one name given twice, or a name given both to a file and to a folder) are refused before
// anything is written.
class EntryPaths {
public:
    // What clashes when the entry is added to those taken before, or an empty text.
    QString add(const Entry& entry) {
        // The folders the entry needs: those above it, and itself when it is a folder.
        const QStringList parts = entry.name.split(QLatin1Char('/'));
        QStringList needed;
        // For "a/b/c.txt" the needed folders are "a" and "a/b".
        for (qsizetype count = 1; count < parts.size(); ++count)
            needed << parts.first(count).join(QLatin1Char('/'));
        if (entry.folder)
            needed << entry.name;

        // A folder may be named any number of times, but a file may appear only once.
        if (!entry.folder && files_.contains(entry.name))
            return QStringLiteral("\"%1\" more than once").arg(entry.name);
        // This also catches a file whose name an earlier entry already made a folder, as the
        // parent of one of its entries.
        if (!entry.folder && folders_.contains(entry.name))
            return fileAndFolder(entry.name);
        // This catches a needed folder, or a folder entry itself, whose name an earlier file
        // already took.
        for (const QString& folder : needed) {
            if (files_.contains(folder))
                return fileAndFolder(folder);
        }
        // Names are recorded only after every check has passed.
        if (!entry.folder)
            files_.insert(entry.name);
        for (const QString& folder : needed)
            folders_.insert(folder);
        return {};
    }

private:
    static QString fileAndFolder(const QString& name) {
        return QStringLiteral("\"%1\" both as a file and as a folder").arg(name);
    }

    QSet<QString> files_;
    QSet<QString> folders_;
};

// An archive opened for reading, whose entries are checked before any is read.
class ZipReader {
public:
    explicit ZipReader(const QString& path)
        : path_(path) {
        int error = 0;
        // ZIP_CHECKCONS asks libzip to apply stricter consistency checks to the archive while
        // opening it.
        zip_ = zip_open(encoded(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (zip_)
            return;
        if (error == ZIP_ER_NOENT)
            throw ArchiveError(QStringLiteral("The archive %1 does not exist.").arg(path));
        if (error == ZIP_ER_NOZIP || error == ZIP_ER_INCONS || error == ZIP_ER_CRC)
            throw ArchiveError(QStringLiteral("%1 is not a zip archive or is damaged (%2).")
                                   .arg(path, zipErrorText(error)));
        throw ArchiveError(
            QStringLiteral("The archive %1 cannot be opened: %2.").arg(path, zipErrorText(error)));
    }
    // The archive was opened read-only, so discarding it only closes it.
    ~ZipReader() { zip_discard(zip_); }
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    std::vector<Entry> checkedEntries(const ArchiveLimits& limits) const {
        const zip_int64_t count = zip_get_num_entries(zip_, 0);
        // The count is checked before the loop, so an oversized archive is refused without
        // checking each of its entries.
        if (count > limits.maxEntries) {
            throw ArchiveError(
                QStringLiteral("The archive %1 holds %2 entries; at most %3 are "
                               "accepted.")
                    .arg(path_, QString::number(count), QString::number(limits.maxEntries)));
        }
        std::vector<Entry> entries;
        EntryPaths paths;
        qint64 total = 0;
        // Any refused entry throws, so the caller receives either every entry checked or none.
        for (zip_uint64_t index = 0; index < zip_uint64_t(count); ++index) {
            Entry entry = checkedEntry(index);
            if (const QString clash = paths.add(entry); !clash.isEmpty()) {
                throw ArchiveError(QStringLiteral("The archive %1 holds %2. Nothing was extracted.")
                                       .arg(path_, clash));
            }
            // The declared sizes are summed as the entries are checked. With a 100 MB limit,
            // entries of 60 MB and 50 MB are refused at the second one.
            total += entry.size;
            if (total > limits.maxTotalBytes) {
                throw ArchiveError(QStringLiteral("The archive %1 expands to more than %2 MB, "
                                                  "the most that is accepted.")
                                       .arg(path_, megabytes(limits.maxTotalBytes)));
            }
            entries.push_back(std::move(entry));
        }
        return entries;
    }

    // Reads the entry in full, handing its data to `sink` piece by piece.
    void read(const Entry& entry, const std::function<void(const char*, qint64)>& sink) const {
        // The deleter closes the entry's file on every path that throws.
        std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(
            zip_fopen_index(zip_, entry.index, 0), zip_fclose);
        if (!file)
            throw damaged(entry, QString::fromUtf8(zip_strerror(zip_)));
        char buffer[65536];
        qint64 total = 0;
        zip_int64_t n = 0;
        while ((n = zip_fread(file.get(), buffer, sizeof buffer)) > 0) {
            total += n;
            // The size was checked against the limits; data beyond it is a forged header.
            if (total > entry.size)
                break;
            // Data past the declared size never reaches the sink.
            sink(buffer, n);
        }
        // A negative count from zip_fread means the read failed, not that the data ended.
        if (n < 0)
            throw damaged(entry, QString::fromUtf8(zip_file_strerror(file.get())));
        // Releasing hands the file to exactly one zip_fclose call, so the deleter does not close
        // it again, and the error code from that close is checked.
        if (const int error = zip_fclose(file.release()); error != 0)
            throw damaged(entry, zipErrorText(error));
        // Both short data and data cut off at the break above end here.
        if (total != entry.size)
            throw damaged(entry, QStringLiteral("its size differs from the size it declares"));
    }

    QString path() const { return path_; }

private:
    Entry checkedEntry(zip_uint64_t index) const {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // An entry must report both a name and a size, because the later checks rely on both.
        if (zip_stat_index(zip_, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !(stat.valid & ZIP_STAT_SIZE)) {
            throw ArchiveError(
                QStringLiteral("%1 is damaged: entry %2 cannot be read (%3).")
                    .arg(path_, QString::number(index + 1), QString::fromUtf8(zip_strerror(zip_))));
        }
        const QString rawName = QString::fromUtf8(stat.name);
        const auto refuse = [&](const QString& reason) {
            return ArchiveError(QStringLiteral("The archive %1 holds the entry \"%2\", which %3. "
                                               "Nothing was extracted.")
                                    .arg(path_, rawName, reason));
        };
        // The raw name is checked before normalization, so backslash and drive prefixes are still
        // visible.
        if (const QString reason = unsafeNameReason(rawName); !reason.isEmpty())
            throw refuse(reason);
        Entry entry;
        entry.index = index;
        entry.name = normalizedName(rawName);
        entry.folder = rawName.endsWith(QLatin1Char('/')) || rawName.endsWith(QLatin1Char('\\'));
        entry.size = qint64(stat.size);
        // A name made only of separators and "." parts, such as "./", normalizes to empty.
        if (entry.name.isEmpty())
            throw refuse(QStringLiteral("has no name"));
        // stat.size is unsigned, so a declared size above the largest qint64 turns negative here.
        if (entry.size < 0)
            throw refuse(QStringLiteral("declares an impossible size"));

        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(zip_, index, 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX) {
            // For Unix entries the upper 16 bits of the external attributes hold the Unix mode.
            // 0170000 masks its file type, where 0120000 is a symbolic link, 0100000 a regular
            // file and 0040000 a directory. A type of 0 is accepted. Entries from other systems
            // skip this check.
            const zip_uint32_t type = (attributes >> 16) & 0170000;
            if (type == 0120000)
                throw refuse(QStringLiteral("is a symbolic link"));
            if (type != 0 && type != 0100000 && type != 0040000)
                throw refuse(QStringLiteral("is neither a file nor a folder"));
            // A directory type marks the entry as a folder even when its name has no trailing
            // separator.
            if (type == 0040000)
                entry.folder = true;
        }
        return entry;
    }

    ArchiveError damaged(const Entry& entry, const QString& reason) const {
        return ArchiveError(
            QStringLiteral("The entry \"%1\" of the archive %2 is damaged (%3). Nothing was "
                           "extracted.")
                .arg(entry.name, path_, reason));
    }

    QString path_;
    zip_t* zip_ = nullptr;
};

void writeEntry(const ZipReader& reader, const Entry& entry, const QDir& folder) {
    const QString target = folder.filePath(entry.name);
    if (entry.folder) {
        if (!folder.mkpath(entry.name))
            throw ArchiveError(QStringLiteral("The folder %1 cannot be created.").arg(target));
        return;
    }
    // For "a/b.txt" the parent is "a". For "b.txt" the parent is ".", and nothing needs creating.
    const QString parent = QFileInfo(entry.name).path();
    if (parent != QStringLiteral(".") && !folder.mkpath(parent))
        throw ArchiveError(
            QStringLiteral("The folder %1 cannot be created.").arg(folder.filePath(parent)));
    QFile file(target);
    // NewOnly: a file is never overwritten, even if the checks of the names missed a clash.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        throw ArchiveError(
            QStringLiteral("The entry \"%1\" of the archive %2 cannot be written to %3: %4.")
                .arg(entry.name, reader.path(), target, file.errorString()));
    }
    reader.read(entry, [&](const char* data, qint64 size) {
        // A short write throws from inside the sink and leaves ZipReader::read through the
        // exception.
        if (file.write(data, size) != size) {
            throw ArchiveError(
                QStringLiteral("%1 cannot be written: %2.").arg(target, file.errorString()));
        }
    });
    // Flushing surfaces buffered write errors here rather than losing them when the file is
    // closed.
    if (!file.flush())
        throw ArchiveError(
            QStringLiteral("%1 cannot be written: %2.").arg(target, file.errorString()));
}

} // namespace

// The object takes ownership of the temporary folder. By QTemporaryDir's default, the folder and
// everything extracted into it are removed when the object is destroyed.
ExtractedArchive::ExtractedArchive(std::unique_ptr<QTemporaryDir> folder, QStringList files)
    : folder_(std::move(folder))
    , files_(std::move(files)) {}

ExtractedArchive::~ExtractedArchive() = default;

// Moving transfers the folder, so only one object owns it and removes it.
ExtractedArchive::ExtractedArchive(ExtractedArchive&&) noexcept = default;

QString ExtractedArchive::folder() const {
    return folder_->path();
}

QString ExtractedArchive::filePath(const QString& name) const {
    return folder_->filePath(name);
}

void createArchive(const QString& archivePath, const std::vector<ArchiveFile>& files,
                   const std::function<void(double)>& progress) {
    int error = 0;
    // ZIP_TRUNCATE starts the archive with no entries even when a file already exists at the path.
    zip_t* zip = zip_open(encoded(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        throw ArchiveError(QStringLiteral("The archive %1 cannot be created: %2.")
                               .arg(archivePath, zipErrorText(error)));
    }
    // zip_discard drops the pending entries without writing anything.
    const auto fail = [&](const QString& message) {
        zip_discard(zip);
        return ArchiveError(message);
    };
    // Progress is measured against the sizes the files have now. With files of 300 and 700 bytes,
    // reaching the end of the first reports 0.3.
    qint64 totalBytes = 0;
    for (const ArchiveFile& archived : files)
        totalBytes += QFileInfo(archived.path).size();
    qint64 bytesRead = 0;
    const auto onBytesRead = [&](qint64 bytes) {
        bytesRead += bytes;
        if (progress)
            progress(double(bytesRead) / double(std::max<qint64>(totalBytes, 1)));
    };
    for (const ArchiveFile& archived : files) {
        const QString& file = archived.path;
        // Folders and missing paths are refused before any data source is made for them.
        if (!QFileInfo(file).isFile()) {
            throw fail(QStringLiteral("%1 cannot be added to the archive %2: it is not a file.")
                           .arg(file, archivePath));
        }
        QString reason;
        zip_source_t* source = deflatedFileSource(zip, file, onBytesRead, reason);
        // Entry names always use '/' and UTF-8. ZIP_FL_OVERWRITE lets a name given twice replace
        // the earlier entry, so the last file with that name is kept.
        if (source &&
            zip_file_add(zip, QDir::fromNativeSeparators(archived.name).toUtf8().constData(),
                         source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // The message is read before the source is freed.
            reason = QString::fromUtf8(zip_strerror(zip));
            // A failed zip_file_add leaves the source with the caller, so it is freed here. On
            // success the archive owns it.
            zip_source_free(source);
            source = nullptr;
        }
        if (!source) {
            throw fail(QStringLiteral("%1 cannot be added to the archive %2: %3.")
                           .arg(file, archivePath, reason));
        }
    }
    // The files are read and the archive written only now, into a temporary file that
    // replaces the archive when complete.
    if (zip_close(zip) != 0) {
        throw fail(QStringLiteral("The archive %1 cannot be written: %2.")
                       .arg(archivePath, QString::fromUtf8(zip_strerror(zip))));
    }
}

void createArchive(const QString& archivePath, const QString& baseFolder,
                   const QStringList& names) {
    const QDir base(baseFolder);
    std::vector<ArchiveFile> files;
    // Each name is both the path under the base folder and the entry's name in the archive.
    for (const QString& name : names)
        files.push_back({base.filePath(name), name});
    createArchive(archivePath, files);
}

ExtractedArchive extractArchive(const QString& archivePath, const QString& parentFolder,
                                const ArchiveLimits& limits) {
    const ZipReader reader(archivePath);
    // Every check runs before the temporary folder exists, so a refused archive leaves no folder
    // behind.
    const std::vector<Entry> entries = reader.checkedEntries(limits);

    auto folder = std::make_unique<QTemporaryDir>(
        QDir(parentFolder).filePath(QStringLiteral(".pelmar-extract-XXXXXX")));
    if (!folder->isValid()) {
        throw ArchiveError(QStringLiteral("No temporary folder can be created in %1 to extract "
                                          "the archive %2: %3.")
                               .arg(parentFolder, archivePath, folder->errorString()));
    }
    const QDir target(folder->path());
    QStringList files;
    // If an entry fails, the exception destroys the temporary folder along with everything already
    // written to it.
    for (const Entry& entry : entries) {
        writeEntry(reader, entry, target);
        // Folders are created but not listed. Only file names, normalized, are returned.
        if (!entry.folder)
            files << entry.name;
    }
    return ExtractedArchive(std::move(folder), files);
}

void testArchive(const QString& archivePath, const ArchiveLimits& limits,
                 const EntryDataSink& sink) {
    const ZipReader reader(archivePath);
    // Testing applies the same checks and reads every file entry in full, so size and read errors
    // surface without anything being written. Folder entries are skipped, and the sink may be
    // empty.
    for (const Entry& entry : reader.checkedEntries(limits)) {
        if (!entry.folder) {
            reader.read(entry, [&](const char* data, qint64 size) {
                if (sink)
                    sink(entry.name, QByteArrayView(data, size));
            });
        }
    }
}

#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QTemporaryDir;

// Zip archives of the program: the backup archive and the sample Notebook's archive.
//
// Reading is defensive, because an archive may come from anywhere: every entry is checked
// before anything is written, and extraction goes into a fresh temporary folder, so a refused
// or damaged archive leaves no file behind. Entries must be plain files or folders with
// relative names that stay inside the folder (no absolute path, no drive letter, no ".."),
// each path taken by one entry only, never symbolic links or devices, and the archive must
// stay within an entry count and a total expanded size.

// An archive that cannot be written or read, or that the checks refuse. The message names the
// archive and says what is wrong.
class ArchiveError : public std::runtime_error {
public:
    explicit ArchiveError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

struct ArchiveLimits {
    int maxEntries = 10000;
    qint64 maxTotalBytes = qint64(16) << 30; // expanded size of all entries together
};

// The files of an archive, extracted into a temporary folder that is removed with this
// object unless the caller moves the files out first.
class ExtractedArchive {
public:
    ExtractedArchive(std::unique_ptr<QTemporaryDir> folder, QStringList files);
    ~ExtractedArchive();
    ExtractedArchive(ExtractedArchive&&) noexcept;
    ExtractedArchive& operator=(ExtractedArchive&&) = delete;

    QString folder() const;
    // The names of the extracted files relative to folder(), with '/' separators, in the
    // archive's order (folders are created but not listed).
    const QStringList& files() const { return files_; }
    QString filePath(const QString& name) const;

private:
    std::unique_ptr<QTemporaryDir> folder_;
    QStringList files_;
};

// A file to archive: where it is, and the name it is stored under.
struct ArchiveFile {
    QString path;
    QString name;
};

// Writes a new archive at `archivePath` (replacing a file of that name once it is complete)
// holding `files`, deflated at the fastest level. `progress`, when given, hears the share
// written so far (0 to 1) while the archive is written. Throws ArchiveError.
void createArchive(const QString& archivePath, const std::vector<ArchiveFile>& files,
                   const std::function<void(double)>& progress = {});
// The same for the files `names`, given relative to `baseFolder` and stored under those names.
void createArchive(const QString& archivePath, const QString& baseFolder, const QStringList& names);

// Checks every entry and extracts the archive into a new temporary folder inside
// `parentFolder`. Throws ArchiveError; nothing stays behind then.
ExtractedArchive extractArchive(const QString& archivePath, const QString& parentFolder,
                                const ArchiveLimits& limits = {});

// Hears an entry's data piece by piece: the entry's name (as extracted) and the next piece.
using EntryDataSink = std::function<void(const QString& name, QByteArrayView data)>;

// Runs the checks of extractArchive and reads every entry in full (so damaged data is found by
// its checksum) without writing anything, handing the data to `sink` when given. Throws
// ArchiveError.
void testArchive(const QString& archivePath, const ArchiveLimits& limits = {},
                 const EntryDataSink& sink = {});

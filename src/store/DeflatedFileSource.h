#pragma once

#include <QString>

#include <functional>

struct zip;
struct zip_source;

// A libzip source that hands the archive a file already deflated (at the fastest level), the
// compression spread over every core: a backup's database is most of its time, and one core
// alone deflates it at a third of the speed the disk reads it.
//
// The file is read in pieces that worker threads deflate at once, each with the 32 KiB before it
// as its dictionary (so the archive is as small as one stream would make it), and the pieces are
// joined into one standard deflate stream. libzip copies that stream into the archive as it is
// and takes the file's size and checksum from the source. `onBytesRead` hears each piece's
// length as it is handed on. Returns nullptr, with the reason in `error`, when the file cannot be
// opened; libzip frees the source.
zip_source* deflatedFileSource(zip* archive, const QString& path,
                               std::function<void(qint64)> onBytesRead, QString& error);

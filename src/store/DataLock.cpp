/*
 * Holds an exclusive flock on pelmar.lck inside the data directory by keeping the descriptor open
 * in fd_. Closing fd_ drops the lock, in release and therefore in the destructor. acquire releases
 * any lock held before, so calling it for a second directory moves the lock there. A Refusal's
 * inUse flag separates another running instance from a directory that cannot be locked, and
 * caption() picks its title from that flag.
 */
#include "DataLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

const QString DataLock::fileName = QStringLiteral("pelmar.lck");

DataLock::~DataLock() {
    release();
}

QString DataLock::Refusal::caption() const {
    return inUse ? QStringLiteral("Pelmar is already running")
                 : QStringLiteral("Pelmar cannot use its data directory");
}

std::optional<DataLock::Refusal> DataLock::acquire(const QString& dataDir) {
    release();
    const QString path = QDir(dataDir).filePath(fileName);
    const QString shownDir = QDir::toNativeSeparators(dataDir);
    // O_CREAT makes the lock file on first use, and it is never deleted. O_CLOEXEC keeps started
    // child processes from inheriting the descriptor and holding the lock.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Refusal{false, QStringLiteral("The lock file %1 cannot be created (%2). Make sure "
                                             "the data directory exists and can be written to.")
                                  .arg(QDir::toNativeSeparators(path),
                                       QString::fromLocal8Bit(std::strerror(errno)))};
    }
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before close(), which may overwrite it.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return Refusal{true, QStringLiteral("The data directory %1 is in use by another "
                                                "Pelmar that is running. Close that Pelmar and "
                                                "try again.")
                                     .arg(shownDir)};
        }
        // Any other flock error, such as a file system without locks, is reported with inUse
        // false.
        return Refusal{false, QStringLiteral("The data directory %1 cannot be locked (%2). Keep "
                                             "the data directory on a local disk.")
                                  .arg(shownDir, QString::fromLocal8Bit(std::strerror(error)))};
    }
    fd_ = fd;
    return std::nullopt;
}

void DataLock::release() {
    if (fd_ < 0)
        return;
    ::close(fd_); // closing the file releases the lock
    fd_ = -1;
}

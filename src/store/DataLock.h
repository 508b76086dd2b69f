#pragma once

#include <QString>

#include <optional>

// The lock on a data directory: the file "pelmar.lck" in it, held with an operating-system
// lock for as long as the program uses the directory. The operating system releases it when
// the program ends, however it ends, so a stale lock file never blocks a start.
class DataLock {
public:
    static const QString fileName;

    DataLock() = default;
    ~DataLock();
    DataLock(const DataLock&) = delete;
    DataLock& operator=(const DataLock&) = delete;

    // Why the lock was not taken: another running Pelmar holds it, or the lock file cannot be
    // made or locked (a missing or read-only directory, a file system without locks).
    struct Refusal {
        bool inUse;
        QString message; // for the user: what is wrong and what to do
        QString caption() const;
    };

    // Takes the lock of `dataDir`; why not, when it cannot.
    std::optional<Refusal> acquire(const QString& dataDir);
    void release();
    bool isHeld() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

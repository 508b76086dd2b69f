/*
 * Tests DataLock, which claims a data directory through a lock file. acquire returns nullopt on
 * success, or a refusal carrying a message, an inUse flag and a caption. A second holder is
 * refused until the first one releases.
 */
#include "store/DataLock.h"
#include "support/TempDir.h"

#include <QFile>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(DataLock, SecondHolderIsToldTheDirectoryIsInUse) {
    TempDir tmp;
    DataLock first;
    // No refusal means the lock is now held.
    ASSERT_EQ(first.acquire(tmp.path()), std::nullopt);
    EXPECT_TRUE(QFile::exists(tmp.filePath(DataLock::fileName)));

    DataLock second;
    const auto refused = second.acquire(tmp.path());
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->message.contains(QStringLiteral("in use by another Pelmar")))
        << refused->message.toStdString();
    EXPECT_TRUE(refused->message.contains(tmp.path()));
    EXPECT_TRUE(refused->inUse);
    EXPECT_FALSE(second.isHeld());

    // The lock file stays behind when released, and never blocks the next holder.
    first.release();
    // The lock file is still there after release, yet acquiring again succeeds.
    EXPECT_EQ(second.acquire(tmp.path()), std::nullopt);
    EXPECT_TRUE(second.isHeld());
}

TEST(DataLock, DirectoryThatCannotBeWrittenIsReported) {
    // Permission bits do not stop the superuser, so the refusal could not happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser can write to any directory";
    TempDir tmp;
    const QString dir = tmp.mkdir(QStringLiteral("readonly"));
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    DataLock lock;
    const auto refused = lock.acquire(dir);
    // Write permission is restored before the assertions, so TempDir can still delete the folder
    // if one of them fails.
    QFile::setPermissions(dir,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(refused.has_value());
    EXPECT_TRUE(refused->message.contains(QStringLiteral("cannot be created")))
        << refused->message.toStdString();
}

TEST(DataLock, MissingDirectoryIsReported) {
    TempDir tmp;
    DataLock lock;
    const auto refused = lock.acquire(tmp.filePath(QStringLiteral("missing")));
    ASSERT_TRUE(refused.has_value());
    // A missing directory names the lock file and is not reported as in use; the caption is the
    // general one.
    EXPECT_TRUE(refused->message.contains(QStringLiteral("pelmar.lck")));
    EXPECT_FALSE(refused->inUse);
    EXPECT_EQ(refused->caption(), QStringLiteral("Pelmar cannot use its data directory"));
}

} // namespace

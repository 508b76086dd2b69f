#pragma once

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

// A sub-folder of the folder of files written by other programs: PELMAR_INTEROP_DIR, which the
// test main sets to the folder the build names unless the environment gives another. The files
// are part of every test run, so a missing folder fails the test, naming the folder; call it
// from SetUp (or through ASSERT_NO_FATAL_FAILURE) so that the test stops there.
inline void findInteropFolder(const QString& name, QString& folder) {
    const QString root = qEnvironmentVariable("PELMAR_INTEROP_DIR");
    folder = QDir(root).filePath(name);
    if (!QDir(folder).exists()) {
        FAIL() << "The folder of other programs' files " << folder.toStdString()
               << " is missing: put the interop folder at " << root.toStdString()
               << ", or set PELMAR_INTEROP_DIR to where it is.";
    }
}

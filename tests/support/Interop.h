#pragma once

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

// A sub-folder of the folder of files written by other programs: PELMAR_INTEROP_DIR, which the
// test main sets to the folder the build names unless the environment gives another. The folder
// lives beside the project, not in it, so a checkout without it skips the test, saying which
// folder is missing (ctest lists the test among those that did not run, never as passed). Call
// it from SetUp, so that the test stops there.
inline void findInteropFolder(const QString& name, QString& folder) {
    const QString root = qEnvironmentVariable("PELMAR_INTEROP_DIR");
    folder = QDir(root).filePath(name);
    if (!QDir(folder).exists()) {
        GTEST_SKIP() << "The folder of other programs' files " << folder.toStdString()
                     << " is missing: put the interop folder at " << root.toStdString()
                     << ", or set PELMAR_INTEROP_DIR to where it is.";
    }
}

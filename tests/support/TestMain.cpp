// Test runner for every test program: the program's application object (which reports errors
// that leave an event handler) on the offscreen platform, so that windows can be created and
// driven through their slots without a display, and the folder of other programs' files in
// PELMAR_INTEROP_DIR.
#include "widgets/ErrorReport.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("PELMAR_INTEROP_DIR"))
        qputenv("PELMAR_INTEROP_DIR", PELMAR_INTEROP_DIR_DEFAULT);
    QStandardPaths::setTestModeEnabled(true);
    ReportingApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

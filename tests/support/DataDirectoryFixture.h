#pragma once

#include "support/ScriptedInteraction.h"
#include "support/TempDataDirectory.h"

#include <gtest/gtest.h>

// A test on a data directory of its own (see TempDataDirectory), with every question the
// program asks answered by the script in `ui`.
class DataDirectoryFixture : public ::testing::Test, public TempDataDirectory {
protected:
    ScriptedInteraction ui;
};

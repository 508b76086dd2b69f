#pragma once

#include "store/FamilyFileReader.h"

// The reader of Legacy Family Tree files that the program's family-file services use, in the
// window and on the command line alike.
FamilyFileReader legacyFileReader();

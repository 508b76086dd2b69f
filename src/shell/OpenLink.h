#pragma once

#include "widgets/Links.h"

#include <QString>

// The existing file a stored document path names. Paths are stored in capitals, and paths
// converted from older data were written on systems that ignore case, so where the path
// does not exist as written, each part is matched without regard to case (an exact match
// first). Empty when no file matches.
QString resolveDocumentPath(const QString& path);

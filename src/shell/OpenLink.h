#pragma once

#include <QString>

enum class LinkKind { Mail, Web, File };

// What a link text names: a text with "www" or "http" (all lower or all upper case) is a web
// address, else one with an at sign is a mail address, else a file path.
LinkKind classifyLink(const QString& text);

// The existing file a stored document path names. Paths are stored in capitals, and paths
// converted from older data were written on systems that ignore case, so where the path
// does not exist as written, each part is matched without regard to case (an exact match
// first). Empty when no file matches.
QString resolveDocumentPath(const QString& path);

#pragma once

#include <QString>

enum class LinkKind { Mail, Web, File };

// What a link text names: a text with "www" or "http" (all lower or all upper case) is a web
// address, else one with an at sign is a mail address, else a file path.
LinkKind classifyLink(const QString& text);

#pragma once

#include <QString>

#include <optional>

enum class LinkKind { Mail, Web, File };

// What a link text names: a text with "www" or "http" (all lower or all upper case) is a web
// address, else one with an at sign is a mail address, else a file path.
LinkKind classifyLink(const QString& text);

// Why `text` cannot be opened as a mail or web address (it is neither, or not a whole one);
// nothing when it can.
std::optional<QString> mailOrWebProblem(const QString& text);

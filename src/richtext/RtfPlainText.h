#pragma once

#include <QString>

// The plain text of an RTF document: paragraphs end in "\n" (the last one without it), table
// cells are separated by tabs, hidden destinations, field instructions and list labels are left
// out. A text that is not RTF is returned with its line ends as "\n", since a Note may hold
// plain text.
QString rtfToPlainText(const QString& rtf);

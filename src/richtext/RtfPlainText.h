#pragma once

#include <QString>

// The plain text of an RTF document: paragraphs end in "\n" (the last one without it), table
// cells are separated by tabs, hidden destinations, field instructions and list labels are left
// out. A text that is not RTF is returned with its line ends as "\n", since a Note may hold
// plain text.
QString rtfToPlainText(const QString& rtf);

// The text of an RTF document for a text file: the plain text with each footnote's number in
// brackets where its mark stands, and the footnotes, numbered, after the text.
QString rtfToTextWithFootnotes(const QString& rtf);

// The plain text of a destination group (a footnote, say): what follows its destination word.
QString rtfGroupText(QStringView word, QStringView group);

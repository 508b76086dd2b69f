#pragma once

#include <QString>

class QTextDocument;

// Reads RTF into a QTextDocument: fonts, sizes, colours, character styles, paragraph alignment,
// indents and spacing, bullets and numbering (\pn and \listtable forms), tables, PNG and JPEG
// pictures (other picture forms become a grey placeholder of their size), hyperlinks and
// Unicode. What it does not know is skipped; no input makes it fail.
class RtfReader {
public:
    // Replaces the content of `document`. A text that is not RTF is taken as plain text, one
    // paragraph a line; an empty text gives an empty document.
    static void read(const QString& rtf, QTextDocument* document);
};

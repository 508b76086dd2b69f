#pragma once

#include <QString>

#include <ostream>

class QTextDocument;

// A text description of a document's content and formatting, one line a paragraph and one a
// run: two documents that look the same give the same description.
QString dumpDocument(const QTextDocument& document);

// Shows a QString as text in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

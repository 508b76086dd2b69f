#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

class Database;
struct TableLayout;

// Text search works on word sets. One tokenizer serves the full-text indexes and the
// Textsearch predicate alike:
// - words are separated by the control characters and the blank (codes 1 to 32), by
//   , - . / : ; < = > \ and the backquote, and by any other white space;
// - digits, letters, the underscore and every character beyond ASCII belong to words; the
//   remaining ASCII punctuation (' " ( ) ! ? & and so on) is dropped, so "O'Brien" is the
//   word "obrien";
// - case is folded; the stop words A AN AND BE FOR HOW IN IS IT OF ON OR THAT THE THIS TO WAS
//   WHAT WHEN WHICH WHY WILL are not words.
// A value matches a text when every word of the value occurs among the words of the text; a
// value word ending in '*' matches any word it begins. A value without words matches nothing.
// Rich text (RTF) is searched as the text export gives it (its footnotes after its text), never
// as its markup.

struct TextSearchTerm {
    QString word;
    bool prefix = false;

    bool operator==(const TextSearchTerm&) const = default;
};

// The words of a text as a full-text index holds them.
QStringList textSearchWords(QStringView text);
// The terms of a search value. Stop words are left out unless they end in '*'.
std::vector<TextSearchTerm> textSearchTerms(QStringView value);
// Textsearch(value in text), for a plain text.
bool textSearchMatches(QStringView value, QStringView text);

// The full-text query, to be bound to the parameter of fullTextMatch(): the rows in which
// `columns` hold every term. Empty when there are no terms: then nothing matches.
QString fullTextQuery(const std::vector<TextSearchTerm>& terms, const QStringList& columns);
// The row ids of `table` in which at least one column of its full-text index holds every term
// of the query bound to its one parameter.
QString fullTextMatch(const TableLayout& table);
// A condition on `table` that selects those rows: "rowid IN (" + fullTextMatch(table) + ")".
QString fullTextCondition(const TableLayout& table);

// Registers on the connection what the tables and statements rely on: the SQL function
// textsearch(value, text), the full-text tokenizer "pelmar", the full-text function that
// fullTextMatch() uses, and rtf_search_text(text), which gives the text of RTF that the search
// reads (its footnotes after its text) and returns any other text unchanged. A full-text index made with an earlier function of another name is
// rebuilt when the schema is checked, since its triggers then differ.
void registerTextSearch(Database& db);

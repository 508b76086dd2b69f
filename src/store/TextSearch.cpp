/*
 * Implements the shared word rules of text search and offers them three ways: as C++ checks, as
 * the SQL functions textsearch and rtf_search_text, and as an FTS5 tokenizer with an FTS5 column
 * check for indexed search. Every path runs through forEachWord. It decodes UTF-8, classifies each
 * code point, folds case and passes each word with its byte offsets to a visitor, and each caller
 * filters stop words itself. parseTerms turns a search value into Terms, and matches tests those
 * Terms against the words of a text. registerTextSearch must run on a connection before any
 * statement or full-text index uses these names.
 */
#include "TextSearch.h"

#include "LayoutSql.h"
#include "Sqlite.h"
#include "TableLayout.h"
#include "richtext/RtfPlainText.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 22> stopWords = {
    "a",  "an",   "and", "be",   "for", "how", "in",   "is",   "it",    "of",  "on",
    "or", "that", "the", "this", "to",  "was", "what", "when", "which", "why", "will",
};

// The comparison is exact, so callers pass folded words: "The" counts as a stop word only after it
// is folded to "the".
bool isStopWord(std::string_view word) {
    return std::find(stopWords.begin(), stopWords.end(), word) != stopWords.end();
}

enum class CharClass { Separator, Word, Dropped };

// A Separator ends the current word and a Word character is kept. A Dropped character belongs to
// the word's span but adds nothing to its text. Any code point from 128 up is a word character
// unless Qt calls it white space, so a no-break space separates words while an accented letter
// joins one. DEL (127) and the unlisted ASCII punctuation are Dropped.
CharClass classify(char32_t c) {
    if (c >= 128)
        return QChar::isSpace(c) ? CharClass::Separator : CharClass::Word;
    if (c <= 32)
        return CharClass::Separator;
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_')
        return CharClass::Word;
    switch (c) {
    case ',':
    case '-':
    case '.':
    case '/':
    case ':':
    case ';':
    case '<':
    case '=':
    case '>':
    case '\\':
    case '`':
        return CharClass::Separator;
    default:
        return CharClass::Dropped;
    }
}

// Decodes the code point at text[pos]; sets `length` to its byte count. A malformed byte reads
// as one replacement character, so damaged text still tokenizes.
char32_t decodeUtf8(std::string_view text, size_t pos, int& length) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(pos);
    length = 1;
    if (first < 0x80)
        return first;
    // The lead byte gives the count of continuation bytes: 0xC0–0xDF one, 0xE0–0xEF two, 0xF0 and
    // up three. A stray continuation byte (0x80–0xBF) gets -1, and a sequence that would run past
    // the end is also rejected. Both read as a replacement character of length 1.
    const int extra = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : -1;
    if (extra < 0 || pos + size_t(extra) >= text.size())
        return 0xFFFD;
    // The mask keeps the lead byte's payload bits (0x1F, 0x0F or 0x07). Example: "é" is C3 A9, so
    // c starts as 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9, with length 2.
    char32_t c = first & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        // On a bad continuation byte the length stays 1, so decoding resumes at the very next
        // byte.
        if ((byte(pos + size_t(i)) & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (byte(pos + size_t(i)) & 0x3F);
    }
    length = extra + 1;
    return c;
}

// ASCII letters are lowered directly. Other code points use Qt's per-character case folding and
// are appended as UTF-8, so a folded word can differ in byte length from its source.
void appendFolded(std::string& word, char32_t c) {
    if (c < 128) {
        word += char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        return;
    }
    const char32_t folded = QChar::toCaseFolded(c);
    const QByteArray utf8 = QString::fromUcs4(&folded, 1).toUtf8();
    word.append(utf8.constData(), size_t(utf8.size()));
}

// `folded` views forEachWord's reused buffer and is valid only during the visit call, so any
// caller that keeps it must copy it.
struct RawWord {
    std::string_view folded;
    int start = 0; // byte offsets in the text
    int end = 0;
    bool endsWithStar = false;
};

// Calls visit(RawWord) for each word of a UTF-8 text, stop words included, until visit returns
// false.
template <typename Visit>
void forEachWord(std::string_view text, Visit visit) {
    std::string folded;
    // The byte offset of the current word's first character, or -1 between words.
    int start = -1;
    bool star = false;
    const auto flush = [&](size_t end) {
        // A span made only of dropped characters, such as "''", never reaches visit, but it still
        // resets the state.
        const bool go = folded.empty() || visit(RawWord{folded, start, int(end), star});
        folded.clear();
        start = -1;
        star = false;
        return go;
    };
    for (size_t pos = 0; pos < text.size();) {
        int length = 1;
        const char32_t c = decodeUtf8(text, pos, length);
        const CharClass kind = classify(c);
        if (kind == CharClass::Separator) {
            // A separator with no open word does nothing, so a run of separators gives no empty
            // words.
            if (start >= 0 && !flush(pos))
                return;
        } else {
            // Dropped characters open a word too, so "'abc" starts at the apostrophe's offset.
            if (start < 0)
                start = int(pos);
            if (kind == CharClass::Word)
                appendFolded(folded, c);
            // Only the last non-separator character decides: "jo*" ends with a star and "j*o" does
            // not.
            star = kind == CharClass::Dropped ? c == '*' : false;
        }
        pos += size_t(length);
    }
    // A word that runs to the end of the text is flushed with the text's size as its end.
    if (start >= 0)
        flush(text.size());
}

struct Term {
    std::string word;
    bool prefix = false;
};

std::vector<Term> parseTerms(std::string_view value) {
    std::vector<Term> terms;
    forEachWord(value, [&](const RawWord& w) {
        // A starred word is kept even when it is a stop word, so "the*" becomes the prefix term
        // "the".
        if (w.endsWithStar || !isStopWord(w.folded))
            terms.push_back(Term{std::string(w.folded), w.endsWithStar});
        return true;
    });
    return terms;
}

bool matches(const std::vector<Term>& terms, std::string_view text) {
    if (terms.empty())
        return false;
    // `found` marks each term once, and `missing` counts the terms still unmatched, so the walk
    // can stop when it reaches zero.
    std::vector<bool> found(terms.size(), false);
    size_t missing = terms.size();
    forEachWord(text, [&](const RawWord& w) {
        // Stop words in the text never count, so the prefix term "the*" matches "theory" but not
        // "the".
        if (isStopWord(w.folded))
            return true;
        // Each word is tested against every term, so one word can satisfy several terms, such as
        // both "smith" and "sm*".
        for (size_t i = 0; i < terms.size(); ++i) {
            const Term& term = terms[i];
            if (!found[i] &&
                (term.prefix ? w.folded.starts_with(term.word) : w.folded == term.word)) {
                found[i] = true;
                --missing;
            }
        }
        return missing > 0;
    });
    return missing == 0;
}

// The view borrows the array's bytes, so every caller uses it within the expression that makes the
// array.
std::string_view utf8View(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

// --- SQL functions ---------------------------------------------------------------------------

std::string_view valueText(sqlite3_value* value) {
    // The text is read before the byte count, so the count measures its UTF-8 form. A null pointer
    // gives an empty view.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? std::string_view(text, size_t(sqlite3_value_bytes(value))) : std::string_view();
}

// The same test as the RTF reader's: a document starts with "{\rtf".
bool looksLikeRtf(std::string_view text) {
    return text.starts_with("{\\rtf");
}

// The text of a Note body as the editor's text export gives it, footnotes included.
QByteArray plainTextUtf8(std::string_view text) {
    const QString rtf = QString::fromUtf8(text.data(), qsizetype(text.size()));
    return rtfToTextWithFootnotes(rtf).toUtf8();
}

void textSearchFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    // A NULL on either side gives 0 rather than NULL.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    // The value is usually the same for every row of a statement: parse it once.
    auto* terms = static_cast<std::vector<Term>*>(sqlite3_get_auxdata(context, 0));
    if (!terms) {
        // The terms are parsed only when no vector is stored. SQLite keeps the vector for later
        // rows and frees it through the lambda.
        terms = new std::vector<Term>(parseTerms(valueText(argv[0])));
        sqlite3_set_auxdata(context, 0, terms,
                            [](void* p) { delete static_cast<std::vector<Term>*>(p); });
        // Reading the pointer back shows whether SQLite kept it. If SQLite could not keep it, it
        // has already run the deleter.
        terms = static_cast<std::vector<Term>*>(sqlite3_get_auxdata(context, 0));
        if (!terms) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    const std::string_view text = valueText(argv[1]);
    // RTF is matched on its exported text and anything else on its raw bytes. A value with no
    // words parses to no terms and never matches.
    const bool found =
        looksLikeRtf(text) ? matches(*terms, utf8View(plainTextUtf8(text))) : matches(*terms, text);
    sqlite3_result_int(context, found ? 1 : 0);
}

void plainTextFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    // NULLs, numbers, blobs and non-RTF text are returned as they came in.
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT || !looksLikeRtf(valueText(argv[0]))) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    const QByteArray plain = plainTextUtf8(valueText(argv[0]));
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because `plain` is freed on
    // return.
    sqlite3_result_text(context, plain.constData(), int(plain.size()), SQLITE_TRANSIENT);
}

// --- Full-text tokenizer ---------------------------------------------------------------------

// The tokenizer keeps no state; FTS5 still wants an instance pointer that is not null.
char tokenizerInstance = 0;

int createTokenizer(void*, const char**, int, Fts5Tokenizer** out) {
    *out = reinterpret_cast<Fts5Tokenizer*>(&tokenizerInstance);
    return SQLITE_OK;
}

void deleteTokenizer(Fts5Tokenizer*) {}

int tokenize(Fts5Tokenizer*, void* context, int flags, const char* text, int size,
             int (*token)(void*, int, const char*, int, int, int)) {
    // A prefix query term ("the*") is kept even when it is a stop word.
    const bool keepStopWords = (flags & FTS5_TOKENIZE_PREFIX) != 0;
    int rc = SQLITE_OK;
    forEachWord(std::string_view(text, size_t(size)), [&](const RawWord& w) {
        if (!keepStopWords && isStopWord(w.folded))
            return true;
        // Each kept word is reported with token flags 0 and its byte offsets in the input.
        rc = token(context, 0, w.folded.data(), int(w.folded.size()), w.start, w.end);
        // Any code other than SQLITE_OK stops the walk, and that code is returned.
        return rc == SQLITE_OK;
    });
    return rc;
}

// --- Every term in one column ----------------------------------------------------------------

// A row matches a search when one of its columns holds every term. The index is asked for the
// rows that hold every term in any of its columns (one pass over each term's entries, where a
// query per column reads them once per column), and this check, run on each of those rows,
// keeps the ones where some column holds them all.
constexpr const char* everyTermInOneColumn = "every_term_in_one_column";

void everyTermInOneColumnFunction(const Fts5ExtensionApi* api, Fts5Context* fts,
                                  sqlite3_context* context, int, sqlite3_value**) {
    // The columns that hold a phrase are kept as bits of a 64-bit mask, which is why the limit is
    // 64.
    if (api->xColumnCount(fts) > 64) {
        sqlite3_result_error(context, "The full-text column check takes at most 64 columns", -1);
        return;
    }
    // The mask starts with every bit set, and each phrase clears the columns that lack it.
    // Example: "smith" in columns 0 and 2 (0b101) and "jo*" in column 2 (0b100) leave 0b100, so
    // the row passes. With no phrases the mask stays full.
    std::uint64_t common = ~std::uint64_t(0);
    for (int phrase = 0; phrase < api->xPhraseCount(fts) && common != 0; ++phrase) {
        std::uint64_t holding = 0;
        Fts5PhraseIter iterator;
        int column = -1;
        const int rc = api->xPhraseFirstColumn(fts, phrase, &iterator, &column);
        if (rc != SQLITE_OK) {
            sqlite3_result_error_code(context, rc);
            return;
        }
        // The iterator reports a negative column once the phrase's columns run out.
        for (; column >= 0; api->xPhraseNextColumn(fts, &iterator, &column))
            holding |= std::uint64_t(1) << column;
        common &= holding;
    }
    sqlite3_result_int(context, common != 0 ? 1 : 0);
}

fts5_api* fullTextApi(sqlite3* db) {
    fts5_api* api = nullptr;
    sqlite3_stmt* statement = nullptr;
    // fts5(?1) writes the API address into `api` when the parameter is bound as an "fts5_api_ptr".
    // Without FTS5, preparing fails and the result stays null.
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_pointer(statement, 1, &api, "fts5_api_ptr", nullptr);
        sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return api;
}

// Turns a failed registration into an SqlError that carries the connection's current error
// message.
void check(Database& db, int rc, const char* what) {
    if (rc != SQLITE_OK) {
        throw SqlError(
            rc, QStringLiteral("Cannot register %1: %2")
                    .arg(QLatin1StringView(what), QString::fromUtf8(sqlite3_errmsg(db.handle()))));
    }
}

} // namespace

QStringList textSearchWords(QStringView text) {
    QStringList words;
    // Gives the same words the tokenizer indexes, stop words dropped, without offsets.
    forEachWord(utf8View(text.toUtf8()), [&](const RawWord& w) {
        if (!isStopWord(w.folded))
            words << QString::fromUtf8(w.folded.data(), qsizetype(w.folded.size()));
        return true;
    });
    return words;
}

std::vector<TextSearchTerm> textSearchTerms(QStringView value) {
    std::vector<TextSearchTerm> result;
    for (const Term& term : parseTerms(utf8View(value.toUtf8())))
        result.push_back({QString::fromStdString(term.word), term.prefix});
    return result;
}

bool textSearchMatches(QStringView value, QStringView text) {
    return matches(parseTerms(utf8View(value.toUtf8())), utf8View(text.toUtf8()));
}

// Example: the terms smith and jo* with columns Subject and Title give {Subject Title} : ("smith"
// AND "jo" *). The column names are joined without quoting.
QString fullTextQuery(const std::vector<TextSearchTerm>& terms, const QStringList& columns) {
    if (terms.empty())
        return {};
    QStringList words;
    for (const TextSearchTerm& term : terms) {
        // The tokenizer leaves no double quote in a word, so quoting needs no escapes.
        words << QLatin1Char('"') + term.word + QLatin1Char('"') +
                     (term.prefix ? QStringLiteral(" *") : QString());
    }
    return QStringLiteral("{%1} : (%2)")
        .arg(columns.join(QLatin1Char(' ')), words.join(QStringLiteral(" AND ")));
}

QString fullTextMatch(const TableLayout& table) {
    const QString index = quoteIdentifier(fullTextTableName(table));
    // The quoted index name serves as the table, the left side of MATCH and the argument of the
    // column check. The check then runs only on rows that MATCH chose.
    return QStringLiteral("SELECT rowid FROM %1 WHERE %1 MATCH ? AND %2(%1)")
        .arg(index, QLatin1StringView(everyTermInOneColumn));
}

QString fullTextCondition(const TableLayout& table) {
    return QStringLiteral("rowid IN (%1)").arg(fullTextMatch(table));
}

void registerTextSearch(Database& db) {
    sqlite3* handle = db.handle();
    // The deterministic flag lets SQLite use the functions where only deterministic ones are
    // allowed, such as index expressions.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    check(db,
          sqlite3_create_function_v2(handle, "textsearch", 2, flags, nullptr, textSearchFunction,
                                     nullptr, nullptr, nullptr),
          "textsearch");
    check(db,
          sqlite3_create_function_v2(handle, "rtf_search_text", 1, flags, nullptr,
                                     plainTextFunction, nullptr, nullptr, nullptr),
          "rtf_search_text");
    // The scalar functions are registered before this probe, so they stay registered even when it
    // throws.
    fts5_api* api = fullTextApi(handle);
    if (!api) {
        throw SqlError(SQLITE_ERROR,
                       QStringLiteral("This SQLite library has no full-text search (FTS5); "
                                      "install one built with it."));
    }
    fts5_tokenizer tokenizer{createTokenizer, deleteTokenizer, tokenize};
    check(db, api->xCreateTokenizer(api, "pelmar", nullptr, &tokenizer, nullptr),
          "the text search tokenizer");
    // This uses the same constant that fullTextMatch writes into its SQL, so the two names cannot
    // differ.
    check(db,
          api->xCreateFunction(api, everyTermInOneColumn, nullptr, everyTermInOneColumnFunction,
                               nullptr),
          "the full-text column check");
}

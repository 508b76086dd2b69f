/*
 * Tests the text search. textSearchWords splits text into lower-case words, without separators,
 * dropped characters or stop words. textSearchTerms turns a search value into word and prefix
 * terms, and textSearchMatches asks whether every term occurs among a text's words. fullTextQuery
 * builds a full-text query from the same terms. The TextSearchSql fixture checks, on a real
 * upgraded database, that the SQL textsearch function and the notes' full-text index return the
 * same rows.
 */
#include "store/Schema.h"
#include "store/Sqlite.h"
#include "store/StoreDatabase.h"
#include "store/TableLayout.h"
#include "store/TextSearch.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

QStringList words(const char* text) {
    return textSearchWords(QString::fromUtf8(text));
}

QStringList list(std::initializer_list<const char*> items) {
    QStringList result;
    for (const char* item : items)
        result << QString::fromUtf8(item);
    return result;
}

TEST(TextSearchWords, SeparatorsDroppedCharactersStopWordsAndCase) {
    EXPECT_EQ(words("Smith,Jones-Brown.born/1851:a;b<c=d>e\\f`g"),
              list({"smith", "jones", "brown", "born", "1851", "b", "c", "d", "e", "f", "g"}));
    // The apostrophe is removed without splitting, so O'Brien becomes obrien. The brackets,
    // quotes, & and ! leave no words behind.
    EXPECT_EQ(words("O'Brien (\"Paddy\") & Co!"), list({"obrien", "paddy", "co"}));
    // Stop words are dropped whatever their case.
    EXPECT_EQ(words("The history OF the Parish and IS what it WAS"), list({"history", "parish"}));
    // Tab, newline and no-break space separate words, while the underscore stays part of a word.
    EXPECT_EQ(words("tab\tline\nnbsp\u00a0x_y"), list({"tab", "line", "nbsp", "x_y"}));
    // Lower-casing covers letters beyond ASCII, and ß is kept as it is.
    EXPECT_EQ(words("ÉGLISE Straße ÅLESUND"), list({"église", "straße", "ålesund"}));
    EXPECT_EQ(words(""), QStringList());
}

TEST(TextSearchTerms, PrefixesKeepStopWordsAndLoneStarsVanish) {
    // The lone * yields nothing, and the plain stop words 'the' and 'of' are dropped. A trailing *
    // makes a prefix term, which keeps even a stop word such as THE*.
    const std::vector<TextSearchTerm> terms = textSearchTerms(u"the Smi* * THE* of");
    const std::vector<TextSearchTerm> expected = {{QStringLiteral("smi"), true},
                                                  {QStringLiteral("the"), true}};
    EXPECT_EQ(terms, expected);
}

struct MatchCase {
    const char* value;
    const char* text;
    bool matches;
};

TEST(TextSearchMatches, AllWordsOfTheValueAmongTheWordsOfTheText) {
    // An empty value matches nothing. The hyphen in bath-somerset splits it into two words, which
    // may occur in any order.
    const MatchCase cases[] = {
        {"smith", "John SMITH of Bath", true},
        {"Smith john", "john,smith", true},   // several words, any order
        {"smith jones", "John Smith", false}, // every word must occur
        {"smit", "John Smith", false},        // whole words only
        {"smit*", "John Smith", true},        // a prefix
        {"SMIT* bat*", "john smith of bath", true},
        {"the", "the parish of the church", false}, // only stop words: nothing to find
        {"the*", "theodore", true},
        {"the*", "the church", false}, // stop words are not words of the text
        {"o'brien", "Patrick OBrien", true},
        {"bath-somerset", "Somerset, Bath", true},
        {"", "anything", false},
        {"église", "ÉGLISE Saint-Pierre", true},
        {"église", "L'ÉGLISE", false}, // the apostrophe is dropped, not a separator
        {"l'église", "L'ÉGLISE", true},
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(textSearchMatches(QString::fromUtf8(c.value), QString::fromUtf8(c.text)),
                  c.matches)
            << c.value << " in " << c.text;
    }
}

TEST(TextSearchQuery, AsksTheIndexForEveryTermInTheColumns) {
    const QStringList columns{QStringLiteral("TITLE"), QStringLiteral("SOURCE")};
    // Each term is quoted and the terms are joined with AND, with a * after the quote for a
    // prefix. The braces limit the match to the given columns.
    EXPECT_EQ(fullTextQuery(textSearchTerms(u"smith ba*"), columns),
              QStringLiteral("{TITLE SOURCE} : (\"smith\" AND \"ba\" *)"));
    EXPECT_EQ(fullTextQuery(textSearchTerms(u"Smith"), columns),
              QStringLiteral("{TITLE SOURCE} : (\"smith\")"));
    // A value made only of stop words leaves no terms, so the query is empty; byIndex below
    // returns no rows without searching.
    EXPECT_TRUE(fullTextQuery(textSearchTerms(u"the of"), {QStringLiteral("TITLE")}).isEmpty());
}

// The SQL function and the notes' full-text index, on a real database.
class TextSearchSql : public ::testing::Test {
protected:
    void SetUp() override {
        openStoreDatabase(db, tmp.path());
        UpgradeSchema(db);
    }

    void addNote(const QString& subject, const QString& details, const QString& title = {}) {
        db.run(QStringLiteral("INSERT INTO pelmar (SUBJECT, TITLE, DETAILS) VALUES (?, ?, ?)"),
               {subject, title, details});
    }

    // The Note search over its seven columns, once by the function and once by the index.
    QStringList byFunction(const QString& value) {
        // ?1 binds the same value in all seven textsearch calls, so one parameter serves the whole
        // OR.
        const QString sql = QStringLiteral(
            "SELECT SUBJECT FROM pelmar WHERE textsearch(?1, DETAILS) OR textsearch(?1, FILENO) "
            "OR textsearch(?1, TITLE) OR textsearch(?1, SOURCE) OR textsearch(?1, CATEGORY) "
            "OR textsearch(?1, REPOSITORY) OR textsearch(?1, SUBJECT) ORDER BY ITEM");
        return subjects(sql, value);
    }
    QStringList byIndex(const QString& value) {
        const TableLayout& notes = *findLayout(u"pelmar");
        // The query is limited to the full-text columns of the notes layout.
        const QString query = fullTextQuery(textSearchTerms(value), notes.fullTextColumns);
        if (query.isEmpty())
            return {};
        // fullTextCondition supplies the WHERE condition that goes through the index, and the
        // query is bound as its one parameter.
        return subjects(QStringLiteral("SELECT SUBJECT FROM pelmar WHERE ") +
                            fullTextCondition(notes) + QStringLiteral(" ORDER BY ITEM"),
                        query);
    }
    QStringList subjects(const QString& sql, const QString& value) {
        QStringList result;
        Statement rows = db.prepare(sql, {value});
        while (rows.next())
            result << rows.value(0).toString();
        return result;
    }

    TempDir tmp;
    Database db;
};

// Rich text whose control words (rtf1, fs20, par) and font table entry (Arial) are not part of its
// plain text.
const QString rtfNote =
    QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 Baptism of "
                   "Mary Ann\\par at St Cuthbert\\rquote s, Wells\\par}");

TEST_F(TextSearchSql, RichTextIsSearchedAsItsPlainText) {
    addNote(QStringLiteral("rtf"), rtfNote);
    addNote(QStringLiteral("plain"), QStringLiteral("Mary went to Wells by the Arial coach"));
    // None of the markup is found in the rtf note. 'arial' matches only the plain note, where it
    // is real text.
    for (const QString& value : {QStringLiteral("arial"), QStringLiteral("par"),
                                 QStringLiteral("fs20"), QStringLiteral("rtf1")}) {
        EXPECT_EQ(byFunction(value),
                  value == u"arial" ? QStringList{QStringLiteral("plain")} : QStringList())
            << value.toStdString();
        // The index must agree with the function for every value.
        EXPECT_EQ(byIndex(value), byFunction(value)) << value.toStdString();
    }
    EXPECT_EQ(byFunction(QStringLiteral("mary wells")),
              (QStringList{QStringLiteral("rtf"), QStringLiteral("plain")}));
    // The prefix cuthb* finds Cuthbert in the converted text through the index as well.
    EXPECT_EQ(byIndex(QStringLiteral("baptism cuthb*")), QStringList{QStringLiteral("rtf")});
}

// A Note matches when one of its columns holds every word, not when the words are spread over
// several of them.
TEST_F(TextSearchSql, EveryWordMustBeInOneColumn) {
    // 'spread' has Mary in TITLE and Wells in DETAILS, so it must not match 'mary wells'.
    addNote(QStringLiteral("spread"), QStringLiteral("Wells"), QStringLiteral("Mary"));
    addNote(QStringLiteral("Mary at Wells"), QStringLiteral("Somerset"));
    addNote(QStringLiteral("title"), QStringLiteral("Wells and Mary"), QStringLiteral("Mary"));
    for (const QString& value : {QStringLiteral("mary wells"), QStringLiteral("wel* mary"),
                                 QStringLiteral("mary somerset"), QStringLiteral("mary")}) {
        EXPECT_EQ(byIndex(value), byFunction(value)) << value.toStdString();
    }
    // Only notes with both words in one column match: the subject of the second note and the
    // details of the third.
    EXPECT_EQ(byIndex(QStringLiteral("mary wells")),
              (QStringList{QStringLiteral("Mary at Wells"), QStringLiteral("title")}));
}

TEST_F(TextSearchSql, IndexFollowsInsertsUpdatesAndDeletes) {
    addNote(QStringLiteral("first"), QStringLiteral("a parish register"));
    addNote(QStringLiteral("second"), QStringLiteral("a census return"));
    // After this update 'register' must be gone from the index. The category change must make
    // 'land' findable, and the deleted third note, with a title cut on write, must leave no
    // entries.
    db.run(QStringLiteral("UPDATE pelmar SET DETAILS = ? WHERE SUBJECT = 'first'"),
           {QStringLiteral("a will and probate")});
    db.run(QStringLiteral("UPDATE pelmar SET CATEGORY = 'land records' WHERE SUBJECT = 'second'"));
    addNote(QStringLiteral("third"), QStringLiteral("census"), QStringLiteral("x").repeated(300));
    db.run(QStringLiteral("DELETE FROM pelmar WHERE SUBJECT = 'third'"));

    EXPECT_EQ(byIndex(QStringLiteral("register")), QStringList());
    EXPECT_EQ(byIndex(QStringLiteral("probate")), QStringList{QStringLiteral("first")});
    EXPECT_EQ(byIndex(QStringLiteral("LAND")), QStringList{QStringLiteral("second")});
    EXPECT_EQ(byIndex(QStringLiteral("census")), QStringList{QStringLiteral("second")});
    // The index agrees with the rows it was built from.
    EXPECT_NO_THROW(
        db.exec(QStringLiteral("INSERT INTO pelmar_fts (pelmar_fts) VALUES ('integrity-check')")));
}

TEST_F(TextSearchSql, FunctionTreatsNullAsNoMatch) {
    addNote(QStringLiteral("s"), QStringLiteral("text"));
    // TITLE was left unset, so textsearch sees a NULL column and matches no row.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM pelmar WHERE textsearch(?, TITLE)"),
                        {QStringLiteral("text")})
                  .toInt(),
              0);
    // A NULL search value also counts as no match.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT textsearch(NULL, 'text')")).toInt(), 0);
}

} // namespace

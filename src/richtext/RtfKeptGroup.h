#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTextFormat>
#include <QVariant>

#include <functional>

class QTextBlock;
class QTextDocument;
class QTextList;
class QTextListFormat;

// A group of an RTF text that the editor cannot show, kept so that it is written back as it
// came: a footnote, an annotation, a bookmark, an index entry (kept where it stands in the text)
// or a header, footer, style sheet or document information (kept with the document). A section
// break is kept the same way, as its \sect and the next section's definition, without braces.
//
// Its font and colour numbers refer to the tables of the text it came from, so the group keeps
// what each number stands for, and the writer renumbers them into the tables it writes.
struct RtfKeptGroup {
    QString word;              // the destination: "footnote", "bkmkstart", "header" ...
    QString rtf;               // the whole group, from its "{" to its "}"
    QHash<int, QString> fonts; // \fN: the font's name
    QHash<int, QColor> colors; // \cfN, \cbN, \highlightN ...: the colour (invalid: automatic)

    QVariant toVariant() const;
    static RtfKeptGroup fromVariant(const QVariant& value);

    // The group with each font and colour number replaced by the writer's number for it.
    QString renumbered(const std::function<int(const QString& font)>& fontNumber,
                       const std::function<int(const QColor& color)>& colorNumber) const;
};

// How a kept group sits in a document: a character of its own (the object replacement
// character) whose format carries the group. The editor shows nothing for it; deleting the
// character deletes the group. An automatic footnote mark (\chftn) is such a character too,
// shown as its number (with the footnote's text as its tool tip) and written back as the mark.
// The numbers of the program's own format properties and objects are all given here, so that
// no two share one.
namespace RtfKept {
constexpr int objectType = QTextFormat::UserObject + 1;
constexpr int footnoteMarkType = QTextFormat::UserObject + 2;
constexpr int groupProperty = QTextFormat::UserProperty + 1;
constexpr int footnoteNumberProperty = QTextFormat::UserProperty + 2;
// On the shown result of a field other than a link (a date, a page number, a cross-reference):
// the field's instruction, written back around the result.
constexpr int fieldInstructionProperty = QTextFormat::UserProperty + 3;
// On text raised (\up) or lowered (\dn): by how many half points, as written.
constexpr int raisedHalfPointsProperty = QTextFormat::UserProperty + 4;
// On a picture read from RTF: its group and bytes as they came (RtfKeptPicture).
constexpr int pictureProperty = QTextFormat::UserProperty + 5;

// On a kept group's character: a number from its text. The document looks formats up by their
// hashes, and Qt hashes no maps: without it every kept group's format would be compared with
// every other's, and reading a text of many footnotes would slow down with their square.
constexpr int groupKeyProperty = QTextFormat::UserProperty + 7;

// The format of a kept group's character.
QTextCharFormat groupFormat(const RtfKeptGroup& group);

// On a list that starts at another number than 1 (\levelstartat): that number.
constexpr int listStartProperty = QTextFormat::UserProperty + 6;

int listStart(const QTextListFormat& format);
// The label of a numbered list's item, counted from the list's start: "iv." or "1.5)".
QString numberedItemLabel(const QTextList& list, const QTextBlock& block);
// The text after a list item's number: "." where the format gives none, as Qt shows it.
QString listNumberSuffix(const QTextListFormat& format);

bool isKeptGroup(const QTextFormat& format);
bool isFootnoteMark(const QTextFormat& format);
// Whether the paragraph ends a section: its last character is a kept section break (\sect).
bool endsWithSectionBreak(const QTextBlock& block);
// Makes the document's layout draw footnote marks; without it they take no room.
void showFootnoteMarks(QTextDocument* document);
// For a document leaving RTF (HTML, plain text): kept groups are taken out and footnote marks
// become their numbers as raised text.
void replaceKeptObjects(QTextDocument* document);
// The groups kept with the whole document (headers, footers, style sheet ...), in their order.
QList<RtfKeptGroup> documentGroups(const QTextDocument& document);
void setDocumentGroups(QTextDocument* document, const QList<RtfKeptGroup>& groups);
} // namespace RtfKept

// The font and colour references of an RTF text: each control word that names an entry of the
// font table or the colour table, with its number.
void forEachTableReference(QStringView rtf,
                           const std::function<void(bool isFont, int number)>& reference);

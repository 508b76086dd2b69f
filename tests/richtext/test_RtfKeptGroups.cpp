#include "richtext/BreakMarks.h"
#include "richtext/RtfKeptGroup.h"
#include "richtext/RtfPlainText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// A word-processor text with what the editor cannot show: a style sheet, a header, a footnote
// in another font and colour, a bookmark, an index entry and an annotation.
const QString wordProcessorText =
    QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f3 Arial;}}"
                   "{\\colortbl;\\red0\\green0\\blue0;\\red200\\green0\\blue0;}"
                   "{\\stylesheet{\\s0\\f0 Normal;}{\\s1\\f3\\cf2 Citation;}}"
                   "{\\header\\pard\\f3 Pearce family research\\par}"
                   "\\pard\\f0 Born 1850{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} "
                   "{\\f3\\cf2 Parish register} "
                   "p. 12.}, baptised {\\*\\bkmkstart bap}Nether Stowey{\\*\\bkmkend bap}"
                   "{\\xe{\\v Stowey}}.{\\*\\atnid JP}{\\*\\atnauthor J. Pearce}\\chatn"
                   "{\\*\\annotation{\\*\\atnref 1}Check the bishop's transcript.}\\par}");

// The kept groups of a document in their order: those in the text, then the document's.
QList<RtfKeptGroup> keptGroups(const QTextDocument& document) {
    QList<RtfKeptGroup> groups;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (RtfKept::isKeptGroup(format))
                groups.append(RtfKeptGroup::fromVariant(format.property(RtfKept::groupProperty)));
        }
    }
    return groups + RtfKept::documentGroups(document);
}

QStringList wordsOf(const QList<RtfKeptGroup>& groups) {
    QStringList words;
    for (const RtfKeptGroup& group : groups)
        words.append(group.word);
    return words;
}

// The font names and colours a group refers to, in the order it refers to them.
QStringList referencesOf(const RtfKeptGroup& group) {
    QStringList references;
    forEachTableReference(group.rtf, [&](bool isFont, int number) {
        references.append(isFont ? group.fonts.value(number) : group.colors.value(number).name());
    });
    return references;
}

QString shownText(const QTextDocument& document) {
    return document.toPlainText().remove(QChar::ObjectReplacementCharacter);
}

const QStringList expectedWords = {u"footnote"_qs,   u"bkmkstart"_qs,  u"bkmkend"_qs,
                                   u"xe"_qs,         u"atnid"_qs,      u"atnauthor"_qs,
                                   u"annotation"_qs, u"stylesheet"_qs, u"header"_qs};

} // namespace

TEST(RtfKeptGroups, WhatTheEditorCannotShowIsKeptAndWrittenBackAsItCame) {
    QTextDocument document;
    RtfReader::read(wordProcessorText, &document);
    EXPECT_EQ(shownText(document), QStringLiteral("Born 1850, baptised Nether Stowey."));
    const QList<RtfKeptGroup> read = keptGroups(document);
    ASSERT_EQ(wordsOf(read), expectedWords);

    // Written and read again: the same groups, referring to the same fonts and colours, though
    // the written tables number them differently.
    const QString written = RtfWriter::write(document);
    QTextDocument again;
    RtfReader::read(written, &again);
    EXPECT_EQ(shownText(again), shownText(document));
    const QList<RtfKeptGroup> reread = keptGroups(again);
    ASSERT_EQ(wordsOf(reread), expectedWords);
    for (qsizetype i = 0; i < read.size(); ++i) {
        EXPECT_EQ(referencesOf(reread[i]), referencesOf(read[i])) << read[i].word.toStdString();
        EXPECT_EQ(rtfToPlainText(QStringLiteral("{\\rtf1 ") + reread[i].rtf + u'}'),
                  rtfToPlainText(QStringLiteral("{\\rtf1 ") + read[i].rtf + u'}'));
    }
    EXPECT_EQ(referencesOf(read[0]), (QStringList{u"Arial"_qs, u"#c80000"_qs}));
    EXPECT_TRUE(written.contains(QStringLiteral("\\chftn")));
    EXPECT_TRUE(written.contains(QStringLiteral("Check the bishop's transcript.")));
    EXPECT_TRUE(written.contains(QStringLiteral("Pearce family research")));
}

TEST(RtfKeptGroups, SectionBreaksKeepTheirDefinitionsUntilTheUserDeletesThem) {
    const QString rtf =
        QStringLiteral("{\\rtf1\\ansi\\sectd\\sbknone\\cols2{\\header H\\par}One\\par Two\\sect"
                       "\\sectd\\sbkpage\\pgnstarts5\\linex0 Three\\par}");
    QTextDocument document;
    RtfReader::read(rtf, &document);
    EXPECT_EQ(shownText(document), QStringLiteral("One\nTwo\nThree"));
    const QString written = RtfWriter::write(document);
    EXPECT_TRUE(written.contains(QStringLiteral("\\sectd\\sbknone\\cols2\n{\\header H\\par}")))
        << written.toStdString();
    EXPECT_TRUE(
        written.contains(QStringLiteral("Two}\\sect\\sectd\\sbkpage\\pgnstarts5\\linex0\n")))
        << written.toStdString();
    EXPECT_EQ(rtfToPlainText(written), QStringLiteral("One\nTwo\nThree"));
    QTextDocument copy;
    RtfReader::read(written, &copy);
    EXPECT_EQ(RtfWriter::write(copy), written);

    QTextCursor sectionBreak = document.find(QString(QChar::ObjectReplacementCharacter));
    sectionBreak.removeSelectedText();
    const QString joined = RtfWriter::write(document);
    EXPECT_FALSE(joined.contains(QStringLiteral("\\sect\\"))) << joined.toStdString();
    EXPECT_EQ(rtfToPlainText(joined), QStringLiteral("One\nTwo\nThree")); // a paragraph break stays
}

TEST(RtfKeptGroups, AFootnoteMarkShowsItsNumberAndItsFootnoteAsTip) {
    QTextDocument document;
    RtfReader::read(wordProcessorText, &document);
    QTextCursor mark(&document);
    mark.setPosition(QStringLiteral("Born 1850").size());
    mark.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    ASSERT_TRUE(RtfKept::isFootnoteMark(mark.charFormat()));
    EXPECT_EQ(mark.charFormat().property(RtfKept::footnoteNumberProperty).toString(), u"1"_qs);
    EXPECT_EQ(mark.charFormat().toolTip(), u"Parish register p. 12."_qs);

    // Leaving RTF, the mark becomes its number and the kept groups go.
    RtfKept::replaceKeptObjects(&document);
    EXPECT_EQ(document.toPlainText(), u"Born 18501, baptised Nether Stowey."_qs);
}

TEST(RtfKeptGroups, DeletingTheCharacterOfAGroupDeletesTheGroupAndTypedTextStaysText) {
    QTextDocument document;
    RtfReader::read(wordProcessorText, &document);
    const QString footnoteGroup = keptGroups(document).first().rtf;
    // The footnote's own character follows the mark; delete it, then type after the mark.
    QTextCursor cursor(&document);
    cursor.setPosition(QStringLiteral("Born 1850").size() + 1);
    cursor.deleteChar();
    cursor.setPosition(QStringLiteral("Born 1850").size() + 1);
    cursor.insertText(QStringLiteral(" (see register)"));

    const QString written = RtfWriter::write(document);
    EXPECT_FALSE(written.contains(QStringLiteral("\\footnote")));
    EXPECT_FALSE(written.contains(QStringLiteral("Parish register")));
    QTextDocument again;
    RtfReader::read(written, &again);
    EXPECT_EQ(shownText(again),
              QStringLiteral("Born 1850 (see register), baptised Nether Stowey."));
    EXPECT_EQ(written.count(QStringLiteral("\\chftn")), 1);
    EXPECT_FALSE(footnoteGroup.isEmpty());
}

// A field other than a link shows its result and keeps its instruction, written back around
// the result; a link is written as before.
TEST(RtfKeptGroups, AFieldKeepsItsInstructionAroundItsResult) {
    QTextDocument document;
    RtfReader::read(
        QStringLiteral("{\\rtf1 Printed {\\field{\\*\\fldinst { DATE \\\\@ \"d MMMM yyyy\" }}"
                       "{\\fldrslt 15 December 2026}}, see {\\field{\\*\\fldinst HYPERLINK "
                       "\"https://example.org\"}{\\fldrslt the register}}.\\par}"),
        &document);
    EXPECT_EQ(document.toPlainText(), u"Printed 15 December 2026, see the register."_qs);
    const QString written = RtfWriter::write(document);
    EXPECT_TRUE(written.contains(
        QStringLiteral("{\\field{\\*\\fldinst{DATE \\\\@ \"d MMMM yyyy\"}}{\\fldrslt{")))
        << written.toStdString();
    EXPECT_TRUE(written.contains(
        QStringLiteral("{\\field{\\*\\fldinst{HYPERLINK \"https://example.org\"}}")));

    QTextDocument again;
    RtfReader::read(written, &again);
    EXPECT_EQ(again.toPlainText(), document.toPlainText());
    EXPECT_EQ(RtfWriter::write(again), written);
}

// Hidden text is not shown, and written back hidden.
TEST(RtfKeptGroups, HiddenTextIsKeptHidden) {
    QTextDocument document;
    RtfReader::read(QStringLiteral("{\\rtf1 Born {\\v (check: Stowey or Stogursey?) }1850\\par}"),
                    &document);
    EXPECT_EQ(document.toPlainText().remove(QChar::ObjectReplacementCharacter), u"Born 1850"_qs);
    const QString written = RtfWriter::write(document);
    EXPECT_TRUE(written.contains(QStringLiteral("{\\v (check: Stowey or Stogursey?) }")))
        << written.toStdString();
    EXPECT_EQ(rtfToPlainText(written), u"Born 1850"_qs);
}

// A text file of a Note gives each footnote's number where its mark stands and the footnotes
// after the text.
TEST(RtfKeptGroups, TheTextWithFootnotesListsThemAfterTheText) {
    EXPECT_EQ(rtfToTextWithFootnotes(wordProcessorText),
              u"Born 1850[1], baptised Nether Stowey.\n\n[1] Parish register p. 12."_qs);
    EXPECT_EQ(rtfToPlainText(wordProcessorText), u"Born 1850, baptised Nether Stowey."_qs);
}

// A page break is drawn as a line above the paragraph that starts the page and a section break
// below the paragraph that ends the section; other paragraphs have none.
TEST(RtfKeptGroups, PageAndSectionBreaksAreDrawnWhereTheyStand) {
    QTextDocument document;
    RtfReader::read(QStringLiteral("{\\rtf1\\ansi One\\par\\page Two\\sect Three\\par Four\\par}"),
                    &document);
    document.setTextWidth(400);
    QImage image(400, int(document.size().height()) + 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawBreakMarks(painter, document, 0, {}, image.height());
    painter.end();
    const auto markedRows = [&] {
        QList<int> rows;
        for (int y = 0; y < image.height(); ++y) {
            int grey = 0;
            for (int x = 0; x < 200; ++x)
                grey += image.pixel(x, y) == qRgb(128, 128, 128) ? 1 : 0;
            if (grey > 50) // a dashed line across the text
                rows << y;
        }
        return rows;
    };
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    const QTextBlock two = document.find(QStringLiteral("Two")).block();
    ASSERT_TRUE(two.isValid());
    EXPECT_EQ(markedRows(), (QList<int>{int(layout->blockBoundingRect(two).top()) + 1,
                                        int(layout->blockBoundingRect(two).bottom()) - 1}));
}

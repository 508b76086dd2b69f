#pragma once

#include "RtfLexer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QRectF>
#include <QString>

#include <map>
#include <memory>

class QStringDecoder;

struct RtfFont {
    QString name;
    QString family;   // the generic family word without its "f": "swiss", "roman", "modern" ...
    int codePage = 0; // 0: the document's code page
    // For a font whose glyphs stand for other characters (Symbol, Wingdings): the characters of
    // its glyphs from 0x20 to 0xFF (0: the glyph's own number); else null.
    const char32_t* glyphs = nullptr;
};

struct RtfColor {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool isAuto = true; // the colour table's empty entry: the reader's default colour
};

struct RtfPicture {
    enum class Format { Unknown, Png, Jpeg, Emf, Wmf, Bitmap, MacPict };

    Format format = Format::Unknown;
    QByteArray data;
    int width = 0;      // \picw: pixels for bitmaps, 0.01 mm for metafiles
    int height = 0;     // \pich
    int goalWidth = 0;  // \picwgoal, twips
    int goalHeight = 0; // \pichgoal, twips
    int scaleX = 100;   // \picscalex, percent
    int scaleY = 100;   // \picscaley, percent
    // \piccropl, \piccropr, \piccropt, \piccropb: twips cut off each edge before scaling;
    // negative values add a margin, which the picture is shown without.
    QMarginsF crop;
    // The picture's group as the text gives it without its data and its closing "}": the
    // format and size words, cropping and anything else it holds, so that a picture can be
    // written back as it came. Empty when the group holds more than the picture.
    QString group;

    // The size the picture is shown at, cropped, in twips (1/1440 inch); 0 when the text gives
    // none.
    int displayWidthTwips() const;
    int displayHeightTwips() const;
    // The part of the picture shown, as shares of its width and height (all of it: 0, 0, 1, 1).
    QRectF shownPart() const;
};

// Reads an RTF document and hands its text and formatting to a subclass. This layer keeps what
// every consumer needs: the font and colour tables, code pages (\ansicpg, \fcharset) for \'hh
// bytes, Unicode (\uN with \ucN fallback skipping), special characters, fields, pictures, and
// destinations that carry no document text (\* destinations it does not know, the style sheet,
// headers ...), which are skipped whole. It also decides which text the document shows, so that
// the editor and the text search see the same: hidden text (\v) is not handed on, and
// characters that would make structure (line and paragraph breaks, objects) only come from
// control words, never from text.
class RtfParser {
public:
    RtfParser();
    virtual ~RtfParser();
    RtfParser(const RtfParser&) = delete;
    RtfParser& operator=(const RtfParser&) = delete;

    void parse(QStringView rtf);

    static bool looksLikeRtf(QStringView text);
    // Destinations the document does not show that a reader keeps where they stand in the text
    // (footnotes, annotations, bookmarks, index entries), as an object of the paragraph.
    static bool keptWhereItStands(QStringView word);

protected:
    // Decoded text of the document body or of a field result, or of a destination the subclass
    // reads (see readsDestination), where it comes as the document holds it.
    virtual void handleText(const QString& text) = 0;
    // A control word of the body the parser does not consume itself (\par, \b, \fs24 ...). \f
    // and \deff are passed on too, after the parser has taken their code page.
    virtual void handleControlWord(const RtfToken& token) { Q_UNUSED(token) }
    // Called for every group, also for the skipped ones, so that a subclass can keep a stack in
    // step with the document's groups.
    virtual void handleGroupStart() {}
    virtual void handleGroupEnd() {}
    // The instruction of a field (for example `HYPERLINK "https://..."`), when its group ends;
    // the field's result follows as ordinary text in the field's group.
    virtual void handleFieldInstruction(const QString& instruction) { Q_UNUSED(instruction) }
    // A picture of the shown text; hidden pictures are left out.
    virtual void handlePicture(const RtfPicture& picture) { Q_UNUSED(picture) }
    // A destination of the body the parser skipped (a footnote, a bookmark, a header ...),
    // whole from its "{" to its "}" as it stands in the text, for a reader that keeps it.
    virtual void handleSkippedGroup(QStringView word, QStringView rtf) {
        Q_UNUSED(word)
        Q_UNUSED(rtf)
    }
    // Hidden text (\\v) of the body, which the document does not show.
    virtual void handleHiddenText(const QString& text) { Q_UNUSED(text) }
    // The automatic footnote mark (\chftn) of the body, numbered in order. It is no text of the
    // document: a reader that keeps footnotes shows it.
    virtual void handleFootnoteMark(int number) { Q_UNUSED(number) }
    // Asked for a destination the parser would skip (list tables, \pn ...): returning true
    // keeps it, and its words and text come to the handlers above like those of the body.
    virtual bool readsDestination(QStringView word) {
        Q_UNUSED(word)
        return false;
    }

    const QHash<int, RtfFont>& fonts() const { return fonts_; }
    const QList<RtfColor>& colors() const { return colors_; }
    int defaultFont() const { return defaultFont_; }

private:
    enum class Destination {
        Body,
        Read, // a destination the subclass reads: words and text as in the body
        Skip,
        FontTable,
        ColorTable,
        Picture,
        FieldInstruction,
    };

    struct GroupState {
        Destination destination = Destination::Body;
        int unicodeSkip = 1;
        int codePage = -1; // -1: the default font's; 0: the document's
        int font = -1;     // \f; -1: the default font
        bool hidden = false;
        qsizetype start = -1; // where the group's "{" stands in the text
    };

    void openGroup();
    void closeGroup();
    void handleToken(const RtfToken& token);
    void handleWord(const RtfToken& token, bool starred);
    bool handleCharacterSetWord(const RtfToken& token);
    bool handleDestinationWord(const RtfToken& token, bool starred);
    void handleFontTableWord(const RtfToken& token);
    void handleColorTableWord(const RtfToken& token);
    void handlePictureWord(const RtfToken& token);
    void setCrop(QStringView edge, int twips);
    bool handleSpecialCharacter(const RtfToken& token);
    void handleUnicode(int value);
    void handleTextRun(QStringView run);
    void handlePictureData(QStringView hex);
    void skipCurrentGroup(QStringView word);
    void addPictureData(QByteArray bytes);
    QString pictureGroup(qsizetype start) const;

    void appendByte(char byte);
    void flushText();
    void deliverText(const QString& given);
    bool readsWords() const;
    QString decode(const QByteArray& bytes, int codePage);
    int currentCodePage() const;
    bool isDoubleByteCodePage() const;
    bool awaitsTrailByte() const;
    const char32_t* glyphTable() const;

    std::unique_ptr<RtfLexer> lexer_;
    QList<GroupState> groups_;
    int pendingSkip_ = 0; // fallback characters of the last \uN still to drop
    bool starred_ = false;
    bool groupJustOpened_ = false; // the next token is the first of its group
    int footnoteMarks_ = 0;

    QByteArray pendingBytes_;
    QString pendingText_;

    int documentCodePage_ = 1252;
    int defaultFont_ = 0;
    QHash<int, RtfFont> fonts_;
    int fontEntry_ = 0;
    QString fontName_;
    QList<RtfColor> colors_;
    RtfColor colorEntry_;
    QString fieldInstruction_;
    RtfPicture picture_;
    int pictureNibble_ = -1;
    qsizetype tokenStart_ = 0; // where the token being handled starts in the text
    QList<std::pair<qsizetype, qsizetype>> pictureDataSpans_; // where the picture's data stands

    std::map<int, std::unique_ptr<QStringDecoder>> decoders_;
};

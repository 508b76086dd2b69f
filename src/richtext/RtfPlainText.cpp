/*
 * Turns RTF into plain text through a subclass of RtfParser. The parser hands it decoded text and
 * the control words it does not consume. PlainTextExtractor appends the text and turns paragraph,
 * line, cell and row words into newlines and tabs. It can also collect footnotes, which extract
 * adds after the body. Text that is not RTF skips the parser.
 */
#include "RtfPlainText.h"

#include "RtfParser.h"

#include <QStringList>

namespace {

class PlainTextExtractor : public RtfParser {
public:
    explicit PlainTextExtractor(bool withFootnotes = false)
        : withFootnotes_(withFootnotes) {}

    // Trims only after a full parse: a final paragraph end is dropped, so "a\par" gives "a", not
    // "a\n".
    QString extract(QStringView rtf) {
        parse(rtf);
        if (endsWithParagraph_)
            text_.chop(1);
        if (!footnotes_.isEmpty())
            text_ += QStringLiteral("\n\n") + footnotes_.join(u'\n');
        return text_;
    }

protected:
    void handleText(const QString& text) override {
        text_ += text;
        endsWithParagraph_ = false;
    }

    void handleControlWord(const RtfToken& token) override {
        const QStringView word = token.text;
        if (word == u"par" || word == u"sect" || word == u"page") {
            endParagraph();
        } else if (word == u"line") {
            handleText(QStringLiteral("\n"));
        } else if (word == u"cell" || word == u"nestcell") {
            handleText(QStringLiteral("\t"));
        } else if (word == u"row" || word == u"nestrow") {
            // The row's last \cell left a tab; dropping it gives "a\tb\n" for "a\cell b\cell\row".
            if (text_.endsWith(u'\t'))
                text_.chop(1);
            endParagraph();
        }
    }

    bool readsDestination(QStringView word) override {
        return word == u"nesttableprops"; // where a nested table's rows end
    }

    void handleFootnoteMark(int number) override {
        if (withFootnotes_)
            handleText(QStringLiteral("[%1]").arg(number));
        // The number is kept so that the footnote group that follows, when it reaches
        // handleSkippedGroup, is labelled with its mark.
        lastMark_ = number;
        endsWithParagraph_ = false;
    }

    // What the editor keeps as an object without text still makes its paragraph one of the
    // text, also the last.
    void handleSkippedGroup(QStringView word, QStringView group) override {
        if (withFootnotes_ && word == u"footnote")
            footnotes_.append(QStringLiteral("[%1] ").arg(lastMark_) + rtfGroupText(word, group));
        if (keptWhereItStands(word))
            endsWithParagraph_ = false;
    }

    void handlePicture(const RtfPicture&) override { endsWithParagraph_ = false; }
    void handleHiddenText(const QString&) override { endsWithParagraph_ = false; }

private:
    void endParagraph() {
        text_ += u'\n';
        endsWithParagraph_ = true;
    }

    const bool withFootnotes_;
    QString text_;
    bool endsWithParagraph_ = false;
    int lastMark_ = 0;
    QStringList footnotes_;
};

} // namespace

QString rtfGroupText(QStringView word, QStringView group) {
    const qsizetype at = group.indexOf(QLatin1Char('\\') + word.toString());
    if (at < 0)
        return {};
    // The text after "\word" still ends in the group's "}", which closes the "{\rtf1 " group it is
    // wrapped in; simplified then folds its newlines and runs of spaces into single spaces.
    return rtfToPlainText(QStringLiteral("{\\rtf1 ") +
                          group.sliced(at + 1 + word.size()).toString())
        .simplified();
}

QString rtfToTextWithFootnotes(const QString& rtf) {
    if (!RtfParser::looksLikeRtf(rtf))
        return rtfToPlainText(rtf);
    return PlainTextExtractor(true).extract(rtf);
}

QString rtfToPlainText(const QString& rtf) {
    if (!RtfParser::looksLikeRtf(rtf)) // a plain text body, one paragraph a line
        return QString(rtf).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return PlainTextExtractor().extract(rtf);
}

/*
 * Turns RTF into the plain text that the full-text index searches, by following the parser's
 * callbacks. Text is appended unless it is hidden. Paragraph, line, cell and row words become
 * newlines and tabs. A list of hidden flags grows and shrinks with the groups. Input that does not
 * look like RTF is returned unchanged.
 */
#include "RtfPlainText.h"

#include "RtfParser.h"

namespace {

class PlainTextExtractor : public RtfParser {
public:
    QString extract(QStringView rtf) {
        parse(rtf);
        // One trailing paragraph break is removed, so "Hello\par}" gives "Hello" rather than
        // "Hello\n".
        if (endsWithParagraph_)
            text_.chop(1);
        return text_;
    }

protected:
    void handleText(const QString& text) override {
        if (hidden_.last())
            return;
        text_ += text;
        endsWithParagraph_ = false;
    }

    // Hidden text (\v) is not shown, so it is not searched either.
    void handleGroupStart() override { hidden_.append(hidden_.last()); }

    // The last flag is never removed, so an unmatched closing brace cannot empty the list that
    // last() reads.
    void handleGroupEnd() override {
        if (hidden_.size() > 1)
            hidden_.removeLast();
    }

    void handleControlWord(const RtfToken& token) override {
        const QStringView word = token.text;
        if (word == u"par" || word == u"sect" || word == u"page") {
            text_ += u'\n';
            endsWithParagraph_ = true;
        } else if (word == u"v" || word == u"plain") {
            // \v and \v1 hide text, \v0 shows it, and \plain resets to shown; each affects only
            // the current group.
            hidden_.last() = word == u"v" && (!token.hasParam || token.param != 0);
        } else if (word == u"line") {
            handleText(QStringLiteral("\n"));
        } else if (word == u"cell" || word == u"nestcell") {
            handleText(QStringLiteral("\t"));
        } else if (word == u"row" || word == u"nestrow") {
            // The tab left by the row's last \cell is removed first, so "a\cell b\cell\row" gives
            // "a\tb\n".
            if (text_.endsWith(u'\t'))
                text_.chop(1);
            text_ += u'\n';
            endsWithParagraph_ = true;
        }
    }

private:
    QString text_;
    bool endsWithParagraph_ = false;
    QList<bool> hidden_{false};
};

} // namespace

QString rtfToPlainText(const QString& rtf) {
    if (!RtfParser::looksLikeRtf(rtf))
        return rtf;
    return PlainTextExtractor().extract(rtf);
}

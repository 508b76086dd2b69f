#include "RtfPlainText.h"

#include "RtfParser.h"

namespace {

class PlainTextExtractor : public RtfParser {
public:
    QString extract(QStringView rtf) {
        parse(rtf);
        if (endsWithParagraph_)
            text_.chop(1);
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
            if (text_.endsWith(u'\t'))
                text_.chop(1);
            endParagraph();
        }
    }

private:
    void endParagraph() {
        text_ += u'\n';
        endsWithParagraph_ = true;
    }

    QString text_;
    bool endsWithParagraph_ = false;
};

} // namespace

QString rtfToPlainText(const QString& rtf) {
    if (!RtfParser::looksLikeRtf(rtf)) // a plain text body, one paragraph a line
        return QString(rtf).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return PlainTextExtractor().extract(rtf);
}

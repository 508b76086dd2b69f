/*
 * Splits RTF text into tokens, one per call to next(), reading straight from the input view so
 * each token's text points into it. next() looks at the current character and turns it into an
 * escape, a run of plain text or a brace, or drops it if it is a line break or NUL. readEscape
 * passes letters on to readControlWord, which passes \bin on to readBinary. Depth, a count of
 * unreported groups past maxDepth and a finished flag carry over between calls; once the outermost
 * group closes, every later call returns End. skipGroup scans raw characters rather than tokens
 * and stops at the first '}' that has no matching '{' after the current position.
 */
#include "RtfLexer.h"

#include <algorithm>

namespace {

bool isAsciiLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isAsciiDigit(QChar c) {
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Stops a text run at anything next() handles itself: escapes, braces, and the line breaks and
// NULs that next() drops.
bool isTextCharacter(QChar c) {
    const char16_t u = c.unicode();
    return u != u'\\' && u != u'{' && u != u'}' && u != u'\r' && u != u'\n' && u != 0;
}

RtfToken makeToken(RtfToken::Type type, QStringView text = {}, int param = 0,
                   bool hasParam = false) {
    RtfToken token;
    token.type = type;
    token.text = text;
    token.param = param;
    token.hasParam = hasParam;
    return token;
}

// Long enough for any real parameter; anything longer only needs to stay clamped.
constexpr qint64 parameterLimit = 10'000'000'000LL;

} // namespace

// The loop only goes round again for input that yields no token: dropped line breaks, braces past
// maxDepth, stray closers and escapes that stand for nothing.
RtfToken RtfLexer::next() {
    while (!finished_ && !atEnd()) {
        const QChar c = input_[pos_];
        switch (c.unicode()) {
        case u'{':
            ++pos_;
            // A '{' past maxDepth is not reported. flattened_ grows so that its matching '}' is
            // swallowed too, and flattenedStart_ records the position after it. For example, at
            // depth 5000 the text '{{' raises flattened_ to 2, and the next two '}' give no token.
            if (depth_ >= maxDepth) {
                ++flattened_;
                flattenedStart_ = pos_;
                continue;
            }
            ++depth_;
            return makeToken(RtfToken::Type::GroupStart);
        case u'}':
            ++pos_;
            // Closers are matched to unreported groups first, so the GroupStart and GroupEnd
            // tokens that are reported stay balanced.
            if (flattened_ > 0) {
                --flattened_;
                continue;
            }
            if (depth_ == 0)
                continue; // a stray brace before the document starts
            // Closing the outermost group sets finished_, so nothing after the document's last '}'
            // is ever read.
            if (--depth_ == 0)
                finished_ = true;
            return makeToken(RtfToken::Type::GroupEnd);
        case u'\\':
            if (const std::optional<RtfToken> token = readEscape())
                return *token;
            continue;
        case u'\r':
        case u'\n':
        case 0:
            ++pos_;
            continue;
        default:
            return readText();
        }
    }
    // Also reached at the end of the input while groups are still open; depth_ is left as it
    // stands.
    finished_ = true;
    return makeToken(RtfToken::Type::End);
}

std::optional<RtfToken> RtfLexer::readEscape() {
    ++pos_; // the backslash
    if (atEnd())
        return std::nullopt;
    const QChar c = input_[pos_];
    if (isAsciiLetter(c))
        return readControlWord();
    // A control symbol is the backslash and one more character, so that character is consumed
    // here.
    ++pos_;
    if (c == u'\'') {
        int value = 0;
        int digits = 0;
        // At most two hex digits are read: '\'e9x' gives 0xE9 and leaves 'x' for the next token.
        while (digits < 2 && !atEnd() && hexValue(input_[pos_]) >= 0) {
            value = value * 16 + hexValue(input_[pos_]);
            ++pos_;
            ++digits;
        }
        if (digits < 2)
            return std::nullopt; // a truncated byte stands for nothing
        return makeToken(RtfToken::Type::HexByte, {}, value, true);
    }
    if (c == u'\r' || c == u'\n') // a backslash before a line break is a paragraph mark
        return makeToken(RtfToken::Type::ControlWord, u"par");
    // The symbol's text is the one character after the backslash, as a view into the input, and
    // its code is the parameter.
    return makeToken(RtfToken::Type::ControlSymbol, input_.sliced(pos_ - 1, 1), c.unicode(), true);
}

RtfToken RtfLexer::readControlWord() {
    const qsizetype start = pos_;
    while (!atEnd() && isAsciiLetter(input_[pos_]))
        ++pos_;
    RtfToken token = makeToken(RtfToken::Type::ControlWord, input_.sliced(start, pos_ - start));

    // A '-' counts as a sign only when a digit follows it; otherwise it is left in the input as
    // text.
    const bool negative = !atEnd() && input_[pos_] == u'-' && pos_ + 1 < input_.size() &&
                          isAsciiDigit(input_[pos_ + 1]);
    if (negative)
        ++pos_;
    if (!atEnd() && isAsciiDigit(input_[pos_])) {
        qint64 value = 0;
        while (!atEnd() && isAsciiDigit(input_[pos_])) {
            // Clamping at each step keeps the qint64 from overflowing on long runs of digits. The
            // final value is then clamped to int, so \fs99999999999 gives INT_MAX.
            value = std::min(parameterLimit, value * 10 + (input_[pos_].unicode() - u'0'));
            ++pos_;
        }
        value = negative ? -value : value;
        token.param = int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
        token.hasParam = true;
    }
    if (!atEnd() && input_[pos_] == u' ')
        ++pos_; // the delimiter belongs to the word
    // The data of \bin starts right after the delimiter space. A missing or negative length reads
    // no data, because readBinary clamps it to zero.
    if (token.text == u"bin")
        return readBinary(token.hasParam ? token.param : 0);
    return token;
}

RtfToken RtfLexer::readText() {
    const qsizetype start = pos_;
    while (!atEnd() && isTextCharacter(input_[pos_]))
        ++pos_;
    return makeToken(RtfToken::Type::Text, input_.sliced(start, pos_ - start));
}

RtfToken RtfLexer::readBinary(int length) {
    // The length is clamped to what is left, so a \bin length that runs past the end takes only
    // the rest of the input.
    const qsizetype size = std::clamp<qsizetype>(length, 0, input_.size() - pos_);
    const RtfToken token = makeToken(RtfToken::Type::Binary, input_.sliced(pos_, size));
    pos_ += size;
    return token;
}

void RtfLexer::skipGroup() {
    // Whether the group is flattened decides who consumes its '}'. A flattened group will get no
    // GroupEnd, so its brace is eaten here and the count lowered. Otherwise the brace is left for
    // next() to report.
    const bool flattened = flattened_ > 0;
    int nesting = 0;
    while (!atEnd()) {
        const QChar c = input_[pos_];
        if (c == u'}') {
            if (nesting == 0) {
                if (flattened) {
                    ++pos_;
                    --flattened_;
                }
                return;
            }
            --nesting;
            ++pos_;
        } else if (c == u'{') {
            ++nesting;
            ++pos_;
        } else if (c == u'\\' && pos_ + 1 < input_.size() && isAsciiLetter(input_[pos_ + 1])) {
            ++pos_;
            readControlWord(); // so that the data of \bin is stepped over whole
        } else {
            // Control symbols and hex escapes step over the backslash and the next character, so
            // an escaped brace does not change the nesting; the digits of a hex escape are then
            // stepped over as plain characters.
            pos_ += c == u'\\' ? 2 : 1;
        }
    }
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

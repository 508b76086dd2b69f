#pragma once

#include <QStringView>

#include <optional>

// One token of an RTF text.
struct RtfToken {
    enum class Type {
        GroupStart,    // '{'
        GroupEnd,      // '}'
        ControlWord,   // \word or \wordN: text holds the word, param the number
        ControlSymbol, // \x for a non-letter x: param holds the character
        HexByte,       // \'hh: param holds the byte
        Text,          // a run of plain characters (line breaks of the file left out)
        Binary,        // the data of \binN: text holds it, one character a byte
        End,           // end of the input or of the document's outermost group
    };

    Type type = Type::End;
    QStringView text;
    int param = 0;
    bool hasParam = false;

    bool isWord(QStringView word) const { return type == Type::ControlWord && text == word; }
};

// Splits an RTF text into tokens. Any input is safe: numbers are clamped to the int range, a
// truncated escape ends quietly, \binN never reads past the input, and groups nested deeper
// than maxDepth are flattened into the deepest kept group, so the tokens always come with
// balanced, bounded groups. The first '}' that closes the outermost group ends the document.
// The value of a hexadecimal digit (either case), or -1 for any other character.
int hexValue(QChar c);

class RtfLexer {
public:
    static constexpr int maxDepth = 5000;

    explicit RtfLexer(QStringView input)
        : input_(input) {}

    RtfToken next();

    // Skips the rest of the current group: the next token is the GroupEnd that closes it (or End
    // when the input stops first). In a group past maxDepth, only that group is skipped, with its
    // end: the tokens go on in the group around it.
    void skipGroup();
    // Whether the current group is one past maxDepth, which the tokens do not report.
    bool inFlattenedGroup() const { return flattened_ > 0; }
    // Whether `position` is the first after the "{" of the current group past maxDepth.
    bool startsFlattenedGroup(qsizetype position) const {
        return flattened_ > 0 && position == flattenedStart_;
    }

    // The number of open groups (at most maxDepth).
    int depth() const { return depth_; }
    // Where the next token starts in the input.
    qsizetype position() const { return pos_; }
    QStringView input() const { return input_; }

private:
    std::optional<RtfToken> readEscape(); // nothing for an escape that stands for nothing
    RtfToken readControlWord();
    RtfToken readText();
    RtfToken readBinary(int length);
    bool atEnd() const { return pos_ >= input_.size(); }

    QStringView input_;
    qsizetype pos_ = 0;
    int depth_ = 0;
    int flattened_ = 0;             // groups opened past maxDepth that are not reported
    qsizetype flattenedStart_ = -1; // where the last of them begins, after its "{"
    bool finished_ = false;
};

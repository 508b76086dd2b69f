#pragma once

#include <QString>

class QTextDocument;

// Reads RTF into a QTextDocument: fonts, sizes, colours, character styles, paragraph alignment,
// indents and spacing, bullets and numbering (\pn and \listtable forms, with their start
// numbers), tables (also in the cells of tables), pictures, hyperlinks and Unicode. Pictures are
// shown, cropped as their group says, where Qt draws their form (PNG, JPEG, device-independent
// bitmaps) and Windows metafiles as WmfPicture and EmfPicture draw them, else as a grey stand-in
// of their size that says what they are; each keeps its group and bytes (RtfKeptPicture), so
// that it is written back as it came. Footnotes, annotations, bookmarks, index entries and
// section breaks are kept where they stand, and headers, footers, the style sheet, the document
// information and the first section's definition with the document, so that the writer gives
// them back (see RtfKeptGroup); footnote marks show their numbers. Anything else it does not
// know is skipped; no input makes it fail.
class RtfReader {
public:
    // Replaces the content of `document`. A text that is not RTF is taken as plain text, one
    // paragraph a line; an empty text gives an empty document.
    static void read(const QString& rtf, QTextDocument* document);
};

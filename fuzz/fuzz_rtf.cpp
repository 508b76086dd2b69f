// libFuzzer target for the RTF reading paths: the reader into a QTextDocument, the plain text
// the text search indexes, the text of text files, and the writer on whatever document the
// reader built.
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "richtext/RtfPlainText.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives for the whole run: documents need fonts, which need the application object.
    static QGuiApplication* application = new QGuiApplication(*argc, *argv);
    Q_UNUSED(application)
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A Note's RTF reaches the reader as the file's bytes taken one character each.
    const QString rtf = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    RtfReader::read(rtf, &document);
    const QString written = RtfWriter::write(document);
    QTextDocument again;
    RtfReader::read(written, &again);
    const QString plain = rtfToPlainText(rtf);
    if (plain.size() > rtf.size())
        __builtin_trap(); // the text of a document is never longer than the document
    rtfToTextWithFootnotes(rtf);
    return 0;
}

#pragma once

#include <QString>

class QByteArray;
class QImage;
class QTextDocument;

// Writes a QTextDocument as plain, standard RTF that word processors read: a font and colour
// table, character and paragraph formatting, lists (\listtable with \ls), tables (nested ones
// with \itap, \nestcell and \nestrow), hyperlinks as HYPERLINK fields, pictures (those read
// from RTF as they came, others as \jpegblip or \pngblip) and Unicode written twice (\uN with
// an 8-bit fallback). RtfReader reads it back to the same text and formatting.
class RtfWriter {
public:
    static QString write(const QTextDocument& document);
};

// The picture as the bytes of a PNG file, as documents hold pictures that came as no file.
QByteArray pngBytes(const QImage& picture);

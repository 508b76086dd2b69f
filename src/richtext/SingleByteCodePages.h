#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// The single-byte code pages RTF text is written in most (Windows 1250 to 1258, the DOS pages
// 437 and 850, Mac Roman), read from the program's own tables: they decode the same whatever
// converters the Qt build carries. The double-byte pages of East Asian scripts go through Qt's
// ICU converters.
using UpperHalf = std::array<char16_t, 128>;

// The table of bytes 0x80 to 0xFF of a code page; null for a code page without one.
const UpperHalf* singleByteCodePage(int codePage);
QString decodeSingleByte(const QByteArray& bytes, const UpperHalf& upperHalf);

#pragma once

#include <QByteArray>
#include <QList>

// Enhanced metafiles (EMF) made from their records, for the tests and benchmarks of the
// program's EMF player.

inline void appendLittleEndian(QByteArray& data, quint32 value, int size) {
    for (int i = 0; i < size; ++i)
        data.append(char(value >> (8 * i) & 0xff));
}

// One record: its type, its size and its 32-bit values.
inline void appendEmfRecord(QByteArray& records, quint32 type, const QList<qint32>& values) {
    appendLittleEndian(records, type, 4);
    appendLittleEndian(records, quint32(8 + 4 * values.size()), 4);
    for (const qint32 value : values)
        appendLittleEndian(records, quint32(value), 4);
}

// The metafile of `count` records and its end, with room for `handles` objects, whose bounds
// are `side` pixels square (a frame of as many at 96 pixels an inch) on a reference device of
// 1024 by 768 pixels and 320 by 240 mm.
inline QByteArray enhancedMetafile(QByteArray records, int count, quint16 handles, int side) {
    appendEmfRecord(records, 14, {0, 0, 20}); // EOF
    const quint32 last = quint32(side - 1);
    const quint32 frame = quint32(side * 2540 / 96);
    QByteArray data;
    for (const quint32 value : {1u,
                                88u,
                                0u,
                                0u,
                                last,
                                last,
                                0u,
                                0u,
                                frame,
                                frame,
                                0x464D4520u,
                                0x10000u,
                                quint32(88 + records.size()),
                                quint32(count + 2),
                                quint32(handles),
                                0u,
                                0u,
                                0u,
                                1024u,
                                768u,
                                320u,
                                240u})
        appendLittleEndian(data, value, 4);
    return data + records;
}

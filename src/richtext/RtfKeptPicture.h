#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QVariant>

// A picture as its RTF text gave it, kept with the picture's image format so that the writer
// gives it back as it came: its group (format word, \picw and \pich, goal sizes, scaling,
// cropping ...) and its bytes, whatever form they are in. A picture the editor cannot show keeps
// its bytes this way while a stand-in is shown for it.
struct RtfKeptPicture {
    QString group;    // the \pict group without its data and its closing "}"
    QByteArray data;  // the picture's bytes
    QSizeF shownSize; // in pixels, as the reader showed it

    QVariant toVariant() const;
    static RtfKeptPicture fromVariant(const QVariant& value);

    // The group to write for the picture shown at `size` (pixels), still without its data and
    // closing "}": as it came, or for a picture the user resized, with goal sizes that give the
    // new size and no scaling.
    QString groupForSize(QSizeF size) const;
};

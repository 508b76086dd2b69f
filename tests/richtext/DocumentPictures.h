#pragma once

#include "richtext/RtfKeptGroup.h"
#include "richtext/RtfKeptPicture.h"

#include <QList>
#include <QTextBlock>
#include <QTextDocument>

// A picture of a document as the reader gives it: its image format, and the group and bytes
// it keeps.
struct Picture {
    QTextImageFormat format;
    RtfKeptPicture kept;
};

inline QList<Picture> picturesOf(const QTextDocument& document) {
    QList<Picture> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                pictures.append(
                    {format.toImageFormat(),
                     RtfKeptPicture::fromVariant(format.property(RtfKept::pictureProperty))});
        }
    }
    return pictures;
}

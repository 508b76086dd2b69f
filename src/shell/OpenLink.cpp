#include "OpenLink.h"

LinkKind classifyLink(const QString& text) {
    for (const char* web : {"www", "WWW", "http", "HTTP"}) {
        if (text.contains(QLatin1String(web)))
            return LinkKind::Web;
    }
    return text.contains(QLatin1Char('@')) ? LinkKind::Mail : LinkKind::File;
}

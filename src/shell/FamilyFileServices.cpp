/*
 * Supplies a Legacy Family Tree reader that reads nothing and returns only a not-available
 * message.
 */
#include "FamilyFileServices.h"

FamilyFileReader legacyFileReader() {
    return [](const QString&, const QStringList&, Database&) {
        return QStringLiteral("Reading Legacy Family Tree files is not available in this build.");
    };
}

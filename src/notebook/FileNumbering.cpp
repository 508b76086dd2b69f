/*
 * Builds a Notebook's file-reference numbering from loose Notebook settings, from its pelcfg row
 * or from the application state, and works out what saving a Note uses up. fromNotebook folds the
 * delimiter into the prefix and suffix once, so issueFileNumber only has to join prefix, number
 * and suffix.
 */
#include "FileNumbering.h"

#include "store/AppState.h"
#include "store/Sqlite.h"

FileNumbering FileNumbering::fromNotebook(const QString& prefix, const QString& suffix,
                                          const QString& delimiter, qint64 start, qint64 counter,
                                          bool autoAssign) {
    // An empty part drops its delimiter too; for example Prefix "AB", Delimiter "-" and Suffix ""
    // give prefix "AB-" and an empty suffix.
    return {prefix.isEmpty() ? QString() : prefix + delimiter,
            suffix.isEmpty() ? QString() : delimiter + suffix, start, counter, autoAssign};
}

FileNumbering FileNumbering::stored(Database& db, qint64 nbid) {
    Statement row = db.prepare(QStringLiteral("SELECT PREFIX, SUFFIX, DELIMITER, STARTNO, "
                                              "COUNTER, AUTOASSIGN FROM pelcfg WHERE NBID = ?"),
                               {nbid});
    row.next();
    // AUTOASSIGN is read as an integer, and only the value 1 turns automatic assignment on.
    return fromNotebook(row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                        row.int64(3), row.int64(4), row.int64(5) == 1);
}

FileNumbering FileNumbering::of(const AppState& state) {
    // No delimiter is added here; the state's prefix and suffix are copied as they stand.
    return {state.FileNoPrefix, state.FileNoSuffix, state.FileNoStart, state.FileNoCounter,
            state.FileNoAutoAssign};
}

IssuedFileNumber issueFileNumber(const FileNumbering& numbering, const QString& currentReference) {
    IssuedFileNumber issued;
    // The counter advances on every save, even when the Note keeps its reference; for example
    // counter 41 issues number 42.
    issued.number = numbering.counter + 1;
    if (currentReference.isEmpty()) {
        // With start 1000, prefix "AB-" and no suffix, number 42 gives "AB-1042"; without
        // automatic assignment it gives "42".
        issued.fileReference = numbering.autoAssign
                                   ? numbering.prefix +
                                         QString::number(numbering.start + issued.number) +
                                         numbering.suffix
                                   : QString::number(issued.number);
    }
    return issued;
}

#include "FileNumbering.h"

#include "store/AppState.h"

FileNumbering FileNumbering::fromNotebook(const QString& prefix, const QString& suffix,
                                          const QString& delimiter, qint64 start, qint64 counter,
                                          bool autoAssign) {
    return {prefix.isEmpty() ? QString() : prefix + delimiter,
            suffix.isEmpty() ? QString() : delimiter + suffix, start, counter, autoAssign};
}

FileNumbering FileNumbering::of(const AppState& state) {
    return {state.FileNoPrefix, state.FileNoSuffix, state.FileNoStart, state.FileNoCounter,
            state.FileNoAutoAssign};
}

IssuedFileNumber issueFileNumber(const FileNumbering& numbering, const QString& currentReference) {
    IssuedFileNumber issued;
    issued.number = numbering.counter + 1;
    if (currentReference.isEmpty()) {
        issued.fileReference = numbering.autoAssign
                                   ? numbering.prefix +
                                         QString::number(numbering.start + issued.number) +
                                         numbering.suffix
                                   : QString::number(issued.number);
    }
    return issued;
}

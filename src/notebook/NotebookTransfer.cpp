/*
 * Routes the Notebook window's import and export commands. A Notebook's Notes go through the
 * record-shaped transfer with that Notebook's shape, the Address Book through its own shape, and
 * any other kind through the plain table transfer. A Notebook import also numbers each incoming
 * Note from the Notebook's stored counter.
 */
#include "NotebookTransfer.h"

#include "FileNumbering.h"

#include "store/datamod.h"

TransferResult exportNotebook(Tdm& dm, qint64 notebookId, const ExportRequest& request) {
    return exportRecords(dm, TableKind::Notebook, notebookShape(notebookId), request);
}

TransferResult importNotebook(Tdm& dm, qint64 notebookId, const ImportRequest& request) {
    FileNumbering numbering = FileNumbering::stored(dm.dBase, notebookId);
    const auto numberNote = [&](QVariantMap& note) {
        const QString fileNo = QStringLiteral("FILENO");
        const IssuedFileNumber issued = issueFileNumber(numbering, note.value(fileNo).toString());
        // Each Note moves the in-memory counter on, so the next Note is issued the following
        // number. The stored COUNTER is written after every Note rather than once at the end.
        numbering.counter = issued.number;
        if (!issued.fileReference.isEmpty())
            note.insert(fileNo, issued.fileReference);
        dm.dBase.run(QStringLiteral("UPDATE pelcfg SET COUNTER = ? WHERE NBID = ?"),
                     {issued.number, notebookId});
    };
    return importRecords(dm, TableKind::Notebook, notebookShape(notebookId), request, numberNote);
}

TransferResult transferKind(Tdm& dm, TableKind kind, qint64 notebookId, TransferDirection direction,
                            const ImportRequest& request) {
    const bool importing = direction == TransferDirection::Import;
    const ExportRequest exporting{request.path, request.format, request.progress};
    // A Notebook kind with notebookId 0 falls through to the table transfer at the end.
    if (kind == TableKind::Notebook && notebookId != 0)
        return importing ? importNotebook(dm, notebookId, request)
                         : exportNotebook(dm, notebookId, exporting);
    if (kind == TableKind::AddressBook)
        return importing ? importRecords(dm, kind, addressBookShape(), request)
                         : exportRecords(dm, kind, addressBookShape(), exporting);
    return importing ? importTable(dm, kind, request) : exportTable(dm, kind, exporting);
}

#pragma once

#include "transfer/TableTransfer.h"

class Tdm;

// A Notebook to and from delimited text: a row per Note with its included persons, documents
// and research items in the column groups of the transfer table (see RecordTransfer.h).
TransferResult exportNotebook(Tdm& dm, qint64 notebookId, const ExportRequest& request);
// The imported Notes are numbered as Save numbers them: each uses up the Notebook's next number,
// and one without a file reference gets the reference of that number.
TransferResult importNotebook(Tdm& dm, qint64 notebookId, const ImportRequest& request);

// Any kind the whole way from the import and export commands: a Notebook (notebookId not 0) and
// the Address Book to and from their own tables, the other kinds (and a Notebook without one)
// to and from their dataset's table.
TransferResult transferKind(Tdm& dm, TableKind kind, qint64 notebookId, TransferDirection direction,
                            const ImportRequest& request);

#pragma once

#include "TableTransfer.h"

#include <QByteArray>
#include <QString>

#include <variant>

// An import or export as the user set it up, kept in a JSON file to run again: the kind, the
// file and its format, and which file column fills each table column.
struct TransferSettings {
    TableKind kind = TableKind::Sources;
    QString path;
    DelimitedFormat format;
    ColumnMapping mapping; // for each offered column of the kind; empty: by name or in order
};

// The name an import settings file is offered under first.
inline constexpr char defaultImportSettingsName[] = "SMImport.SMI";

// The settings a file holds, or what is wrong with it.
std::variant<TransferSettings, QString> readTransferSettings(const QString& path);
// Writes the file whole or not at all; the problem, or nothing.
QString writeTransferSettings(const QString& path, const TransferSettings& settings);

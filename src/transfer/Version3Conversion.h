#pragma once

#include <QString>

#include <functional>
#include <map>

class Database;

// Conversion of the data of version 3: a folder with a "data" folder (the configuration,
// Categories and Address Book tables) and one folder per Notebook (its Notes and their
// correspondence, documents, persons and research). Version 3 kept each table in a ".dat" file
// of a table engine this program does not read; each table is read instead from a delimited
// text export of the same name beside it ("pelcfg.csv" beside "pelcfg.dat"), with a first row
// of column names and the import's formats. A table with neither file is taken as empty.
//
// What is there already is skipped (Notebooks by name, Notes by their Details, Categories by
// name, Address Book entries by abbreviated name), so running it again adds nothing. The whole
// conversion is one transaction: a problem converts nothing.

// Reports a progress position (0 to 100) and, when not empty, the status text of the step.
using ConversionProgress = std::function<void(int position, const QString& status)>;

struct ConversionResult {
    bool noConfiguration = false;    // the folder has no data/pelcfg.dat: nothing was done
    QString problem;                 // names the table and row; nothing was converted then
    std::map<QString, qint64> added; // rows added, by table
};

ConversionResult ConvertVersion3Files(Database& db, const QString& folder,
                                      const ConversionProgress& progress = {});

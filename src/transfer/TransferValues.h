#pragma once

#include "store/TableLayout.h"

#include <QString>
#include <QVariant>

// Values in delimited text as the table import and export write and read them, whatever the
// system's regional settings: dates as day/month/year with "/" and four-digit years, written
// without leading zeros ("5/3/1890"); check boxes as "True" and "False"; numbers with "." for
// decimals, read with or without "," between thousands and written without.

// The text of a stored value of a column of this type; empty for NULL. Text that a
// spreadsheet would take for a formula is escaped (formulaSafe()).
QString transferText(const QVariant& stored, ColumnType type);

struct TransferValue {
    QVariant value;  // what to store: NULL for an empty cell
    QString problem; // why the text is no value of the column; empty when it is one
};

// The value to store for a cell's text in the column, or the problem with it.
TransferValue storedValue(const QString& text, const ColumnLayout& column);

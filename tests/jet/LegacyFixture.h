#pragma once

#include "JetWriter.h"

#include <QStringList>
#include <QVariantMap>

// Legacy Family Tree files for tests and benchmarks: the tables the program reads, with the
// fields it uses, written by the Jet writer.
namespace legacy {

// tblIR, tblMR, tblCR, tblER, tblET, tblLR and tblTD, in that order.
QStringList tableNames();

// The named table with its fields and no rows.
jet::Table emptyTable(const QString& name);

// Adds a row naming its values by field; fields not named are NULL (no for yes/no fields).
void addRow(jet::Table& table, const QVariantMap& values);

// A small family that shows the cases the program handles: a couple with a son, a person
// with RIN 0, one with no names, a person with no marriage and no parents, memos inline, on one
// long-value row and on a chain of them, names in Latin-1 and beyond, an apostrophe in a
// surname, a marriage and an event, to-do items.
jet::Database smallFamily();

// `persons` generated persons, about one marriage for every two of them with children, two
// events each, locations and to-do items, as a large family file is.
jet::Database generatedFamily(int persons);

} // namespace legacy

#pragma once

#include "store/Dataset.h"

#include <initializer_list>
#include <vector>

// The datasets of the family-file data modules, over the copy of a family file in memory.
namespace familydata {

// Fields of the names given, as stored.
std::vector<FieldDef> columns(std::initializer_list<const char*> names);
// A dataset over `sql`.
Dataset* query(Database& db, const char* name, const char* sql, QObject* owner);
// A dataset over the table `tableName`.
Dataset* table(Database& db, const char* name, const char* tableName, QObject* owner);

} // namespace familydata

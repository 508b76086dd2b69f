/*
 * Thin factories for the family-file data modules: field lists built from Latin-1 names, and
 * datasets under a Qt owner that read either a query or a whole table.
 */
#include "FamilyDatasets.h"

namespace familydata {

std::vector<FieldDef> columns(std::initializer_list<const char*> names) {
    std::vector<FieldDef> fields;
    // Each name becomes a field with only its name set, kept in the order given.
    for (const char* name : names)
        fields.push_back({QString::fromLatin1(name)});
    return fields;
}

Dataset* query(Database& db, const char* name, const char* sql, QObject* owner) {
    auto* dataset = new Dataset(db, QString::fromLatin1(name), owner);
    dataset->setSql(QString::fromLatin1(sql));
    return dataset;
}

Dataset* table(Database& db, const char* name, const char* tableName, QObject* owner) {
    auto* dataset = new Dataset(db, QString::fromLatin1(name), owner);
    dataset->setTable(QString::fromLatin1(tableName));
    return dataset;
}

} // namespace familydata

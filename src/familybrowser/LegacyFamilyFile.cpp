#include "LegacyFamilyFile.h"

#include "DisplayRules.h"

namespace {

const QString inMemory = QStringLiteral(":memory:");

} // namespace

LegacyFamilyFile::LegacyFamilyFile() {
    openEmpty();
}

const QStringList& LegacyFamilyFile::tables() {
    static const QStringList names{QStringLiteral("tblIR"), QStringLiteral("tblMR"),
                                   QStringLiteral("tblCR"), QStringLiteral("tblER"),
                                   QStringLiteral("tblET"), QStringLiteral("tblLR"),
                                   QStringLiteral("tblTD")};
    return names;
}

void LegacyFamilyFile::openEmpty() {
    db_.open(inMemory);
    addDisplayRuleFunction(db_, "legacy_date", FormatLegacyDate);
    addDisplayRuleFunction(db_, "legacy_gender", FormatLegacyGender);
    addDisplayRuleFunction(db_, "legacy_living", FormatLegacyLiving);
    read_ = false;
    detailsIndexed_ = false;
}

void LegacyFamilyFile::clear() {
    openEmpty();
}

std::optional<QString> LegacyFamilyFile::read(const FamilyFileReader& reader, const QString& path) {
    openEmpty();
    const QString problem = reader(path, tables(), db_);
    if (!problem.isEmpty()) {
        openEmpty(); // whatever the reader left behind
        return problem;
    }
    read_ = true;
    // The list opens ordered by surname and given name; the other two orders of its headers.
    createIndexes({"CREATE INDEX ir_name ON tblIR (Surname, GivenName)",
                   "CREATE INDEX ir_given ON tblIR (GivenName, Surname)",
                   "CREATE INDEX ir_rin ON tblIR (IDIR)"});
    return std::nullopt;
}

void LegacyFamilyFile::indexPersonDetails() {
    if (!read_ || detailsIndexed_)
        return;
    detailsIndexed_ = true;
    createIndexes({"CREATE INDEX ir_id ON tblIR (ID)", "CREATE INDEX mr_id ON tblMR (IDMR)",
                   "CREATE INDEX mr_husband ON tblMR (IDIRHusb)",
                   "CREATE INDEX mr_wife ON tblMR (IDIRWife)",
                   "CREATE INDEX cr_family ON tblCR (IDMR)",
                   "CREATE INDEX er_person ON tblER (IDIR)", "CREATE INDEX et_id ON tblET (IDET)",
                   "CREATE INDEX lr_id ON tblLR (IDLR)", "CREATE INDEX td_person ON tblTD (IDIR)"});
}

// An index over a table or column the file lacks is left out: the query that needs them says
// what is missing when it runs.
void LegacyFamilyFile::createIndexes(std::initializer_list<const char*> statements) {
    for (const char* statement : statements) {
        try {
            db_.exec(QString::fromLatin1(statement));
        } catch (const SqlError&) {
        }
    }
}

QStringList familyFilePersonHeadings() {
    return {QStringLiteral("RIN"),    QStringLiteral("Surname"), QStringLiteral("Given names"),
            QStringLiteral("Gender"), QStringLiteral("Born"),    QStringLiteral("Died"),
            QStringLiteral("Buried"), QStringLiteral("Living")};
}

FamilyFilePersons legacyFamilyFilePersons(const FamilyFileReader& reader, const QString& path) {
    LegacyFamilyFile file;
    if (std::optional<QString> problem = file.read(reader, path))
        return {problem, {}};
    const DisplayRule rules[] = {
        nullptr,          nullptr,          nullptr,          FormatLegacyGender,
        FormatLegacyDate, FormatLegacyDate, FormatLegacyDate, FormatLegacyLiving};
    FamilyFilePersons persons;
    try {
        Statement list = file.database().prepare(QStringLiteral(
            "SELECT IDIR, Surname, GivenName, Gender, BirthD, DeathD, BuriedD, Living FROM tblIR "
            "WHERE IDIR <> 0 ORDER BY Surname, GivenName, rowid"));
        while (list.next()) {
            QStringList row;
            for (int column = 0; column < list.columnCount(); ++column) {
                const QString stored = list.value(column).toString();
                row << (rules[column] ? rules[column](stored) : stored);
            }
            persons.rows.push_back(row);
        }
    } catch (const SqlError& error) {
        return {
            QStringLiteral("The family file's person list cannot be read: %1").arg(error.message()),
            {}};
    }
    return persons;
}

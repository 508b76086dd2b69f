/*
 * Saves an import or export setup as one JSON object and reads it back. The kind and the encoding
 * are written by name, the delimiter as a one-character string, and the column mapping as an
 * object from the kind's column names to file column indexes. Reading refuses a file that does not
 * parse or lacks a known kind, a known encoding or a one-character delimiter. Writing goes through
 * QSaveFile, so a failed write leaves any earlier file at that path as it was.
 */
#include "TransferSpecification.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// One table serves both directions, so a name that nameOf writes is the name that encodingNamed
// reads back.
struct EncodingName {
    TextEncoding encoding;
    const char* name;
};

constexpr EncodingName encodingNames[] = {
    {TextEncoding::Detect, "detect"},
    {TextEncoding::Utf8, "utf-8"},
    {TextEncoding::Windows1252, "windows-1252"},
};

QString nameOf(TextEncoding encoding) {
    for (const EncodingName& entry : encodingNames) {
        if (entry.encoding == encoding)
            return QString::fromLatin1(entry.name);
    }
    // An encoding that is not in the table gets an empty name, which encodingNamed does not
    // accept, so a file saved with it is refused when it is read.
    return {};
}

std::optional<TextEncoding> encodingNamed(const QString& name) {
    for (const EncodingName& entry : encodingNames) {
        if (name == QLatin1String(entry.name))
            return entry.encoding;
    }
    // Names match exactly, case included, so "UTF-8" is not taken for "utf-8".
    return std::nullopt;
}

// The file column of each of the kind's columns, by column name; columns the file does not
// fill are left out.
QJsonObject mappingJson(const TransferSpecification& specification) {
    QJsonObject mapping;
    const std::optional<KindTable> table = kindTable(specification.kind);
    if (!table)
        return mapping;
    // Mapping entry i belongs to the kind's column i, and the loop stops at the end of the shorter
    // list. Example: the mapping {2, -1, 0} writes the first column's name with 2 and the third
    // column's name with 0, and leaves out the second.
    for (std::size_t i = 0; i < specification.mapping.size() && i < table->columns.size(); ++i) {
        if (specification.mapping[i] >= 0)
            mapping.insert(table->columns[i]->name, specification.mapping[i]);
    }
    return mapping;
}

ColumnMapping mappingFrom(const QJsonObject& json, TableKind kind) {
    ColumnMapping mapping;
    const std::optional<KindTable> table = kindTable(kind);
    // A missing "columns" object, or an empty one, gives an empty mapping. Otherwise the mapping
    // has one entry for each column of the kind, and the entry is -1 where the name is absent or
    // its value is not a whole number.
    if (!table || json.isEmpty())
        return mapping;
    for (const ColumnLayout* column : table->columns)
        mapping.push_back(json.value(column->name).toInt(-1));
    return mapping;
}

QByteArray specificationJson(const TransferSpecification& specification) {
    const QJsonObject json{
        {QStringLiteral("kind"), tableKindName(specification.kind)},
        {QStringLiteral("file"), specification.path},
        {QStringLiteral("delimiter"), QString(specification.format.delimiter)},
        {QStringLiteral("encoding"), nameOf(specification.format.encoding)},
        {QStringLiteral("titleRow"), specification.format.titleRow},
        {QStringLiteral("byteOrderMark"), specification.format.byteOrderMark},
        {QStringLiteral("columns"), mappingJson(specification)},
    };
    return QJsonDocument(json).toJson();
}

} // namespace

std::variant<TransferSpecification, QString> readSpecification(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 cannot be read: %2.").arg(path, file.errorString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    const QJsonObject json = document.object();
    const std::optional<TableKind> kind =
        tableKindNamed(json.value(QStringLiteral("kind")).toString());
    const std::optional<TextEncoding> encoding =
        encodingNamed(json.value(QStringLiteral("encoding")).toString());
    const QString delimiter = json.value(QStringLiteral("delimiter")).toString();
    // The parse error is checked together with the fields, so a broken file gets the same message
    // as a file that lacks a field.
    if (error.error != QJsonParseError::NoError || !kind || !encoding || delimiter.size() != 1)
        return QStringLiteral("%1 is not a saved import or export: save the settings again.")
            .arg(path);
    TransferSpecification specification;
    specification.kind = *kind;
    specification.path = json.value(QStringLiteral("file")).toString();
    // The check above ensures the delimiter has exactly one character, so front() has one to take.
    specification.format.delimiter = delimiter.front();
    specification.format.encoding = *encoding;
    specification.format.titleRow = json.value(QStringLiteral("titleRow")).toBool();
    specification.format.byteOrderMark = json.value(QStringLiteral("byteOrderMark")).toBool();
    specification.mapping =
        mappingFrom(json.value(QStringLiteral("columns")).toObject(), specification.kind);
    return specification;
}

QString writeSpecification(const QString& path, const TransferSpecification& specification) {
    QSaveFile file(path);
    // commit() replaces the file at path only after the whole text was written to a temporary
    // file. A failure to open or to commit falls through to the message, which carries QSaveFile's
    // errorString.
    if (file.open(QIODevice::WriteOnly)) {
        file.write(specificationJson(specification));
        if (file.commit())
            return {};
    }
    return QStringLiteral("%1 cannot be written: %2. Choose a folder you may write to.")
        .arg(path, file.errorString());
}

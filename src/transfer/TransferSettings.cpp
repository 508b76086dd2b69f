/*
 * Saves and loads an import or export's settings as a JSON object holding the kind name, the file
 * path, the delimiter, the encoding name, the title-row and byte-order-mark flags and the column
 * mapping. The mapping is stored by column name and rebuilt against kindTable's current columns on
 * reading, so it follows names rather than positions. Reading gives one message for unparsable
 * JSON, an unknown kind or encoding, or a delimiter not exactly one character long. Writing goes
 * through QSaveFile, which replaces the file only on commit.
 */
#include "TransferSettings.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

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
    return {};
}

std::optional<TextEncoding> encodingNamed(const QString& name) {
    for (const EncodingName& entry : encodingNames) {
        // Names are compared exactly, unlike kind names, so "UTF-8" is not accepted.
        if (name == QLatin1String(entry.name))
            return entry.encoding;
    }
    return std::nullopt;
}

// The file column of each of the kind's columns, by column name; columns the file does not
// fill are left out.
QJsonObject mappingJson(const TransferSettings& settings) {
    QJsonObject mapping;
    const std::optional<KindTable> table = kindTable(settings.kind);
    if (!table)
        return mapping;
    // Stops at the shorter of mapping and columns; for columns A, B, C and mapping {0, -1, 3} this
    // writes {"A":0,"C":3}.
    for (std::size_t i = 0; i < settings.mapping.size() && i < table->columns.size(); ++i) {
        if (settings.mapping[i] >= 0)
            mapping.insert(table->columns[i]->name, settings.mapping[i]);
    }
    return mapping;
}

ColumnMapping mappingFrom(const QJsonObject& json, TableKind kind) {
    ColumnMapping mapping;
    const std::optional<KindTable> table = kindTable(kind);
    // An empty object gives an empty mapping, which an import then settles by title row or order.
    // Otherwise every offered column gets an entry, -1 where its name is absent.
    if (!table || json.isEmpty())
        return mapping;
    for (const ColumnLayout* column : table->columns)
        mapping.push_back(json.value(column->name).toInt(-1));
    return mapping;
}

QByteArray settingsJson(const TransferSettings& settings) {
    // The delimiter is written as a one-character string, the length readTransferSettings
    // requires.
    const QJsonObject json{
        {QStringLiteral("kind"), tableKindName(settings.kind)},
        {QStringLiteral("file"), settings.path},
        {QStringLiteral("delimiter"), QString(settings.format.delimiter)},
        {QStringLiteral("encoding"), nameOf(settings.format.encoding)},
        {QStringLiteral("titleRow"), settings.format.titleRow},
        {QStringLiteral("byteOrderMark"), settings.format.byteOrderMark},
        {QStringLiteral("columns"), mappingJson(settings)},
    };
    return QJsonDocument(json).toJson();
}

} // namespace

std::variant<TransferSettings, QString> readTransferSettings(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1 cannot be read: %2.").arg(path, file.errorString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // A document that failed to parse gives an empty object, so the lookups below fail too and
    // every fault shares one message.
    const QJsonObject json = document.object();
    const std::optional<TableKind> kind =
        tableKindNamed(json.value(QStringLiteral("kind")).toString());
    const std::optional<TextEncoding> encoding =
        encodingNamed(json.value(QStringLiteral("encoding")).toString());
    const QString delimiter = json.value(QStringLiteral("delimiter")).toString();
    if (error.error != QJsonParseError::NoError || !kind || !encoding || delimiter.size() != 1)
        return QStringLiteral("%1 is not a saved import or export: save the settings again.")
            .arg(path);
    TransferSettings settings;
    settings.kind = *kind;
    settings.path = json.value(QStringLiteral("file")).toString();
    settings.format.delimiter = delimiter.front();
    settings.format.encoding = *encoding;
    // A missing flag reads as false.
    settings.format.titleRow = json.value(QStringLiteral("titleRow")).toBool();
    settings.format.byteOrderMark = json.value(QStringLiteral("byteOrderMark")).toBool();
    settings.mapping = mappingFrom(json.value(QStringLiteral("columns")).toObject(), settings.kind);
    return settings;
}

QString writeTransferSettings(const QString& path, const TransferSettings& settings) {
    QSaveFile file(path);
    // If open fails, commit is never tried; either failure returns the save file's error text.
    if (file.open(QIODevice::WriteOnly)) {
        file.write(settingsJson(settings));
        if (file.commit())
            return {};
    }
    return QStringLiteral("%1 cannot be written: %2. Choose a folder you may write to.")
        .arg(path, file.errorString());
}

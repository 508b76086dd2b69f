/*
 * Turns stored column values into the text that exports write, and turns imported cell text back
 * into values to store, choosing the format by column type. transferText handles export.
 * storedValue handles import: it trims the cell and sends it to a parser for dates, numbers or
 * check boxes, or checks text against the column width. Each parser returns either a value with no
 * problem or no value with a message that quotes the cell. The fixed trueText and falseText
 * strings are shared by both directions, so exported check boxes read back unchanged.
 */
#include "TransferValues.h"

#include "DelimitedText.h"

#include <QDate>
#include <QRegularExpression>

namespace {

const QString trueText = QStringLiteral("True");
const QString falseText = QStringLiteral("False");

// A stored "1890-03-05" becomes "5/3/1890". The year is padded to four digits, so 890 gives
// "0890". Stored text that is not an ISO date is written as it is.
QString dateText(const QVariant& stored) {
    const QDate date = QDate::fromString(stored.toString(), Qt::ISODate);
    return date.isValid() ? QStringLiteral("%1/%2/%3")
                                .arg(date.day())
                                .arg(date.month())
                                .arg(date.year(), 4, 10, QLatin1Char('0'))
                          : stored.toString();
}

TransferValue dateValue(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return {{},
                QStringLiteral("\"%1\" is not a date as day/month/year (such as 25/12/1890)")
                    .arg(text)};
    // The pattern can pass a day or month that is out of range. "31/2/1890" matches, but QDate
    // rejects it, and the cell gets the calendar message.
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(),
                     match.captured(1).toInt());
    if (!date.isValid())
        return {{}, QStringLiteral("%1 is not a date of the calendar (day/month/year)").arg(text)};
    // A valid date is stored as ISO text: "25/12/1890" becomes "1890-12-25".
    return {date.toString(Qt::ISODate), {}};
}

// Digits with or without "," between every three of the whole part.
QString withoutThousands(const QString& text, bool decimals) {
    // "1,234" passes and "1234" passes, but "12,34" does not. With decimals the whole part is
    // optional, so ".5" and "1,234.5e3" pass too.
    static const QRegularExpression whole(QStringLiteral("^[+-]?(\\d{1,3}(,\\d{3})+|\\d+)$"));
    static const QRegularExpression withDecimals(
        QStringLiteral("^[+-]?(\\d{1,3}(,\\d{3})+|\\d+)?(\\.\\d+)?([eE][+-]?\\d+)?$"));
    if (!(decimals ? withDecimals : whole).match(text).hasMatch())
        return {};
    // When the pattern fails, the result is empty text, which numberValue's conversion then
    // rejects.
    return QString(text).remove(QLatin1Char(','));
}

TransferValue numberValue(const QString& text, bool decimals) {
    const QString digits = withoutThousands(text, decimals);
    bool ok = false;
    const QVariant value =
        decimals ? QVariant(digits.toDouble(&ok)) : QVariant(digits.toLongLong(&ok));
    if (!ok)
        return {{},
                decimals ? QStringLiteral("\"%1\" is not a number (such as 1,234.5)").arg(text)
                         : QStringLiteral("\"%1\" is not a whole number").arg(text)};
    return {value, {}};
}

TransferValue booleanValue(const QString& text) {
    // Comparison ignores case, so "true" and "TRUE" both store 1.
    if (text.compare(trueText, Qt::CaseInsensitive) == 0)
        return {1, {}};
    if (text.compare(falseText, Qt::CaseInsensitive) == 0)
        return {0, {}};
    return {{}, QStringLiteral("\"%1\" is neither True nor False").arg(text)};
}

TransferValue textValue(const QString& text, const ColumnLayout& column) {
    // The formula escape that transferText adds on export is removed before the width is checked.
    const QString value = withoutFormulaEscape(text);
    // A width of zero or less puts no limit on the length.
    if (column.width > 0 && characterCount(value) > column.width)
        return {{},
                QStringLiteral("the text is %1 characters long; the column holds %2")
                    .arg(characterCount(value))
                    .arg(column.width)};
    return {value, {}};
}

} // namespace

QString transferText(const QVariant& stored, ColumnType type) {
    if (stored.isNull())
        return {};
    switch (type) {
    case ColumnType::Date:
        return dateText(stored);
    case ColumnType::Boolean:
        // Any non-zero stored number is written as True.
        return stored.toLongLong() != 0 ? trueText : falseText;
    case ColumnType::Float:
        // Up to 15 significant digits, so 0.1 is written as "0.1" and not with binary noise.
        return QString::number(stored.toDouble(), 'g', 15);
    case ColumnType::LargeInt:
    case ColumnType::Integer:
    case ColumnType::AutoInc:
        return QString::number(stored.toLongLong());
    case ColumnType::Graphic:
        return {}; // pictures have no text
    case ColumnType::VarChar:
    case ColumnType::Char:
    case ColumnType::Memo:
        break;
    }
    // Only the text types reach this line; every other case has returned.
    return formulaSafe(stored.toString());
}

TransferValue storedValue(const QString& text, const ColumnLayout& column) {
    // An empty check box is not ticked; other empty cells are no value.
    if (text.isEmpty())
        return {column.type == ColumnType::Boolean ? QVariant(0) : QVariant(), {}};
    switch (column.type) {
    case ColumnType::Date:
        return dateValue(text.trimmed());
    case ColumnType::Boolean:
        return booleanValue(text.trimmed());
    case ColumnType::Float:
        return numberValue(text.trimmed(), true);
    case ColumnType::LargeInt:
    case ColumnType::Integer:
    case ColumnType::AutoInc:
        return numberValue(text.trimmed(), false);
    case ColumnType::Graphic:
        return {{}, QStringLiteral("pictures cannot be imported from text")};
    case ColumnType::VarChar:
    case ColumnType::Char:
    case ColumnType::Memo:
        break;
    }
    // Text columns keep the cell as it is, spaces included.
    return textValue(text, column);
}

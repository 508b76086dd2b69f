/*
 * Answers registry reads from the settings INI file. The hive and key become a section name, the
 * value name becomes a key, and the stored text is decoded by its prefix. Errors are thrown as
 * RegistryError: code 2 when the file cannot be read or the section is missing, and 1012 when the
 * value is missing or cannot be decoded. WriteRegistryValue stores the text quoted and returns a
 * message instead of throwing.
 */
#include "RegistryValue.h"

#include "IniFile.h"

namespace {

constexpr int keyNotFound = 2;
constexpr int keyCannotBeRead = 1012;

QString hiveName(RegistryHive hive) {
    return hive == RegistryHive::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER")
                                             : QStringLiteral("HKEY_LOCAL_MACHINE");
}

[[noreturn]] void cannotRead() {
    throw RegistryError(keyCannotBeRead,
                        QStringLiteral("The configuration registry key could not be read."));
}

// Reads up to eight hex digits, so "000000ff" gives 255. A non-hex character, overflow or a ninth
// digit throws. The result is held as qint64, so values above the int range stay positive.
QVariant number(const QString& digits) {
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok || digits.size() > 8)
        cannotRead();
    return QVariant(qint64(value));
}

// Each comma-separated hex item becomes one character with that code, so "41,42" gives two
// characters with codes 0x41 and 0x42. Empty items, such as after a trailing comma, are skipped,
// and an item above 0xff throws.
QVariant rawBytes(const QString& list) {
    QString text;
    for (const QString& byte : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint value = byte.trimmed().toUInt(&ok, 16);
        if (!ok || value > 0xff)
            cannotRead();
        text += QChar(char16_t(value));
    }
    return text;
}

// "hex(" is checked only after "hex:", so plain bytes are read while typed hex values are refused.
// Quotes are removed only when the text both starts and ends with one.
QVariant typedValue(const QString& stored) {
    if (stored.startsWith(QLatin1String("dword:")))
        return number(stored.mid(6));
    if (stored.startsWith(QLatin1String("hex:")))
        return rawBytes(stored.mid(4));
    if (stored.startsWith(QLatin1String("hex(")))
        cannotRead(); // a type of value the program does not read
    if (stored.size() >= 2 && stored.startsWith(QLatin1Char('"')) &&
        stored.endsWith(QLatin1Char('"')))
        return stored.mid(1, stored.size() - 2);
    return stored;
}

// One leading backslash is dropped, so "\Software\X" and "Software\X" name the same section.
QString sectionOf(RegistryHive hive, const QString& key) {
    QString path = key;
    if (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    return hiveName(hive) + QLatin1Char('\\') + path;
}

} // namespace

RegistryError::RegistryError(int code, const QString& message)
    : std::runtime_error(message.toStdString())
    , code_(code)
    , message_(message) {}

QVariant ReadRegistryValue(const QString& settingsFile, RegistryHive hive, const QString& key,
                           const QString& valueName) {
    IniFile ini;
    const QString section = sectionOf(hive, key);
    // A missing file loads as empty and has no section. Together with an unreadable file, this
    // gives code 2 for both.
    if (!ini.load(settingsFile) || !ini.hasSection(section))
        throw RegistryError(keyNotFound,
                            QStringLiteral("The system cannot find the file specified."));
    if (!ini.hasKey(section, valueName))
        cannotRead();
    return typedValue(ini.value(section, valueName));
}

std::optional<QString> WriteRegistryValue(const QString& settingsFile, RegistryHive hive,
                                          const QString& key, const QString& valueName,
                                          const QString& text) {
    IniFile ini;
    // A missing file loads as empty, so the first write creates it.
    if (ini.load(settingsFile)) {
        // Quoted, so that a text that looks like a number or bytes stays text.
        ini.setValue(sectionOf(hive, key), valueName, QLatin1Char('"') + text + QLatin1Char('"'));
        if (ini.save(settingsFile))
            return std::nullopt;
    }
    return QStringLiteral("The settings file %1 cannot be written: %2")
        .arg(settingsFile, ini.errorString());
}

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

QVariant number(const QString& digits) {
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok || digits.size() > 8)
        cannotRead();
    return QVariant(qint64(value));
}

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

} // namespace

RegistryError::RegistryError(int code, const QString& message)
    : std::runtime_error(message.toStdString())
    , code_(code)
    , message_(message) {}

QVariant ReadRegistryValue(const QString& settingsFile, RegistryHive hive, const QString& key,
                           const QString& valueName) {
    IniFile ini;
    QString path = key;
    if (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    const QString section = hiveName(hive) + QLatin1Char('\\') + path;
    if (!ini.load(settingsFile) || !ini.hasSection(section))
        throw RegistryError(keyNotFound,
                            QStringLiteral("The system cannot find the file specified."));
    if (!ini.hasKey(section, valueName))
        cannotRead();
    return typedValue(ini.value(section, valueName));
}

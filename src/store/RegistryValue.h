#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>

// The registry values the program reads, which Windows programs keep in the registry, are kept
// here in the settings file, pelmar.ini: a section named after the hive and key as the
// registry's own export names them, a line for each value, for example
//
//   [HKEY_CURRENT_USER\Software\Computability\Relatively Yours\3.0\Desktop\Folders]
//   Shared=/home/ann/Relatively Yours/Shared
//
// A value is text as it stands (without the double quotes around it, if it has them);
// "dword:0000002a" is a whole number and "hex:4d,5a" raw bytes, written as that export writes
// them.
enum class RegistryHive { CurrentUser, LocalMachine };

// A value that cannot be read, with the system's code and message.
class RegistryError : public std::runtime_error {
public:
    RegistryError(int code, const QString& message);
    int code() const { return code_; }
    QString message() const { return message_; }

private:
    int code_;
    QString message_;
};

// The value `valueName` of `key` ("\Software\..."): text as text, a whole number as a number,
// raw bytes as text made of those bytes (one character for each). Throws RegistryError with
// the system's message when the key cannot be opened (code 2, also when the settings file
// cannot be read), and with code 1012 when the value is missing or of another type.
QVariant ReadRegistryValue(const QString& settingsFile, RegistryHive hive, const QString& key,
                           const QString& valueName);

// Stores `text` as the value `valueName` of `key`, for a value the user sets where no Windows
// program wrote it; what went wrong, for the user, when the settings file cannot be written.
std::optional<QString> WriteRegistryValue(const QString& settingsFile, RegistryHive hive,
                                          const QString& key, const QString& valueName,
                                          const QString& text);

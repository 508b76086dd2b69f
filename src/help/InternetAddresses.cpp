/*
 * Builds the program's Internet addresses from built-in defaults, replacing each with the
 * [Internet] section's value wherever the settings file loads and gives one.
 */
#include "InternetAddresses.h"

#include "store/IniFile.h"

#include <utility>

InternetAddresses readInternetAddresses(const QString& settingsFile) {
    InternetAddresses addresses;
    IniFile file;
    if (!file.load(settingsFile))
        return addresses;
    const std::pair<const char*, QString*> keys[] = {{"UpdatePage", &addresses.updatePage},
                                                     {"HomePage", &addresses.homePage},
                                                     {"SupportMail", &addresses.supportMail}};
    for (const auto& [key, address] : keys) {
        const QString value = file.value(QStringLiteral("Internet"), QLatin1String(key)).trimmed();
        // A value of only spaces counts as absent and keeps the default.
        if (!value.isEmpty())
            *address = value;
    }
    return addresses;
}

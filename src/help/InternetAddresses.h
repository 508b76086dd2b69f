#pragma once

#include <QString>

// The program's addresses on the Internet. They are settings: the settings file's [Internet]
// section may give each one (UpdatePage, HomePage, SupportMail), for a mirror or a test server.
struct InternetAddresses {
    QString updatePage = QStringLiteral("https://pelmar.org/update.txt");
    QString homePage = QStringLiteral("https://pelmar.org/");
    QString supportMail = QStringLiteral("support@pelmar.org");
};

// The addresses, each from `settingsFile` where it gives one, else the program's own.
InternetAddresses readInternetAddresses(const QString& settingsFile);

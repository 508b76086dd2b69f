/*
 * Fills a support request mail with a fixed heading, the support mailbox as its recipient and the
 * product name and version as its subject, then hands it to the user's mail program. When that
 * fails, an error notice gives the result code and its text, plus the address and subject to use
 * by hand.
 */
#include "SupportRequest.h"

#include "InternetAddresses.h"
#include "MapiMail.h"
#include "store/AppState.h"
#include "ui/MessageBoxes.h"

void PelmarSupport(TMAPIMail& mail, const AppState& state, const InternetAddresses& addresses) {
    const QString rule(57, QLatin1Char('-'));
    mail.Body = QStringLiteral("Pelmar Support Request\r\n") + rule + QStringLiteral("\r\n") +
                rule + QStringLiteral("\r\nDetails:");
    mail.Recipients = {QStringLiteral("Pelmar Support <%1>").arg(addresses.supportMail)};
    mail.Subject = state.ProductName + QLatin1Char(' ') + state.FileVersion;
    if (mail.SendMapiMail())
        return;
    ShowNotice(NoticeKind::Error, QStringLiteral("Contact Support"),
               QStringLiteral("The support request could not be opened in your mail program "
                              "(MAPI Error %1: %2).\r\n\r\nPlease write to %3 from your mail "
                              "program, with the subject \"%4\".")
                   .arg(mail.lastResult())
                   .arg(MapiErrorText(mail.lastResult()), addresses.supportMail, mail.Subject));
}

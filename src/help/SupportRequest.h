#pragma once

class TMAPIMail;
struct AppState;
struct InternetAddresses;

// Contact Support: a support request mail to the support mailbox, opened in the user's mail
// program for them to complete and send. When no mail program takes it, the user is told
// where to write instead.
void PelmarSupport(TMAPIMail& mail, const AppState& state, const InternetAddresses& addresses);

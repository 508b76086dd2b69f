#pragma once

#include <QString>
#include <QUrl>

#include <vector>

// An address the Web Browser was asked to open, and whether it may: web pages (http and https)
// and the program's own pages (files in its HTML folder) open; anything else that could run
// or reveal something (javascript:, data:, other files of this computer) and text that is not
// an address are refused with the problem to show.
struct WebAddress {
    QUrl url;
    QString problem; // empty when the address may be opened
};

// The address typed or chosen in the address box; an address without a scheme is a web
// address ("www.nla.gov.au").
WebAddress typedAddress(const QString& text, const QString& htmlDir);

// Whether a page may navigate to `url` (a link inside it, a redirect, a pop-up).
bool mayOpen(const QUrl& url, const QString& htmlDir);

// The local start page: index.html in the program's HTML folder.
QString startPageAddress(const QString& htmlDir);

// A link of the "Web Sites" group: its caption, the name of its action and the site's address
// (none for the program's home, which is its local start page); a separator has no caption.
struct ResearchSite {
    const char* caption;
    const char* action;
    const char* address;
};

// The research sites in the order the group lists them, separators included.
const std::vector<ResearchSite>& researchSites();

/*
 * Decides which addresses the Web Browser opens: http or https with a host, or a file that
 * resolves inside the program's HTML folder. typedAddress checks typed text in a fixed order:
 * whitespace, then validity, then local file, then mayOpen. It returns either the URL or a message
 * naming the text and the reason. The remaining functions build the local start page address and
 * the fixed list of research sites.
 */
#include "WebAddress.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool isWebScheme(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// A file of the program's own HTML folder, after links and ".." are resolved.
bool isProgramPage(const QUrl& url, const QString& htmlDir) {
    // Without an HTML folder, no local file counts as a program page.
    if (!url.isLocalFile() || htmlDir.isEmpty())
        return false;
    const QString folder = QFileInfo(htmlDir).canonicalFilePath();
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    // canonicalFilePath resolves links and "..", and it is empty for a path that does not exist,
    // so a missing file never matches. The added slash stops a sibling such as /app/html2/x from
    // matching the folder /app/html.
    return !folder.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

WebAddress refused(const QString& text, const QString& why) {
    return {QUrl(), QStringLiteral("\"%1\" is not opened: %2\r\nType a web address, such as "
                                   "https://www.nla.gov.au/.")
                        .arg(text, why)};
}

} // namespace

bool mayOpen(const QUrl& url, const QString& htmlDir) {
    // A web URL also needs a host, so a bare "http:" is refused.
    return (isWebScheme(url) && !url.host().isEmpty()) || isProgramPage(url, htmlDir);
}

WebAddress typedAddress(const QString& text, const QString& htmlDir) {
    const QString typed = text.trimmed();
    // Text with whitespace inside is not one address, so it is refused before it is turned into a
    // URL.
    if (typed.contains(QRegularExpression(QStringLiteral("\\s"))))
        return refused(typed, QStringLiteral("it is not a web address."));
    // fromUserInput gives text without a scheme the http scheme and turns an absolute path into a
    // file URL, which the next check handles.
    const QUrl url = QUrl::fromUserInput(typed);
    if (!url.isValid())
        return refused(typed, QStringLiteral("it is not a web address."));
    // A local file outside the HTML folder gets its own reason rather than the general refusal
    // below.
    if (url.isLocalFile() && !isProgramPage(url, htmlDir))
        return refused(typed, QStringLiteral("the browser opens no files of this computer."));
    if (!mayOpen(url, htmlDir))
        return refused(typed, QStringLiteral("the browser opens web addresses only."));
    return {url, QString()};
}

QString startPageAddress(const QString& htmlDir) {
    return QUrl::fromLocalFile(QDir(htmlDir).filePath(QStringLiteral("index.html"))).toString();
}

const std::vector<ResearchSite>& researchSites() {
    // The list is built once, on the first call, and returned by reference. An entry with no
    // caption is a separator, and the home entry has no address.
    static const std::vector<ResearchSite> sites{
        {"Pelmar Home", "PelmarHome", nullptr},
        {},
        {"Legacy Family Tree", "sLegacy", "https://legacyfamilytree.com/"},
        {"Relatively Yours", "sRelativelyYours", "https://www.relativelyyours.com.au/"},
        {},
        {"National Library of Australia", "sNatLibrary", "https://www.nla.gov.au/"},
        {"National Archives of Australia", "sNatArchives", "https://recordsearch.naa.gov.au/"},
        {},
        {"NSW Births, Deaths & Marriages", "sNSWBDM",
         "https://www.nsw.gov.au/family-and-relationships/family-history-search"},
        {"State Archives of NSW", "sNSWStateArchives", "https://mhnsw.au/"},
        {"NSW State Library ", "sNSWStateLib",
         "https://www.sl.nsw.gov.au/research-and-collections/family-history"},
        {},
        {"Family Search", "sFamSearch", "https://www.familysearch.org/"},
        {"IGI", "sIGI", "https://www.familysearch.org/search/collection/igi"},
        {},
        {"Aust War Memorial", "sAWM", "https://www.awm.gov.au/advanced-search"},
        {"WW2 Nominal Roll", "sNomRollWW2", "https://nominal-rolls.dva.gov.au/ww2"},
        {"Commonwealth War Graves Commission", "sWarGraves", "https://www.cwgc.org/"},
        {},
        {"Cyndi's List", "sCyndies", "https://www.cyndislist.com/"},
        {"Genuki", "sGenuki", "https://www.genuki.org.uk/"},
        {"Convicts Australia", "sConvicts", "https://www.convictrecords.com.au/"},
    };
    return sites;
}

/*
 * Builds the About dialog from the program state and internet addresses. A tab widget holds the
 * version and picture, the contact details as rich text with live links, and the licence read from
 * the application's resources. The legal notice and a Close button sit below the tabs. The widgets
 * are kept in public members under their object names.
 */
#include "fAbout.h"

#include "InternetAddresses.h"
#include "store/AppState.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString link(const QString& target, const QString& text) {
    // Both parts are escaped so an address holding '<', '>' or '"' cannot break the markup.
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(target.toHtmlEscaped(), text.toHtmlEscaped());
}

QString contactDetails(const AppState& state, const InternetAddresses& addresses) {
    const QString mailto = QStringLiteral("mailto:") + addresses.supportMail;
    // All five values go into one arg call, so a '%' inside a value is not taken for a
    // placeholder; %2, the home page link, appears twice.
    return QStringLiteral("<p><b>%1</b><br>Web: %2</p><h3>%3 specific</h3>"
                          "<p>Support: %4<br>Web: %2<br>Updates: %5</p>")
        .arg(state.CompanyName.toHtmlEscaped(), link(addresses.homePage, addresses.homePage),
             state.ProductName.toHtmlEscaped(), link(mailto, addresses.supportMail),
             addresses.updatePage.toHtmlEscaped());
}

// version is an out-parameter so the constructor can keep the label in lblVersion.
QWidget* versionPage(const AppState& state, const QPixmap& picture, QLabel*& version) {
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    auto* image = new QLabel(page);
    image->setPixmap(picture);
    version = new QLabel(QStringLiteral("Version ") + state.FileVersion, page);
    version->setObjectName(QStringLiteral("lblVersion"));
    QFont larger = version->font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    version->setFont(larger);
    layout->addWidget(image);
    // Stretch 1 gives the version label the width the picture does not need.
    layout->addWidget(version, 1);
    return page;
}

QString licenceText() {
    QFile file(QStringLiteral(":/licence.txt"));
    // A missing resource leaves the licence tab empty rather than failing.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TfmAbout::TfmAbout(const AppState& state, const InternetAddresses& addresses,
                   const QPixmap& picture, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fmAbout"));
    setWindowTitle(QStringLiteral("About . . ."));
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->addTab(versionPage(state, picture, lblVersion), QStringLiteral("Product Version"));

    // Created without a parent; addTab gives it one.
    lblContact = new QLabel(contactDetails(state, addresses));
    lblContact->setObjectName(QStringLiteral("lblContact"));
    lblContact->setTextFormat(Qt::RichText);
    // Lets the mailto and web links open in the user's own programs.
    lblContact->setOpenExternalLinks(true);
    lblContact->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblContact->setMargin(12);
    PageControl->addTab(lblContact, QStringLiteral("Contact Information"));

    memLicense = new QPlainTextEdit(licenceText());
    memLicense->setObjectName(QStringLiteral("memLicense"));
    memLicense->setReadOnly(true);
    memLicense->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PageControl->addTab(memLicense, QStringLiteral("License Agreement"));
    PageControl->setCurrentIndex(0);

    lblLegalNotice = new QLabel(state.LegalNotice, this);
    lblLegalNotice->setObjectName(QStringLiteral("lblLegalNotice"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // As the default button it closes the dialog on Enter.
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblLegalNotice, 1);
    bottom->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl, 1);
    layout->addLayout(bottom);
    resize(560, 400);
}

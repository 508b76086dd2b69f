/*
 * Checks TMAPIMail: the text for each MAPI result code, how recipients, subject and body become
 * one mailto: URL, how attachments are listed in the body, and how PelmarSupport fills in and
 * sends a support mail or shows a message when nothing opens it. Sent mail is caught in one of two
 * ways. MailProgram registers itself as the mailto handler for QDesktopServices, or mail.openUrl
 * is replaced by a lambda that records the URL and returns success or failure.
 */
#include "help/InternetAddresses.h"
#include "help/MapiMail.h"
#include "help/SupportRequest.h"
#include "store/AppState.h"
#include "support/ScriptedInteraction.h"
#include "support/TempDir.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// Stands in for the user's mail program: records the mailto: addresses the program opens.
class MailProgram : public QObject {
    Q_OBJECT
public:
    // QDesktopServices calls the slot named open by its name, so the slot below must keep that
    // name and stay a slot. The destructor removes the handler so that later tests open mail
    // elsewhere.
    MailProgram() { QDesktopServices::setUrlHandler("mailto", this, "open"); }
    ~MailProgram() override { QDesktopServices::unsetUrlHandler("mailto"); }
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl& url) { opened << url; }
};

// Codes without a name, including 0 and negative values, are expected as Unknown Error Code
// followed by the number.
TEST(MapiMail, NamesEveryResultCode) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {1, "User cancelled request"}, {2, "General MAPI failure"},    {3, "Logon failure"},
        {6, "Access denied"},          {7, "Unknown Error Code: 7"},   {8, "Too many sessions"},
        {11, "Attachment not found"},  {18, "Text too large."},        {25, "Invalid recipients"},
        {26, "Not supported"},         {27, "Unknown Error Code: 27"}, {0, "Unknown Error Code: 0"},
        {-1, "Unknown Error Code: -1"}};
    for (const auto& c : cases)
        EXPECT_EQ(MapiErrorText(c.code), QLatin1String(c.text)) << c.code;
}

TEST(MapiMail, SendsRecipientsToTheirFieldsAndEncodesEveryValue) {
    MailProgram mailProgram;
    TMAPIMail mail;
    // A cc: or BCC: prefix, in either case, sends the address to that query field. Display names
    // are dropped down to the bare address. The CR LF inside the last entry must come out as one
    // space, so the following Bcc: text stays part of the address instead of starting a field.
    mail.Recipients = {"Pelmar Support <support@pelmar.org>", "cc:Ann <ann@example.org>",
                       "BCC:bob@example.org", "carol@example.org\r\nBcc: eve@example.org"};
    // The line break in the subject also becomes a single space, as the expected URL shows.
    mail.Subject = "Pelmar 4.0.0\nBcc: eve@example.org";
    mail.Body = "Line one & more\nLine two: 100% = \"all\"?";
    ASSERT_TRUE(mail.SendMapiMail());
    EXPECT_EQ(mail.lastResult(), 0);
    ASSERT_EQ(mailProgram.opened.size(), 1);
    const QUrl url = mailProgram.opened.front();
    // In the body, LF becomes %0D%0A. The characters & : % = " and ? are percent-encoded, so none
    // of them can end a query value early.
    EXPECT_EQ(url.toEncoded(),
              "mailto:support@pelmar.org,carol@example.org%20Bcc%3A%20eve@example.org"
              "?cc=ann@example.org&bcc=bob@example.org"
              "&subject=Pelmar%204.0.0%20Bcc%3A%20eve@example.org"
              "&body=Line%20one%20%26%20more%0D%0ALine%20two%3A%20100%25%20%3D%20%22all%22%3F");
    const QUrlQuery query(url);
    // Decoding the body gives back the text with its LF turned into CR LF.
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded),
              "Line one & more\r\nLine two: 100% = \"all\"?");
}

TEST(MapiMail, ListsAttachmentsInTheBodyAndRefusesMissingOnes) {
    TempDir dir;
    const QString letter = dir.filePath("letter.pdf");
    // Creates an empty file so that the attachment exists.
    QFile(letter).open(QIODevice::WriteOnly);
    QList<QUrl> opened;
    TMAPIMail mail;
    mail.openUrl = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    mail.Recipients = {"ann@example.org"};
    mail.Body = "See the files.";
    // The same file is listed twice with only one name. The first copy is listed under that name
    // and the second under its own file name, letter.pdf.
    mail.Attachments = {letter, letter};
    mail.AttachmentNames = {"Letter to the archive"};
    ASSERT_TRUE(mail.SendMapiMail());
    EXPECT_EQ(QUrlQuery(opened.front()).queryItemValue("body", QUrl::FullyDecoded),
              "See the files.\r\n\r\nFiles to attach:\r\nLetter to the archive: " + letter +
                  "\r\nletter.pdf: " + letter);

    // When any attachment is missing, nothing is opened and the result is 11, which MapiErrorText
    // names Attachment not found. opened still holds the one URL from the first send.
    mail.Attachments = {letter, dir.filePath("missing.pdf")};
    EXPECT_FALSE(mail.SendMapiMail());
    EXPECT_EQ(mail.lastResult(), 11);
    EXPECT_EQ(opened.size(), 1);
}

TEST(MapiMail, SupportRequestOpensTheMailOrSaysWhereToWrite) {
    AppState state;
    state.ProductName = "Pelmar";
    state.FileVersion = "4.0.0";
    InternetAddresses addresses;
    addresses.supportMail = "help@example.org";
    ScriptedInteraction ui;
    TMAPIMail mail;
    QList<QUrl> opened;
    mail.openUrl = [&](const QUrl& url) {
        opened << url;
        return true;
    };
    PelmarSupport(mail, state, addresses);
    ASSERT_EQ(opened.size(), 1);
    // The body is a heading, two rules of 57 dashes and a Details: line, joined with CR LF.
    const QString rule(57, '-');
    EXPECT_EQ(mail.Body, "Pelmar Support Request\r\n" + rule + "\r\n" + rule + "\r\nDetails:");
    EXPECT_EQ(mail.Recipients, QStringList{"Pelmar Support <help@example.org>"});
    EXPECT_EQ(opened.front().path(), "help@example.org");
    EXPECT_EQ(QUrlQuery(opened.front()).queryItemValue("subject", QUrl::FullyDecoded),
              "Pelmar 4.0.0");
    // A send that succeeds shows no message.
    EXPECT_TRUE(ui.messages().empty());

    // Without a mail program the user is told, with the code and where to write.
    mail.openUrl = [](const QUrl&) { return false; };
    // When openUrl returns false, PelmarSupport shows one message that holds result 2, its text
    // and the support address.
    PelmarSupport(mail, state, addresses);
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_TRUE(ui.messages().front().text.contains("MAPI Error 2: General MAPI failure"));
    EXPECT_TRUE(ui.messages().front().text.contains("help@example.org"));
}

} // namespace

#include "test_MapiMail.moc"

// The report engine on small templates: bands in order, details under their master row, page
// breaks, "Page N of M", text that runs on over pages, and templates that cannot be used.
#include "reports/ReportDocument.h"

#include "PdfText.h"
#include "support/DataDirectoryFixture.h"
#include "support/FileContents.h"

#include <QBuffer>
#include <QImage>

namespace {

// Writes small report templates into the test directory and loads them against the current
// Notebook's Notes, with three detail tables.
class ReportEngineTest : public DataDirectoryFixture {
protected:
    // Each test gets a new Notebook, and its id filters the master query in noteLinks.
    void SetUp() override { notebook = addNotebook("Smith Family"); }

    // Writes body as UTF-8 under name in the test directory and returns the full path. Both load
    // and error messages use that path.
    QString templateFile(const QString& body, const QString& name = "test.fr3") {
        const QString path = dir.filePath(name);
        writeFile(path, body.toUtf8());
        return path;
    }

    // The Notes of the Notebook as master, their documents, correspondence and research as
    // details.
    std::vector<ReportLink> noteLinks() {
        // The notebook id is bound to the query's placeholder. Each detail table is opened after
        // the master so that all four links have rows to read.
        dm.RptSQL("select * from pelmar where nbid = ? order by item", {notebook});
        for (Dataset* detail : {dm.tbDocRpt, dm.tbCorRpt, dm.tbResRpt})
            detail->open();
        // These names are the ones templates use in link="…" and in [link.field] placeholders.
        return {{"frxDBMaster", *dm.dqRpt},
                {"frxDBDetail_1", *dm.tbDocRpt},
                {"frxDBDetail_2", *dm.tbCorRpt},
                {"frxDBDetail_3", *dm.tbResRpt}};
    }

    std::unique_ptr<ReportDocument> load(const QString& body) {
        return ReportDocument::load(templateFile(body), noteLinks());
    }

    // A failed writePdf marks the test failed without stopping it, and the path is still returned.
    QString pdfOf(ReportDocument& report) {
        const QString path = dir.filePath("out.pdf");
        EXPECT_TRUE(writePdf(report, path));
        return path;
    }

    qint64 notebook = 0;
};

// A rule and a right-aligned "Page N of M" in a band 8 mm high, shared by several tests. That 8 mm
// is taken off the page height in the pagination arithmetic.
const QString pageFooter = R"(
  <pageFooter height="8">
    <line x="0" y="1" width="180" height="0"/>
    <text x="120" y="2" width="60" height="5" align="right">Page [Page] of [TotalPages]</text>
  </pageFooter>)";

TEST_F(ReportEngineTest, DetailsFollowTheirMasterRowInBandOrder) {
    // The first note has one letter, the second a letter and a document, and the third nothing. In
    // the expected text a detail's header or footer appears only under master rows that have rows
    // in that detail. The master's header and footer appear once, around all the rows.
    const qint64 first = addNote(notebook, {"Baptism of John"});
    const qint64 second = addNote(notebook, {"Will of Mary"});
    addNote(notebook, {"Census 1881"});
    addSubRecord(SubRecord::Correspondence, first, {{"NAME", "Letter to the vicar"}});
    addSubRecord(SubRecord::Correspondence, second, {{"NAME", "Probate office"}});
    addSubRecord(SubRecord::Document, second, {{"DOCUMENT", "Will transcript"}});
    auto report = load(R"(<report title="Notes">
      <title height="10"><text x="0" y="0" width="180" height="8" size="14">All Notes</text></title>
      <master link="frxDBMaster">
        <header height="6"><text x="0" y="0" width="100" height="5">Subjects</text></header>
        <data height="6"><text x="0" y="0" width="180" height="5">Note: [frxDBMaster.subject]</text></data>
        <detail link="frxDBDetail_1">
          <header height="6"><text x="5" y="0" width="100" height="5">Documents</text></header>
          <data height="6"><text x="5" y="0" width="170" height="5">Doc: [frxDBDetail_1.document]</text></data>
        </detail>
        <detail link="frxDBDetail_2">
          <data height="6"><text x="5" y="0" width="170" height="5">Cor: [frxDBDetail_2.name]</text></data>
          <footer height="6"><text x="5" y="0" width="170" height="5">End of letters</text></footer>
        </detail>
        <footer height="6"><text x="0" y="0" width="180" height="5">That is all.</text></footer>
      </master>
    </report>)");
    const QString text = simplifiedPdfText(pdfOf(*report));
    EXPECT_EQ(text, "All Notes Subjects Note: Baptism of John Cor: Letter to the vicar End of "
                    "letters Note: Will of Mary Documents Doc: Will transcript Cor: Probate "
                    "office End of letters Note: Census 1881 That is all.");
}

TEST_F(ReportEngineTest, PagesBreakBetweenBandsAndCountThemselves) {
    // 40 rows of 20 mm each. Of 267 mm less the 8 mm footer, 259 mm remain, which hold 12 rows
    // (240 mm). The pages take 12, 12, 12 and 4 rows.
    for (int i = 1; i <= 40; ++i)
        addNote(notebook, {QStringLiteral("Note %1").arg(i)});
    auto report = load(R"(<report>)" + pageFooter + R"(
      <master link="frxDBMaster">
        <data height="20"><text x="0" y="0" width="180" height="8">[frxDBMaster.subject].</text></data>
      </master>
    </report>)");
    const QString pdf = pdfOf(*report);
    ASSERT_EQ(report->pageCount(), 4); // about 12 bands of 20 mm on a page of 267 mm less 8
    EXPECT_EQ(pdfPageCount(pdf), 4);
    const QString text = simplifiedPdfText(pdf);
    EXPECT_TRUE(text.contains("Page 1 of 4")) << text.toStdString();
    // The last row and the last footer are adjacent in the text, so the footer closes the fourth
    // page after its rows.
    EXPECT_TRUE(text.contains("Note 40. Page 4 of 4")) << text.toStdString();
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(text.count(QStringLiteral("Note %1.").arg(i)), 1) << i;
}

TEST_F(ReportEngineTest, ThePageFooterShowsThePagesFirstRow) {
    for (int i = 1; i <= 40; ++i)
        addNote(notebook, {QStringLiteral("Note %1").arg(i)});
    auto report = load(R"(<report>
      <pageFooter height="8"><text x="0" y="2" width="180" height="5">From [frxDBMaster.subject]</text></pageFooter>
      <master link="frxDBMaster">
        <data height="20"><text x="0" y="0" width="180" height="8">[frxDBMaster.subject].</text></data>
      </master>
    </report>)");
    report->paginateAll();
    ASSERT_EQ(report->pageCount(), 4);
    for (int page = 0; page < report->pageCount() - 1; ++page) { // the last shows the last row
        const QStringList texts = report->pageTexts(page);
        ASSERT_GT(texts.size(), 1);
        // A page's first text is its first subject followed by the band's period, which chopped(1)
        // removes. The footer must read "From" plus that subject, showing it takes the page's
        // first row.
        EXPECT_EQ(texts.last(), QStringLiteral("From ") + texts.first().chopped(1)) << page;
    }
}

// newPage on the data band gives three pages for three rows, and the middle page holds only
// "Second".
TEST_F(ReportEngineTest, ANewPageBandStartsEachRowOnAPageOfItsOwn) {
    for (const char* subject : {"First", "Second", "Third"})
        addNote(notebook, {subject});
    auto report = load(R"(<report>
      <master link="frxDBMaster">
        <data height="10" newPage="true"><text x="0" y="0" width="180" height="8">[frxDBMaster.subject]</text></data>
      </master>
    </report>)");
    report->paginateAll();
    ASSERT_EQ(report->pageCount(), 3);
    EXPECT_EQ(report->pageTexts(1), QStringList{"Second"});
}

TEST_F(ReportEngineTest, LongRichTextRunsOnOverPagesWithEveryLineOnce) {
    QString body;
    for (int i = 1; i <= 400; ++i)
        body += QStringLiteral("Paragraph %1 of the transcript.\\par ").arg(i);
    addNote(notebook, {"Diary", "DIARY", rtf(body)});
    addNote(notebook, {"After the diary"});
    auto report = load(R"(<report>)" + pageFooter + R"(
      <master link="frxDBMaster">
        <data height="20">
          <text x="0" y="0" width="180" height="6" bold="true">[frxDBMaster.subject]</text>
          <rich x="0" y="8" width="180" height="10" field="frxDBMaster.details"/>
        </data>
      </master>
    </report>)");
    const QString pdf = pdfOf(*report);
    EXPECT_GT(report->pageCount(), 5);
    const QString text = simplifiedPdfText(pdf);
    for (int i = 1; i <= 400; ++i)
        ASSERT_EQ(text.count(QStringLiteral("Paragraph %1 of").arg(i)), 1) << i;
    // The next note follows the diary on the last page, next to a footer whose page number equals
    // the total.
    EXPECT_TRUE(
        text.contains(QStringLiteral("After the diary Page %1 of %1").arg(report->pageCount())));
}

// The bodies of the rows ahead are laid out while earlier pages are made: each must still show
// on its own row's page, also when the pages are shown out of order, and a picture that many
// bodies share is written into the PDF once.
TEST_F(ReportEngineTest, RichBodiesStayWithTheirRowsAndSharedPicturesAreWrittenOnce) {
    // A small PNG is hex-encoded into an RTF \pict group with target sizes of 360 × 240 twips.
    // Every body carries the same bytes.
    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    const QString picture = QStringLiteral("{\\pict\\pngblip\\picwgoal360\\pichgoal240 ") +
                            QString::fromLatin1(png.data().toHex()) + QStringLiteral("}");
    const int notes = 30;
    for (int i = 1; i <= notes; ++i) {
        addNote(notebook, {QStringLiteral("Note %1").arg(i), "CENSUS",
                           rtf(QStringLiteral("Body of note %1.\\par ").arg(i) + picture)});
    }
    auto report = load(R"(<report>
      <master link="frxDBMaster">
        <data height="40" newPage="true">
          <text x="0" y="0" width="180" height="6">[frxDBMaster.subject]</text>
          <rich x="0" y="8" width="180" height="10" field="frxDBMaster.details"/>
        </data>
      </master>
    </report>)");
    const QString pdf = pdfOf(*report);
    ASSERT_EQ(report->pageCount(), notes);
    // Pages are read out of order (last, middle, first) to check that each page still shows its
    // own row's body.
    for (int page : {notes - 1, 3, 17, 0}) {
        const QStringList texts = report->pageTexts(page);
        // value() gives an empty string for an absent index, so a short page fails the comparison
        // instead of crashing.
        EXPECT_EQ(texts.value(0), QStringLiteral("Note %1").arg(page + 1));
        EXPECT_EQ(texts.value(1), QStringLiteral("Body of note %1.").arg(page + 1));
    }
    const QString text = simplifiedPdfText(pdf);
    for (int i = 1; i <= notes; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("Note %1 Body of note %1.").arg(i))) << i;
    // Counts image XObjects in the raw PDF file: the picture shared by 30 bodies must be stored
    // once.
    EXPECT_EQ(readFile(pdf).count("/Subtype /Image"), 1);
}

TEST_F(ReportEngineTest, GroupsHaveAHeaderAndAFooterEach) {
    // Notes are added as BIRTH, BIRTH, DEATH. A group header prints when the category starts, and
    // its footer prints before the next group and at the end.
    for (const char* category : {"BIRTH", "BIRTH", "DEATH"})
        addNote(notebook, {QStringLiteral("A ") + category, category});
    auto report = load(R"(<report>
      <master link="frxDBMaster">
        <group expression="[frxDBMaster.category]">
          <header height="6"><text x="0" y="0" width="100" height="5">Category [frxDBMaster.category]</text></header>
          <footer height="6"><text x="0" y="0" width="100" height="5">End [frxDBMaster.category]</text></footer>
        </group>
        <data height="6"><text x="5" y="0" width="100" height="5">[frxDBMaster.subject]</text></data>
      </master>
    </report>)");
    EXPECT_EQ(simplifiedPdfText(pdfOf(*report)),
              "Category BIRTH A BIRTH A BIRTH End BIRTH Category DEATH A DEATH End DEATH");
}

// With no rows the title still prints, giving exactly one page.
TEST_F(ReportEngineTest, AnEmptyDatasetGivesOnePageWithTheTitle) {
    auto report = load(R"(<report>
      <title height="10"><text x="0" y="0" width="180" height="8">Nothing here</text></title>
      <master link="frxDBMaster">
        <data height="6"><text x="0" y="0" width="100" height="5">[frxDBMaster.subject]</text></data>
      </master>
    </report>)");
    const QString pdf = pdfOf(*report);
    EXPECT_EQ(pdfPageCount(pdf), 1);
    EXPECT_EQ(simplifiedPdfText(pdf), "Nothing here");
}

TEST_F(ReportEngineTest, AWordWiderThanThePageStaysOnIt) {
    // The subject is 300 W's with no point to break at, and the details memo is 600 w's that must
    // wrap.
    addNote(notebook, {QString(300, QLatin1Char('W')), "X", QString(600, QLatin1Char('w'))});
    auto report = load(R"(<report>
      <master link="frxDBMaster">
        <data height="6">
          <text x="0" y="0" width="180" height="5">[frxDBMaster.subject]</text>
          <memo x="0" y="6" width="180" height="5">[frxDBMaster.details]</memo>
        </data>
      </master>
    </report>)");
    report->paginateAll();
    const QImage page = report->pageImage(0, 50);
    // Only the page's right margin (15 mm) is left white: nothing is drawn past the band.
    const int marginStart = int(page.width() * (195.0 / 210.0)) + 1;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = marginStart; x < page.width(); ++x)
            ASSERT_EQ(page.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    }
    // count is case-sensitive, so only the memo's 600 lower-case letters are counted across the
    // page's texts.
    EXPECT_EQ(report->pageTexts(0).join("").count('w'), 600); // the memo wrapped, all of it
}

TEST_F(ReportEngineTest, HeadersThatFillThePageAreRefusedRatherThanPagedForever) {
    addNote(notebook, {"Baptism"});
    auto report = load(R"(<report>
      <pageHeader height="150"/><pageFooter height="150"/>
      <master link="frxDBMaster"><data height="6"/></master>
    </report>)");
    // Page header and footer of 150 mm each total 300 mm, more than the 267 mm page, leaving no
    // room for a band. Pagination must throw ReportError.
    EXPECT_THROW(report->paginateAll(), ReportError);
}

// One bad-template case: what names the test, body is the file's content, and expected is a
// fragment of the error message.
struct BadTemplate {
    const char* what;
    const char* body; // nullptr: no file at all
    const char* expected;
};

class BadTemplateTest : public ReportEngineTest,
                        public ::testing::WithParamInterface<BadTemplate> {};

TEST_P(BadTemplateTest, IsRefusedWithAMessageNamingTheFile) {
    const BadTemplate& bad = GetParam();
    // With no body the path is built but no file is written, which gives the absent-file case.
    const QString path =
        bad.body ? templateFile(QString::fromUtf8(bad.body), "bad.fr3") : dir.filePath("bad.fr3");
    try {
        ReportDocument::load(path, noteLinks());
        // Reached only when load returns without throwing.
        FAIL() << "accepted";
    } catch (const ReportError& error) {
        // Each message must name the template's path as well as its reason.
        EXPECT_TRUE(error.message().contains(path)) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(bad.expected)))
            << error.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Templates, BadTemplateTest,
    ::testing::Values(BadTemplate{"missing", nullptr, "the file is missing"},
                      BadTemplate{"not XML", "FRX\x01\x02 binary", "not well-formed XML"},
                      BadTemplate{"another root", "<html/>", "root element is <report>"},
                      BadTemplate{"unknown link", R"(<report><master link="frxDBChild"/></report>)",
                                  "the link \"frxDBChild\" is not one this report has"},
                      BadTemplate{"unknown field",
                                  R"(<report><master link="frxDBMaster"><data height="5">
                       <text x="0" y="0" width="9" height="5">[frxDBMaster.colour]</text>
                       </data></master></report>)",
                                  "line 2: the link \"frxDBMaster\" has no field \"colour\""},
                      BadTemplate{"unknown object",
                                  R"(<report><title height="5"><picture/></title></report>)",
                                  "<picture> is not known here"},
                      BadTemplate{"bad number", R"(<report><title height="five"/></report>)",
                                  "\"five\" of height is not a number"}),
    [](const auto& info) {
        // Test names may not contain spaces, so the label's spaces become underscores: "unknown
        // link" becomes unknown_link.
        QString name = QString::fromUtf8(info.param.what);
        return name.replace(' ', '_').toStdString();
    });

} // namespace

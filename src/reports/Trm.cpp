/*
 * Runs the report menu commands. Each public entry prepares datasets from Tdm, by way of SQL
 * queries, filters, sort orders or work tables. LoadReport then binds those datasets under fixed
 * link names to a template from the reports folder, and RunReport passes the loaded document to
 * ReportOutputs. Filters and orders changed for a report are put back by scope guards when the
 * method leaves, after the output has run. A user can cancel through the scope question, the
 * filter dialog or the repository chooser; an empty result shows a message instead of a report.
 */
#include "Trm.h"

#include "ReportFilter.h"
#include "notebook/fResearchRepositories.h"
#include "store/AppState.h"
#include "store/datamod.h"
#include "ui/Interaction.h"
#include "ui/MessageBoxes.h"
#include "widgets/ModalWindow.h"

#include <QScopeGuard>

namespace {

// The link names the templates refer to. The order in each LoadReport list decides the index a
// template's parts point at, with the master first.
const QString master = QStringLiteral("frxDBMaster");
const QString detail1 = QStringLiteral("frxDBDetail_1");
const QString detail2 = QStringLiteral("frxDBDetail_2");
const QString detail3 = QStringLiteral("frxDBDetail_3");

// The Notes with the name of their Notebook, which the reports show in their page headers.
const QString notesWithNotebook =
    QStringLiteral("select p.*, c.name as NotebookName from pelmar p left join pelcfg c on "
                   "c.nbid = p.nbid");

void showError(const QString& text) {
    Interaction::current().showMessage({MessageIcon::Error, QStringLiteral("Error"), text,
                                        MessageButton::Ok, MessageButton::Ok, false});
}

void showNothingSelected() {
    Interaction::current().showMessage(
        {MessageIcon::Information, QStringLiteral("Information"),
         QStringLiteral("No items found matching the selection criteria.\r\n\r\nSelect OK to "
                        "contine."),
         MessageButton::Ok, MessageButton::Ok, false});
}

// Reading a report needs open datasets, so any closed one is opened before the template is loaded.
void openIfClosed(Dataset& dataset) {
    if (!dataset.active())
        dataset.open();
}

} // namespace

// Sets the repository chooser and the filter editor to modal windows; the report code reaches
// those windows only through these two members.
Trm::Trm(Tdm& dm, AppState& state, ReportOutputs& outputs)
    : dm_(dm)
    , state_(state)
    , outputs_(outputs) {
    chooseResearchRepository = [this] {
        TfmResearchRepositories chooser(dm_);
        showModalWindow(chooser, 0);
        return chooser.chosenRepository();
    };
    // True only when the filter dialog is accepted; any other result cancels the report.
    editReportFilter = [](Dataset& dataset, const QStringList& allowed) {
        ReportFilterDialog dialog(dataset, allowed);
        return showModalWindow(dialog, 0) == QDialog::Accepted;
    };
}

// The previous report is released first, so a load that throws leaves no earlier report to run.
// ReportsDir is joined to the file name without adding a separator.
void Trm::LoadReport(std::vector<ReportLink> links, const QString& file) {
    report_.reset();
    for (const ReportLink& link : links)
        openIfClosed(link.dataset());
    report_ = ReportDocument::load(state_.ReportsDir + file, std::move(links));
}

// Does nothing when no report is loaded.
void Trm::RunReport(ReportOutput output) {
    if (report_)
        outputs_.output(*report_, output);
}

// Yes means the current notebook; any other answer means all notebooks.
Trm::Scope Trm::askScope(const QString& question) const {
    const MessageButton answer = Interaction::current().showMessage(
        {MessageIcon::Question, QStringLiteral("Confirm"), question,
         MessageButton::Yes | MessageButton::All, MessageButton::Yes, false});
    return answer == MessageButton::Yes ? Scope::CurrentNotebook : Scope::AllNotebooks;
}

void Trm::CategoryReport(ReportOutput output) {
    LoadReport({{master, *dm_.tbCgy}}, QStringLiteral("categories_01.fr3"));
    RunReport(output);
}

// Positions outside 0 to 4 are ignored. Position 0 reports one contact, 1 all entries, 2 the
// entries a user filter keeps, and 3 or 4 a sorted list with one detail link. Filtering is cleared
// first, so each case starts from every entry.
void Trm::AddressBookReport(int position, qint64 contactId, ReportOutput output) {
    if (position < 0 || position > 4)
        return;
    dm_.TablesAB(Tdm::Tables::Open);
    Dataset& entries = *dm_.tbAddrM;
    entries.setFiltered(false);
    switch (position) {
    case 0: {
        if (contactId <= 0) {
            showError(QStringLiteral("An Address Book is not available. \r\n\r\nSelect OK to "
                                     "continue"));
            return;
        }
        // The guard is made before the filter is set, so the filter comes off after the report
        // even if the report throws.
        const auto filterOff = qScopeGuard([&] { entries.setFiltered(false); });
        entries.setFilter(Filter::equals(QStringLiteral("cid"), contactId));
        entries.setFiltered(true);
        repositoryReport(output);
        break;
    }
    case 1:
        repositoryReport(output);
        break;
    case 2: {
        const auto filterOff = qScopeGuard([&] { entries.setFiltered(false); });
        if (!editReportFilter(entries, {QStringLiteral("sname"), QStringLiteral("gname"),
                                        QStringLiteral("Subject"), QStringLiteral("city"),
                                        QStringLiteral("country"), QStringLiteral("state"),
                                        QStringLiteral("type")}))
            return;
        if (entries.isEmpty()) {
            showNothingSelected();
            return;
        }
        repositoryReport(output);
        break;
    }
    case 3:
    case 4: {
        // The current order is saved and restored after the report, which is sorted by surname and
        // then given name.
        const QStringList order = entries.order();
        const auto orderBack = qScopeGuard([&] { entries.setOrder(order); });
        entries.setOrder({QStringLiteral("SNAME"), QStringLiteral("GNAME")});
        // Position 3 uses the tbAddrD rows as frxDBDetail_1. Position 4 uses tbAddrR as
        // frxDBDetail_2, so abook_03 must name that link.
        if (position == 3)
            LoadReport({{master, entries}, {detail1, *dm_.tbAddrD}},
                       QStringLiteral("abook_02.fr3"));
        else
            LoadReport({{master, entries}, {detail2, *dm_.tbAddrR}},
                       QStringLiteral("abook_03.fr3"));
        RunReport(output);
        break;
    }
    }
}

// Shared by positions 0 to 2; it reports whatever rows the filter on tbAddrM currently leaves.
void Trm::repositoryReport(ReportOutput output) {
    LoadReport({{master, *dm_.tbAddrM},
                {detail1, *dm_.tbAddrD},
                {detail2, *dm_.tbAddrR},
                {detail3, *dm_.tbAdn}},
               QStringLiteral("abook_01.fr3"));
    RunReport(output);
}

// Position 0 gives source_02 for the current source row only, 1 gives source_02 for every row, and
// 2 gives source_03 for every row.
void Trm::SourceReport(int position, ReportOutput output) {
    if (position < 0 || position > 2)
        return;
    const auto range = position == 0 ? ReportLink::Range::CurrentRow : ReportLink::Range::AllRows;
    LoadReport({{master, *dm_.tbSource, range}, {detail1, *dm_.tbSrcRepository}},
               position == 2 ? QStringLiteral("source_03.fr3") : QStringLiteral("source_02.fr3"));
    RunReport(output);
}

void Trm::NotebookReport(int position, ReportOutput output) {
    switch (position) {
    case 0: {
        // CurrentNoteItem becomes 0 when the notes are closed or empty, so the check below also
        // covers those cases.
        const Dataset& notes = *dm_.tbNote;
        state_.CurrentNoteItem =
            notes.active() && !notes.isEmpty() ? notes.integer(QStringLiteral("Item")) : 0;
        if (state_.CurrentNoteItem < 1) {
            showError(QStringLiteral("No current Notebook entry available. \r\nReturn to the "
                                     "Notebook and select an entry to print\r\n\r\nSelect OK to "
                                     "continue"));
            return;
        }
        // The query is given to RptSQL before noteReport, which reads dqRpt as the master.
        // CurrentRow keeps the master to one row.
        dm_.RptSQL(notesWithNotebook + QStringLiteral(" where p.item = ?"),
                   {state_.CurrentNoteItem});
        noteReport(output, ReportLink::Range::CurrentRow);
        break;
    }
    case 1:
        if (askScope(QStringLiteral("Create Index Report for the\r\n\r\n -  Current Notebook "
                                    "only\r\n -  All Notebooks")) == Scope::CurrentNotebook)
            dm_.RptSQL(notesWithNotebook + QStringLiteral(" where p.nbid = ? order by p.item"),
                       {state_.ActiveNotebookId});
        else
            dm_.RptSQL(notesWithNotebook + QStringLiteral(" order by c.name, p.item"));
        noteReport(output, ReportLink::Range::AllRows);
        break;
    case 2:
        selectedNotes(output);
        break;
    case 3:
        PrepareResearchList(output);
        break;
    case 4:
    case 5:
        personAnalysis(position == 5, output);
        break;
    case 6:
        associatedDocuments(output);
        break;
    case 7:
        notebookIndex(QStringLiteral("g.fileno"), output);
        break;
    case 8:
        notebookIndex(QStringLiteral("g.subject"), output);
        break;
    default:
        break;
    }
}

void Trm::noteReport(ReportOutput output, ReportLink::Range range) {
    LoadReport({{master, *dm_.dqRpt, range},
                {detail1, *dm_.tbDocRpt},
                {detail2, *dm_.tbCorRpt},
                {detail3, *dm_.tbResRpt}},
               QStringLiteral("nbook_01.fr3"));
    RunReport(output);
}

void Trm::selectedNotes(ReportOutput output) {
    const Scope scope = askScope(QStringLiteral("Create Index Report for the\r\n\r\n -  Current "
                                                "Notebook only\r\n -  All Notebooks"));
    // Every note is fetched, and the notebook scope is then applied as a dataset filter rather
    // than in the SQL.
    Dataset& notes = *dm_.dqRpt;
    dm_.RptSQL(notesWithNotebook + QStringLiteral(" order by c.name, p.item"));
    const auto filterOff = qScopeGuard([&] { notes.setFiltered(false); });
    if (scope == Scope::CurrentNotebook) {
        notes.setFilter(Filter::equals(QStringLiteral("nbid"), state_.ActiveNotebookId));
        notes.setFiltered(true);
    }
    if (!editReportFilter(notes, {QStringLiteral("Category"), QStringLiteral("Subject"),
                                  QStringLiteral("Source"), QStringLiteral("Repository"),
                                  QStringLiteral("Details")}))
        return;
    if (notes.isEmpty()) {
        showNothingSelected();
        return;
    }
    noteReport(output, ReportLink::Range::AllRows);
}

void Trm::notebookIndex(const QString& order, ReportOutput output) {
    // Only notebooks with an nbid above 0 are listed; the chosen column sorts the notes within
    // each notebook name.
    dm_.RptSQL(QStringLiteral("select g.item, g.fileno, g.subject, g.category, c.name, g.nbid "
                              "from pelmar g inner join pelcfg c on c.nbid = g.nbid where c.nbid > "
                              "0 order by c.name, ") +
               order);
    Dataset& index = *dm_.dqRpt;
    // The guard clears the filter only when the method returns, which is after RunReport, so the
    // report sees the filtered rows.
    const auto filterOff = qScopeGuard([&] { index.setFiltered(false); });
    if (askScope(QStringLiteral("Create Index Report for the\r\n\r\n -  Current Notebook "
                                "only\r\n -  All Notebooks")) == Scope::CurrentNotebook) {
        index.setFilter(Filter::equals(QStringLiteral("nbid"), state_.ActiveNotebookId));
        index.setFiltered(true);
    }
    LoadReport({{master, index}}, QStringLiteral("noteidx_01.fr3"));
    RunReport(output);
}

void Trm::associatedDocuments(ReportOutput output) {
    const QString select =
        QStringLiteral("select p.Item, c.document, c.pathname, c.fileno, c.format, c.comments, "
                       "p.subject, p.nbid, n.name as NotebookName from pelmar p inner join peldoc "
                       "c on c.item = p.item left join pelcfg n on n.nbid = p.nbid");
    // Here the scope goes into the SQL itself; when no row comes back, the no-data message
    // replaces the report.
    if (askScope(QStringLiteral("Create Associated Documents Report for the :           "
                                "\r\n\r\n -  Current Notebook only\r\n -  All Notebooks")) ==
        Scope::CurrentNotebook)
        dm_.RunViewDoc(select + QStringLiteral(" where p.nbid = ? order by c.document"),
                       {state_.ActiveNotebookId});
    else
        dm_.RunViewDoc(select + QStringLiteral(" order by c.document"));
    if (dm_.dqViewDoc->isEmpty()) {
        ShowNoReportData();
        return;
    }
    LoadReport({{master, *dm_.dqViewDoc}}, QStringLiteral("doc_01.fr3"));
    RunReport(output);
}

// byDate picks both the sort order and the template. Position 5 sorts by date and uses person_02;
// position 4 sorts by name and uses person_01.
void Trm::personAnalysis(bool byDate, ReportOutput output) {
    const QString select = QStringLiteral(
        "select p.NBID, p.Item, c.sname, c.gname, c.event, c.date_type, c.date, c.location, "
        "c.role, c.age, c.rin as IID, c.key, c.source_id as PID from pelmar p join pelper c on "
        "c.item = p.item");
    const QString order = byDate ? QStringLiteral(" order by c.date, c.sname, c.gname")
                                 : QStringLiteral(" order by c.sname, c.gname, c.date");
    if (askScope(QStringLiteral("Create Person Analysis Report for the :           \r\n\r\n -  "
                                "Current Notebook only\r\n -  All Notebooks")) ==
        Scope::CurrentNotebook)
        dm_.RunViewPEr(select + QStringLiteral(" where p.NBID = ?") + order,
                       {state_.ActiveNotebookId});
    else
        dm_.RunViewPEr(select + order);
    if (dm_.dqViewPer->isEmpty()) {
        ShowNoReportData();
        return;
    }
    LoadReport({{master, *dm_.dqViewPer}},
               byDate ? QStringLiteral("person_02.fr3") : QStringLiteral("person_01.fr3"));
    RunReport(output);
}

void Trm::PrepareResearchList(ReportOutput output) {
    // Both work tables are emptied, and their datasets are closed first. They are reopened only
    // after fillResearchTables, so they read the rows for the new choice.
    dm_.dqRRSelect->setFiltered(false);
    dm_.tbRrd->close();
    dm_.RunSQL(QStringLiteral("delete from pelrrd"));
    dm_.tbRrp->close();
    dm_.RunSQL(QStringLiteral("delete from peldet"));
    researchRepository_.clear();

    Dataset& repositories = *dm_.dqRRSelect;
    repositories.close();
    // Only repositories named on unchecked research rows are offered; if there are none, no
    // chooser is shown.
    repositories.setSql(QStringLiteral("select distinct repository\nfrom pelres where checked = 0 "
                                       "and repository is not null"));
    repositories.open();
    if (repositories.isEmpty()) {
        ShowNoReportData();
        return;
    }
    researchRepository_ = chooseResearchRepository();
    repositories.close();

    // Sets each research row's rid to the cid of the peladm row whose shortname equals its
    // repository. This runs before the empty-choice check.
    dm_.RunSQL(QStringLiteral("update pelres set rid = s.cid from peladm s where s.shortname = "
                              "pelres.repository"));
    if (researchRepository_.isEmpty()) {
        ShowNoReportData();
        return;
    }
    fillResearchTables();
    dm_.tbRrd->open();
    dm_.tbRrp->open();
    LoadReport({{master, *dm_.tbRrp}, {detail1, *dm_.tbRrd}}, QStringLiteral("nbook_04.fr3"));
    RunReport(output);
}

// The work tables of the Research List, filled for the chosen repository all at once.
void Trm::fillResearchTables() {
    // All four statements are committed together at the end. Each insert runs before the update
    // that completes its rows with period, location, file reference and subject.
    Transaction transaction(dm_.dBase);
    const QVariantList repository{researchRepository_};
    dm_.RunSQL(QStringLiteral("insert into peldet(item, rid, document, repository, callno, sid) "
                              "select distinct item, rid, document, repository, callno, sid from "
                              "pelres where repository = ? and checked = 0"),
               repository);
    dm_.RunSQL(QStringLiteral("update peldet set period = r.period, location = r.location from "
                              "pelads r where r.sid = peldet.sid and peldet.sid is not null"));
    dm_.RunSQL(QStringLiteral("insert into pelrrd(rid, item, info_reqd, checked) select distinct "
                              "rid, item, info_required, checked from pelres where repository = ? "
                              "and checked = 0"),
               repository);
    dm_.RunSQL(QStringLiteral("update pelrrd set fileref = r.fileno, subject = r.subject from "
                              "pelmar r where r.item = pelrrd.item"));
    transaction.commit();
}

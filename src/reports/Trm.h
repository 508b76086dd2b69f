#pragma once

#include "ReportDocument.h"
#include "ReportLink.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct AppState;
class Dataset;
class Tdm;

// What RunReport does with a prepared report.
enum class ReportOutput { Preview = 0, Print = 1, Pdf = 2 };

// Where prepared reports go: the program's preview window, printer and PDF file dialog, or a
// given PDF file when reports run from the command line.
class ReportOutputs {
public:
    virtual ~ReportOutputs() = default;
    virtual void output(ReportDocument& report, ReportOutput output) = 0;
};

// The report data module: for each report, the rows it selects, the datasets it hands the
// template under the link names, the template it loads, and the output.
class Trm {
public:
    Trm(Tdm& dm, AppState& state, ReportOutputs& outputs);

    // The Report Selector's entry points; a position outside a report list does nothing.
    void CategoryReport(ReportOutput output);
    // 0 Current Repository, 1 All Repositories, 2 Selected Repositories, 3 Contact List,
    // 4 Resource List.
    void AddressBookReport(int position, qint64 contactId, ReportOutput output);
    // 0 Current Source, 1 All Sources, 2 Source Index.
    void SourceReport(int position, ReportOutput output);
    // 0 Current Note, 1 All Notes, 2 Selected Notes, 3 Research List, 4 Person Analysis by Name,
    // 5 by Date, 6 Associated Documents, 7 Notebook Index by File Reference, 8 by Subject.
    void NotebookReport(int position, ReportOutput output);
    void PrepareResearchList(ReportOutput output);

    // Loads the template `file` of the Reports folder for the links, master first.
    void LoadReport(std::vector<ReportLink> links, const QString& file);
    void RunReport(ReportOutput output);

    // Asks for the Research List's repository among those of dqRRSelect; empty when none was
    // chosen. The program shows the repository chooser.
    std::function<QString()> chooseResearchRepository;
    // Opens the Report Filter Setup on a dataset with the fields it may test; true when the
    // user left the dataset filtered.
    std::function<bool(Dataset& dataset, const QStringList& allowed)> editReportFilter;

    // The repository of the last Research List.
    QString researchRepository() const { return researchRepository_; }

private:
    enum class Scope { CurrentNotebook, AllNotebooks };
    Scope askScope(const QString& question) const;
    void repositoryReport(ReportOutput output);
    void noteReport(ReportOutput output, ReportLink::Range range);
    void selectedNotes(ReportOutput output);
    void notebookIndex(const QString& order, ReportOutput output);
    void associatedDocuments(ReportOutput output);
    void personAnalysis(bool byDate, ReportOutput output);
    void fillResearchTables();

    Tdm& dm_;
    AppState& state_;
    ReportOutputs& outputs_;
    std::unique_ptr<ReportDocument> report_;
    QString researchRepository_;
};

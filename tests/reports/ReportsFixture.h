#pragma once

#include "reports/Trm.h"
#include "support/DataDirectoryFixture.h"

// A report as it reached its output: the template, the output, the pages and their texts.
struct ProducedReport {
    QString file;
    ReportOutput output = ReportOutput::Preview;
    int pages = 0;
    QString text; // the texts of every page, separated by single spaces
};

class RecordingOutputs : public ReportOutputs {
public:
    void output(ReportDocument& report, ReportOutput output) override {
        report.paginateAll();
        QStringList texts;
        for (int page = 0; page < report.pageCount(); ++page)
            texts << report.pageTexts(page);
        produced.push_back(
            {report.reportTemplate().fileName, output, report.pageCount(), texts.join(' ')});
    }
    std::vector<ProducedReport> produced;
};

// The report module on a data directory of its own, with the templates of the build.
class ReportsFixture : public DataDirectoryFixture {
protected:
    ReportsFixture() {
        state.ReportsDir = QStringLiteral(PELMAR_REPORTS_DIR);
        state.ActiveNotebookName = "Smith Family";
        state.ActiveNotebookId = notebook;
    }

    const ProducedReport& onlyReport() const {
        EXPECT_EQ(outputs.produced.size(), 1u);
        static const ProducedReport none;
        return outputs.produced.empty() ? none : outputs.produced.front();
    }

    qint64 notebook = addNotebook("Smith Family");
    RecordingOutputs outputs;
    Trm rm{dm, state, outputs};
};

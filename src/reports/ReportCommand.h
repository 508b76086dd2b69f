#pragma once

#include <QString>

#include <optional>

struct AppState;
class Tdm;

// A report to write as PDF without a window: the selector's group and the report's position
// in it; the Notebook that answers "Current Notebook only" (all Notebooks when empty); the
// Note, Address Book entry or Source a "Current" report is about.
struct ReportRequest {
    int group = 0;
    int position = 0;
    QString notebook;
    std::optional<qint64> item;
    QString output;
};

// Writes the report as a PDF file; what went wrong when no file was written (the report's own
// messages, such as "no information of this type", are among them).
std::optional<QString> writeReportPdf(AppState& state, Tdm& dm, const ReportRequest& request);

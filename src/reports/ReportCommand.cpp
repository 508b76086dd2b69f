/*
 * Writes one report to a PDF file without a window. It first makes the named Notebook active and
 * makes the Note, contact or Source of a "Current" report current. It then runs the report with an
 * Interaction installed that answers its questions and records its messages, and with an output
 * that notes whether a file was written. When no file comes out, the recorded messages, or a note
 * of a missing group or position, become the answer. A ReportError thrown on the way is returned
 * as its message.
 */
#include "ReportCommand.h"

#include "Trm.h"
#include "fRptSelector.h"
#include "store/AppState.h"
#include "store/datamod.h"
#include "ui/Interaction.h"

namespace {

// Answers the report's questions as the command line says and keeps what it was told, so that
// a report that ends in a message says why.
class CommandAnswers final : public DecliningInteraction {
public:
    // Installing itself in the initializer keeps the previous Interaction for the destructor to
    // put back. Copying is deleted, since a copy would restore it a second time.
    explicit CommandAnswers(bool currentNotebook)
        : currentNotebook_(currentNotebook)
        , previous_(Interaction::install(this)) {}
    ~CommandAnswers() override { Interaction::install(previous_); }
    CommandAnswers(const CommandAnswers&) = delete;
    CommandAnswers& operator=(const CommandAnswers&) = delete;

    MessageButton showMessage(const MessageRequest& request) override {
        // A Yes/All question is the choice between the current Notebook and all Notebooks: Yes
        // when a Notebook was named, All otherwise. Every other message is recorded with CRLF
        // turned into LF and answered by escapeAnswer.
        if (request.buttons == (MessageButton::Yes | MessageButton::All))
            return currentNotebook_ ? MessageButton::Yes : MessageButton::All;
        told << QString(request.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return escapeAnswer(request.buttons);
    }
    // A report that needs a choice in a window (a filter, a repository) gets none.
    void refuseWindow() {
        told << QStringLiteral("this report needs a choice in a window; run it in Pelmar.");
    }

    QStringList told;

private:
    bool currentNotebook_;
    Interaction* previous_;
};

class PdfFile final : public ReportOutputs {
public:
    explicit PdfFile(const QString& path)
        : path_(path) {}
    void output(ReportDocument& report, ReportOutput) override {
        // Takes writePdf's result; it stays false when the report never calls output or printing
        // stops early.
        written = writePdf(report, path_);
    }
    bool written = false;

private:
    QString path_;
};

// Makes the Note, entry or Source of a "Current" report the current one.
std::optional<QString> chooseCurrentRow(AppState& state, Tdm& dm, const ReportRequest& request) {
    // Without an item, the report's current rows are left as they are.
    if (!request.item)
        return std::nullopt;
    const auto group = ReportGroup(request.group);
    Dataset* rows = group == ReportGroup::Notebook  ? dm.tbNote
                    : group == ReportGroup::Sources ? dm.tbSource
                                                    : nullptr;
    // An Address Book entry is only recorded as the current contact; no dataset is searched for
    // it.
    if (group == ReportGroup::AddressBook)
        state.CurrentContactId = *request.item;
    if (!rows)
        return std::nullopt;
    if (!rows->active())
        rows->open();
    const QString key =
        group == ReportGroup::Notebook ? QStringLiteral("Item") : QStringLiteral("sid");
    if (!rows->locate(key, *request.item))
        return QStringLiteral("there is no %1 %2.")
            .arg(group == ReportGroup::Notebook ? QStringLiteral("Note") : QStringLiteral("Source"))
            .arg(*request.item);
    return std::nullopt;
}

std::optional<QString> writeReport(AppState& state, Tdm& dm, const ReportRequest& request) {
    if (!request.notebook.isEmpty()) {
        // The name is matched ignoring case, but it is kept as written in the request.
        const QVariant id =
            dm.dBase.scalar(QStringLiteral("select nbid from pelcfg where name = ? collate nocase"),
                            {request.notebook});
        if (id.isNull())
            return QStringLiteral("there is no Notebook named \"%1\".").arg(request.notebook);
        state.ActiveNotebookId = id.toLongLong();
        state.ActiveNotebookName = request.notebook;
    }
    if (const auto problem = chooseCurrentRow(state, dm, request))
        return problem;
    // Installed after the current rows are chosen, so it answers only questions the report itself
    // asks. Its destructor restores the previous Interaction when this function returns.
    CommandAnswers answers(!request.notebook.isEmpty());
    PdfFile file(request.output);
    Trm rm(dm, state, file);
    // A report that would open a filter or repository window gets a refusal recorded in the
    // messages and an empty choice.
    rm.editReportFilter = [&](Dataset&, const QStringList&) {
        answers.refuseWindow();
        return false;
    };
    rm.chooseResearchRepository = [&] {
        answers.refuseWindow();
        return QString();
    };
    const auto output = ReportOutput::Pdf;
    switch (ReportGroup(request.group)) {
    case ReportGroup::Notebook:
        rm.NotebookReport(request.position, output);
        break;
    case ReportGroup::Categories:
        // Categories has a report only at position 0; any other position writes nothing and ends
        // in the no-report message.
        if (request.position == 0)
            rm.CategoryReport(output);
        break;
    case ReportGroup::AddressBook:
        rm.AddressBookReport(request.position, state.CurrentContactId, output);
        break;
    case ReportGroup::Sources:
        rm.SourceReport(request.position, output);
        break;
    default:
        return QStringLiteral("group %1 has no reports; the groups are 1 (Notebook), 4 "
                              "(Categories), 5 (Address Book) and 7 (Sources).")
            .arg(request.group);
    }
    // A written file wins over any messages recorded while the report ran.
    if (file.written)
        return std::nullopt;
    if (!answers.told.isEmpty())
        return answers.told.join(QLatin1Char(' '));
    return QStringLiteral("group %1 has no report at position %2.")
        .arg(request.group)
        .arg(request.position);
}

} // namespace

std::optional<QString> writeReportPdf(AppState& state, Tdm& dm, const ReportRequest& request) {
    try {
        // Problems from writeReport get the prefix; a ReportError's message is returned as it is.
        if (const auto problem = writeReport(state, dm, request))
            return QStringLiteral("no report written: ") + *problem;
    } catch (const ReportError& error) {
        return error.message();
    }
    return std::nullopt;
}

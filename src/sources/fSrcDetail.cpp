/*
 * Implements Source Detail on tbSource's current row, with a grid of the tbSrcRepository rows that
 * hold the source. It also provides the function that deletes a source together with its resource
 * rows. The dataset's stateChanged signal drives the enabled state of the buttons, so every switch
 * between browsing and editing updates them. Delete, Remove and Link act only while browsing, and
 * Link hands the repository choice to the caller's callback.
 */
#include "fSrcDetail.h"

#include "store/datamod.h"
#include "ui/MessageBoxes.h"
#include "widgets/ErrorReport.h"
#include "widgets/Icons.h"
#include "widgets/ListPage.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>

TfmSrcDetail::TfmSrcDetail(Tdm& dm, std::function<void()> linkRepository, QWidget* parent)
    : SourceWindow(*dm.tbSource, QStringLiteral("Source Detail"), Labels::Detail, parent)
    , dm_(dm)
    , linkRepository_(std::move(linkRepository)) {
    setObjectName(QStringLiteral("fmSrcDetail"));
    aSourceSave = addSaveButton("aSourceSave", QStringLiteral("&Save"));
    srcNew = addNewButton("srcNew", QStringLiteral("&New"));
    srcEdit = addEditButton("srcEdit", QStringLiteral("&Edit"));
    srcCopy = addCopyButton("srcCopy", QStringLiteral("&Copy"));
    srcDelete = addCommandButton("srcDelete", QStringLiteral("&Delete"));
    srcDelete->setIcon(themeIcon("edit-delete"));
    connect(srcDelete, &QPushButton::clicked, this, &TfmSrcDetail::srcDeleteClick);

    lblRepositories = new QLabel(QStringLiteral("Repositories where held . . ."), this);
    lblRepositories->setObjectName(QStringLiteral("lblRepositories"));
    addWidget(lblRepositories);
    gSourceRepository = new ListPage(
        {.name = "gSourceRepository",
         .dataset = dm_.tbSrcRepository,
         .columns = {{"repository", "Repository"}, {"callno", "Call #"}, {"location", "Location"}},
         .wide = {{"repository", 16}, {"callno", 14}},
         .hint = QString()},
        this);
    // The holdings grid keeps room for at least eight lines of its own font.
    gSourceRepository->setMinimumHeight(gSourceRepository->fontMetrics().lineSpacing() * 8);
    gSourceRepository->view()->horizontalHeader()->setStretchLastSection(true);
    addWidget(gSourceRepository);

    SrcDeleteRepository = addBottomButton("SrcDeleteRepository", QStringLiteral("&Remove"));
    SrcDeleteRepository->setIcon(themeIcon("list-remove"));
    connect(SrcDeleteRepository, &QPushButton::clicked, this,
            &TfmSrcDetail::SrcDeleteRepositoryClick);
    aSourceAssignRepository = addBottomButton("aSourceAssignRepository", QStringLiteral("&Link"));
    aSourceAssignRepository->setIcon(themeIcon("insert-link"));
    aSourceAssignRepository->setToolTip(QStringLiteral("Link a repository to the current source"));
    // An empty std::function tests false, so Link is hidden when the caller gives no repository
    // choice.
    aSourceAssignRepository->setVisible(bool(linkRepository_));
    connect(aSourceAssignRepository, &QPushButton::clicked, this,
            &TfmSrcDetail::aSourceAssignRepositoryExecute);
    btnCancel = addCancelButton("btnCancel", QStringLiteral("Cancel"));

    // The signal only reports later changes. The direct call on the next line therefore sets the
    // buttons for a dataset that is already editing when the window is built.
    connect(&dataset(), &Dataset::stateChanged, this,
            [this] { setSourceDetailState(dataset().editing()); });
    setSourceDetailState(dataset().editing());
}

void TfmSrcDetail::setSourceDetailState(bool editing) {
    // These widgets act only on a stored source, so they are enabled only while browsing.
    for (QWidget* browsing : std::initializer_list<QWidget*>{
             srcEdit, srcDelete, SrcDeleteRepository, aSourceAssignRepository, gSourceRepository})
        browsing->setEnabled(!editing);
    setEditingButtons(editing);
}

bool TfmSrcDetail::canSave() {
    // A title of only spaces or line breaks counts as no title, because "  \n" trims to empty.
    if (!dbeTitle->toPlainText().trimmed().isEmpty())
        return true;
    ShowMessage(QStringLiteral("No title has been assigned to this source\r\nSelect OK to "
                               "continue . . ."));
    // Focus goes to the title so that the user can type one at once.
    dbeTitle->setFocus();
    return false;
}

void TfmSrcDetail::beforeSave() {
    joinTitleLines();
}

void TfmSrcDetail::srcDeleteClick() {
    // The button is disabled while editing, but the slot checks again, so a pending edit is never
    // thrown away by a delete.
    if (dataset().isEmpty() || dataset().editing())
        return;
    if (!AskYesNo(NoticeKind::Information, QStringLiteral("Confirm Deletion"),
                  QStringLiteral("You are about to delete a Source.\r\n \r\nIf you click Yes, you "
                                 "won't be able to undo this Delete operation.\r\nAre you sure "
                                 "you want to delete this Source?")))
        return;
    // Any error from the delete is reported here instead of leaving the slot.
    runReportingErrors([this] { deleteCurrentSource(dm_); });
}

void TfmSrcDetail::SrcDeleteRepositoryClick() {
    Dataset& holdings = *dm_.tbSrcRepository;
    // Remove deletes the focused holding row. A closed or empty holdings list makes it do nothing.
    if (holdings.active() && !holdings.isEmpty())
        runReportingErrors([&holdings] { holdings.deleteRecord(); });
}

// A repository can hold only a source that is stored.
void TfmSrcDetail::aSourceAssignRepositoryExecute() {
    if (!linkRepository_ || dataset().isEmpty() || dataset().editing())
        return;
    // Both steps run inside one reporting call, so if opening the holdings throws, the repository
    // choice is not offered.
    runReportingErrors([this] {
        dm_.tbSrcRepository->open();
        linkRepository_();
    });
}

void deleteCurrentSource(Tdm& dm) {
    Dataset& sources = *dm.tbSource;
    // The number is read first, while the current row is still the source to delete.
    const QVariant sid = sources.value(QStringLiteral("sid"));
    // The guard is declared before the transaction, so it is destroyed after it. The datasets that
    // are open read their rows again once the transaction object is gone, whether it was committed
    // or left by an exception.
    const auto reread = qScopeGuard([&dm] {
        for (Dataset* shown : {dm.tbSource, dm.tbSrcRepository, dm.tbSrcSearch, dm.tbResView}) {
            if (shown->active())
                shown->refresh();
        }
    });
    Transaction transaction(dm.dBase);
    // The resource rows are removed first, then the source row. Both statements are bound to the
    // same source number.
    dm.RunSQL(QStringLiteral("delete from \"pelads\" where sid = ?"), {sid});
    dm.RunSQL(QStringLiteral("delete from pelsrc where sid = ?"), {sid});
    transaction.commit();
}

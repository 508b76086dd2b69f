/*
 * A dialog that imports a delimited text file into one of the program's tables or exports a table
 * to such a file. It collects a path and a format (delimiter, encoding, title row) and, on import,
 * a mapping from each table column to a file column; on import every change of the file or format
 * rereads a few rows to fill the preview and to propose a fresh mapping, by names or by order.
 * Settings can be saved, loaded and deleted as .SMI files in the database's folder. Running
 * resolves the Notebook when the kind needs one, hands everything to transferKind with a progress
 * callback and reports the rows or the problem.
 */
#include "TransferWizard.h"

#include "NotebookOperations.h"

#include "notebook/NoteFiles.h"
#include "store/datamod.h"
#include "ui/Interaction.h"
#include "ui/MessageBoxes.h"
#include "widgets/Actions.h"
#include "widgets/ErrorReport.h"
#include "widgets/ModalWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <variant>

namespace {

// Rows read for the preview, the title row included: with the title row checked, at most 9 data
// rows show.
constexpr int previewRows = 10;

// The combo box's index is this array's index; chosenFormat and setSettings both depend on that
// shared order.
struct DelimiterChoice {
    const char* caption;
    char delimiter;
};
constexpr DelimiterChoice delimiters[] = {{"Comma", ','}, {"Semicolon", ';'}, {"Tab", '\t'}};

struct EncodingChoice {
    const char* caption;
    TextEncoding encoding;
};
// As with delimiters, the encoding combo box is filled in this order and read back by its index.
constexpr EncodingChoice encodings[] = {{"Detect", TextEncoding::Detect},
                                        {"UTF-8", TextEncoding::Utf8},
                                        {"Windows-1252", TextEncoding::Windows1252}};

// Forms and any value without a case of its own fall through to "Forms".
QString kindCaption(TableKind kind) {
    switch (kind) {
    case TableKind::Notebook:
        return QStringLiteral("Notebook");
    case TableKind::AddressBook:
        return QStringLiteral("Address Book");
    case TableKind::Sources:
        return QStringLiteral("Sources");
    case TableKind::Categories:
        return QStringLiteral("Categories");
    case TableKind::People:
        return QStringLiteral("People");
    case TableKind::Forms:
        break;
    }
    return QStringLiteral("Forms");
}

// Filter shared by the save, load and delete settings dialogs.
const QString settingsFilter = QStringLiteral("Import and export settings (*.SMI)");

// The rows read so far, and the reader's message when reading failed; rows read before a failure
// are kept.
struct Preview {
    std::vector<QStringList> rows;
    QString problem;
};

// Stops after previewRows rows or at the file's end. A TransferError becomes the preview's
// problem, so a bad file is reported inside the dialog instead of escaping it.
Preview readPreview(const QString& path, const DelimitedFormat& format) {
    Preview preview;
    try {
        DelimitedReader reader(path, format);
        while (preview.rows.size() < std::size_t(previewRows)) {
            std::optional<QStringList> row = reader.next();
            if (!row)
                break;
            preview.rows.push_back(*row);
        }
    } catch (const TransferError& error) {
        preview.problem = error.message();
    }
    return preview;
}

// The names the file's columns go by: its first row's, or their numbers.
QStringList fileColumnNames(const Preview& preview, bool titleRow) {
    // With nothing read there are no file columns, so each mapping row offers only "(none)".
    if (preview.rows.empty())
        return {};
    if (titleRow)
        return preview.rows.front();
    // Named from the first row's width: a first row of 3 fields gives "Column 1" to "Column 3";
    // cells beyond that width are left out of the preview.
    QStringList names;
    for (qsizetype i = 1; i <= preview.rows.front().size(); ++i)
        names << QStringLiteral("Column %1").arg(i);
    return names;
}

} // namespace

// buildLayout must run before fillNotebooks, because it creates cbNotebook; the preview signals
// are connected only on import, where a preview exists.
TransferWizard::TransferWizard(Tdm& dm, NotebookOperations& notebooks, TransferDirection direction,
                               TableKind kind, QWidget* parent)
    : QDialog(parent)
    , dm_(dm)
    , notebooks_(notebooks)
    , direction_(direction)
    , kind_(kind)
    , table_(*kindTable(kind)) {
    setObjectName(QStringLiteral("TransferWizard"));
    setWindowTitle((direction == TransferDirection::Import ? QStringLiteral("Import : ")
                                                           : QStringLiteral("Export : ")) +
                   kindCaption(kind));
    buildLayout();
    // cbNotebook is null unless the kind is Notebook.
    if (cbNotebook)
        fillNotebooks();
    connect(btnBrowse, &QPushButton::clicked, this, &TransferWizard::BrowseExecute);
    connect(btnSaveSettings, &QPushButton::clicked, this, &TransferWizard::SaveSettingsExecute);
    connect(btnLoadSettings, &QPushButton::clicked, this, &TransferWizard::LoadSettingsExecute);
    connect(btnDeleteSettings, &QPushButton::clicked, this, &TransferWizard::DeleteSettingsExecute);
    connect(btnRun, &QPushButton::clicked, this, &TransferWizard::RunExecute);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    if (direction_ == TransferDirection::Import) {
        connect(edFile, &QLineEdit::editingFinished, this, &TransferWizard::RefreshPreview);
        connect(cbDelimiter, &QComboBox::currentIndexChanged, this,
                &TransferWizard::RefreshPreview);
        connect(cbEncoding, &QComboBox::currentIndexChanged, this, &TransferWizard::RefreshPreview);
        connect(chkTitleRow, &QCheckBox::toggled, this, &TransferWizard::RefreshPreview);
    }
}

// The file box loses the focus as the window goes, after the columns it would match are gone.
TransferWizard::~TransferWizard() {
    edFile->disconnect(this);
}

// The mapping panel takes the spare height; the progress bar runs from 0 to 100 percent and is fed
// by run's callback.
void TransferWizard::buildLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildFilePanel());
    layout->addWidget(buildMappingPanel(), 1);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    layout->addWidget(ProgressBar);

    auto* buttons = new QDialogButtonBox(this);
    // Creates the button inside the button box and stores it in the member passed by reference.
    const auto addButton = [&](QPushButton*& button, const char* name, const QString& caption,
                               QDialogButtonBox::ButtonRole role) {
        button = buttons->addButton(caption, role);
        button->setObjectName(QString::fromLatin1(name));
    };
    addButton(btnSaveSettings, "btnSaveSettings", QStringLiteral("Save Settings . . ."),
              QDialogButtonBox::ActionRole);
    addButton(btnLoadSettings, "btnLoadSettings", QStringLiteral("Load Settings . . ."),
              QDialogButtonBox::ActionRole);
    addButton(btnDeleteSettings, "btnDeleteSettings", QStringLiteral("Delete Settings . . ."),
              QDialogButtonBox::ActionRole);
    addButton(btnRun, "btnRun",
              direction_ == TransferDirection::Import ? QStringLiteral("Import")
                                                      : QStringLiteral("Export"),
              QDialogButtonBox::AcceptRole);
    addButton(btnClose, "btnClose", QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    // The run ends in a message, not in closing the window.
    btnRun->setAutoDefault(false);
    layout->addWidget(buttons);
    resize(720, 560);
}

QWidget* TransferWizard::buildFilePanel() {
    auto* panel = new QWidget(this);
    auto* form = new QFormLayout(panel);
    auto* fileRow = new QHBoxLayout;
    edFile = new QLineEdit(panel);
    edFile->setObjectName(QStringLiteral("edFile"));
    btnBrowse = new QPushButton(QStringLiteral("Browse . . ."), panel);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    fileRow->addWidget(edFile, 1);
    fileRow->addWidget(btnBrowse);
    form->addRow(QStringLiteral("File"), fileRow);

    // Null here lets the constructor tell whether a Notebook box exists.
    cbNotebook = nullptr;
    if (kind_ == TableKind::Notebook) {
        cbNotebook = new QComboBox(panel);
        cbNotebook->setObjectName(QStringLiteral("cbNotebook"));
        // On import a name that is not in the list makes a new Notebook.
        cbNotebook->setEditable(direction_ == TransferDirection::Import);
        form->addRow(QStringLiteral("Notebook"), cbNotebook);
    }
    cbDelimiter = new QComboBox(panel);
    cbDelimiter->setObjectName(QStringLiteral("cbDelimiter"));
    for (const DelimiterChoice& choice : delimiters)
        cbDelimiter->addItem(QString::fromLatin1(choice.caption));
    form->addRow(QStringLiteral("Delimiter"), cbDelimiter);
    // Created even on export, because chosenFormat and setSettings read its index; a hidden box
    // stays at its first choice, Detect.
    cbEncoding = new QComboBox(panel);
    cbEncoding->setObjectName(QStringLiteral("cbEncoding"));
    for (const EncodingChoice& choice : encodings)
        cbEncoding->addItem(QString::fromLatin1(choice.caption));
    // Exports are written as UTF-8, which holds every character.
    if (direction_ == TransferDirection::Import)
        form->addRow(QStringLiteral("Encoding"), cbEncoding);
    else
        cbEncoding->hide();
    chkTitleRow = new QCheckBox(QStringLiteral("The first row holds the column names"), panel);
    chkTitleRow->setObjectName(QStringLiteral("chkTitleRow"));
    // Checked by default only on import; exports start without a title row.
    chkTitleRow->setChecked(direction_ == TransferDirection::Import);
    form->addRow(QString(), chkTitleRow);
    return panel;
}

// Hidden on export. showMapping with no file columns gives every table column a row offering only
// "(none)".
QWidget* TransferWizard::buildMappingPanel() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    lblPreviewProblem = new QLabel(panel);
    lblPreviewProblem->setObjectName(QStringLiteral("lblPreviewProblem"));
    lblPreviewProblem->setWordWrap(true);
    lblPreviewProblem->hide();
    tvPreview = new QTableWidget(panel);
    tvPreview->setObjectName(QStringLiteral("tvPreview"));
    tvPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvMapping = new QTableWidget(0, 2, panel);
    tvMapping->setObjectName(QStringLiteral("tvMapping"));
    tvMapping->setHorizontalHeaderLabels(
        {QStringLiteral("Table column"), QStringLiteral("File column")});
    tvMapping->horizontalHeader()->setStretchLastSection(true);
    tvMapping->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(new QLabel(QStringLiteral("First rows of the file"), panel));
    layout->addWidget(lblPreviewProblem);
    layout->addWidget(tvPreview, 1);
    layout->addWidget(new QLabel(QStringLiteral("Columns"), panel));
    layout->addWidget(tvMapping, 1);
    panel->setVisible(direction_ == TransferDirection::Import);
    showMapping({}, {});
    return panel;
}

// Lists every Notebook name from pelcfg in name order; on import the box is editable, so a new
// name can be typed.
void TransferWizard::fillNotebooks() {
    for (Statement rows =
             dm_.dBase.prepare(QStringLiteral("SELECT NAME FROM pelcfg ORDER BY NAME"));
         rows.next();)
        cbNotebook->addItem(rows.value(0).toString());
}

// One row per table column. Choice index 0 is "(none)" and file column i sits at index i+1; a
// mapping entry of -1, missing or out of range selects "(none)". With file columns {"Name",
// "Date"} and a mapping entry of 1, "Date" is chosen at index 2. setCellWidget replaces any
// earlier combo box in the cell.
void TransferWizard::showMapping(const QStringList& fileColumns, const ColumnMapping& mapping) {
    tvMapping->setRowCount(int(table_.columns.size()));
    for (int row = 0; row < int(table_.columns.size()); ++row) {
        tvMapping->setItem(row, 0, new QTableWidgetItem(table_.columns[std::size_t(row)]->name));
        auto* choice = new QComboBox(tvMapping);
        choice->addItem(QStringLiteral("(none)"));
        choice->addItems(fileColumns);
        const int source = std::size_t(row) < mapping.size() ? mapping[std::size_t(row)] : -1;
        choice->setCurrentIndex(source >= 0 && source < fileColumns.size() ? source + 1 : 0);
        tvMapping->setCellWidget(row, 1, choice);
    }
}

// The reverse of showMapping: each index minus one, so "(none)" gives -1. The cast relies on
// showMapping having put a combo box in every row.
ColumnMapping TransferWizard::chosenMapping() const {
    ColumnMapping mapping;
    for (int row = 0; row < tvMapping->rowCount(); ++row)
        mapping.push_back(static_cast<QComboBox*>(tvMapping->cellWidget(row, 1))->currentIndex() -
                          1);
    return mapping;
}

// Indexes the tables directly by the combo boxes' indices, which holds only while the boxes list
// exactly the tables' entries in their order.
DelimitedFormat TransferWizard::chosenFormat() const {
    DelimitedFormat format;
    format.delimiter = QLatin1Char(delimiters[cbDelimiter->currentIndex()].delimiter);
    format.encoding = encodings[cbEncoding->currentIndex()].encoding;
    format.titleRow = chkTitleRow->isChecked();
    // Spreadsheets read an export's UTF-8 by its byte order mark.
    format.byteOrderMark = direction_ == TransferDirection::Export;
    return format;
}

// The path is trimmed; the mapping is kept only on import, since exports show no mapping.
TransferSettings TransferWizard::settings() const {
    return {kind_, edFile->text().trimmed(), chosenFormat(),
            direction_ == TransferDirection::Import ? chosenMapping() : ColumnMapping()};
}

// Signals are blocked so each control set here does not start its own preview; one RefreshPreview
// follows. A saved delimiter or encoding missing from the tables leaves the current choice.
void TransferWizard::setSettings(const TransferSettings& saved) {
    const QSignalBlocker blockDelimiter(cbDelimiter);
    const QSignalBlocker blockEncoding(cbEncoding);
    const QSignalBlocker blockTitleRow(chkTitleRow);
    edFile->setText(saved.path);
    for (int i = 0; i < int(std::size(delimiters)); ++i) {
        if (QLatin1Char(delimiters[i].delimiter) == saved.format.delimiter)
            cbDelimiter->setCurrentIndex(i);
    }
    for (int i = 0; i < int(std::size(encodings)); ++i) {
        if (encodings[i].encoding == saved.format.encoding)
            cbEncoding->setCurrentIndex(i);
    }
    chkTitleRow->setChecked(saved.format.titleRow);
    RefreshPreview();
    // RefreshPreview has just proposed a mapping of its own; the saved mapping then replaces it,
    // shown against the file columns read again.
    if (!saved.mapping.empty() && direction_ == TransferDirection::Import) {
        const Preview preview = readPreview(edFile->text(), chosenFormat());
        showMapping(fileColumnNames(preview, chkTitleRow->isChecked()), saved.mapping);
    }
}

// The dialog starts in the current path's folder; on export "csv" is the default suffix.
// Cancelling leaves the path unchanged.
void TransferWizard::BrowseExecute() {
    const FileDialogRequest request{
        direction_ == TransferDirection::Import ? QStringLiteral("Choose the file to import")
                                                : QStringLiteral("Export to"),
        QFileInfo(edFile->text()).absolutePath(),
        QStringLiteral("Delimited text (*.csv *.txt *.tab);;All files (*)"), QStringLiteral("csv")};
    const QString path = direction_ == TransferDirection::Import
                             ? Interaction::current().openFileName(request)
                             : Interaction::current().saveFileName(request);
    if (path.isEmpty())
        return;
    edFile->setText(path);
    if (direction_ == TransferDirection::Import)
        RefreshPreview();
}

// An empty path gives an empty preview. With the title row checked the first row names the columns
// and is not shown: 10 rows read show 9. Any mapping chosen before is replaced by one proposed by
// column names, or in order without a title row.
void TransferWizard::RefreshPreview() {
    if (direction_ != TransferDirection::Import)
        return;
    const Preview preview = edFile->text().trimmed().isEmpty()
                                ? Preview{}
                                : readPreview(edFile->text().trimmed(), chosenFormat());
    lblPreviewProblem->setText(preview.problem);
    lblPreviewProblem->setVisible(!preview.problem.isEmpty());
    const bool titleRow = chkTitleRow->isChecked();
    const QStringList columns = fileColumnNames(preview, titleRow);
    tvPreview->clear();
    tvPreview->setColumnCount(int(columns.size()));
    tvPreview->setHorizontalHeaderLabels(columns);
    const std::size_t first = titleRow && !preview.rows.empty() ? 1 : 0;
    // std::min keeps the subtraction from wrapping when no rows were read.
    tvPreview->setRowCount(int(preview.rows.size() - std::min(first, preview.rows.size())));
    for (std::size_t row = first; row < preview.rows.size(); ++row) {
        for (int column = 0; column < preview.rows[row].size() && column < columns.size(); ++column)
            tvPreview->setItem(int(row - first), column,
                               new QTableWidgetItem(preview.rows[row].at(column)));
    }
    showMapping(columns, titleRow ? mapColumnsByName(columns, table_)
                                  : mapColumnsInOrder(int(columns.size()), table_));
}

// Settings files live in the folder of the database file.
QString TransferWizard::settingsFolder() const {
    return QFileInfo(dm_.dBase.path()).absolutePath();
}

// On import the suggested file name is defaultImportSettingsName; a write problem comes back as
// text and is shown as a warning.
void TransferWizard::SaveSettingsExecute() {
    const QString name = direction_ == TransferDirection::Import
                             ? QString::fromLatin1(defaultImportSettingsName)
                             : QString();
    const QString path = Interaction::current().saveFileName(
        {QStringLiteral("Save Settings"), settingsFolder() + QLatin1Char('/') + name,
         settingsFilter, QStringLiteral("SMI")});
    if (path.isEmpty())
        return;
    const QString problem = writeTransferSettings(path, settings());
    if (!problem.isEmpty())
        ShowNotice(NoticeKind::Warning, QStringLiteral("Save Settings"), problem);
}

// readTransferSettings gives either a problem text or the settings. Settings saved for another
// kind are refused with both kinds named, and the dialog stays as it was.
void TransferWizard::LoadSettingsExecute() {
    const QString path = Interaction::current().openFileName(
        {QStringLiteral("Load Settings"), settingsFolder(), settingsFilter, QStringLiteral("SMI")});
    if (path.isEmpty())
        return;
    const auto read = readTransferSettings(path);
    if (const QString* problem = std::get_if<QString>(&read)) {
        ShowNotice(NoticeKind::Warning, QStringLiteral("Load Settings"), *problem);
        return;
    }
    const TransferSettings& loaded = std::get<TransferSettings>(read);
    if (loaded.kind != kind_) {
        ShowNotice(NoticeKind::Warning, QStringLiteral("Load Settings"),
                   QStringLiteral("These settings are for %1, not for %2.")
                       .arg(kindCaption(loaded.kind), kindCaption(kind_)));
        return;
    }
    setSettings(loaded);
}

// The file is picked with an open dialog and confirmed before deleting; a failed removal shows the
// path with the file's error text.
void TransferWizard::DeleteSettingsExecute() {
    const QString path =
        Interaction::current().openFileName({QStringLiteral("Delete Settings"), settingsFolder(),
                                             settingsFilter, QStringLiteral("SMI")});
    if (path.isEmpty() ||
        !ConfirmDeletion(QStringLiteral("the settings %1").arg(QFileInfo(path).fileName())))
        return;
    QFile file(path);
    if (!file.remove())
        ShowNotice(NoticeKind::Warning, QStringLiteral("Delete Settings"),
                   QStringLiteral("%1 cannot be deleted: %2.").arg(path, file.errorString()));
}

// Looks up the trimmed name; on import an unknown, non-empty name is created through
// NotebookOperations and looked up again. Returns 0 when no Notebook results; the lookup's message
// is shown unless CreateNotebook has already shown its own refusal.
qint64 TransferWizard::chosenNotebook() {
    const QString name = cbNotebook->currentText().trimmed();
    auto found = notebookNamed(dm_.dBase, name);
    if (const qint64* notebook = std::get_if<qint64>(&found))
        return *notebook;
    if (direction_ == TransferDirection::Import && !name.isEmpty() &&
        notebooks_.CreateNotebook(name)) {
        found = notebookNamed(dm_.dBase, name);
        if (const qint64* notebook = std::get_if<qint64>(&found))
            return *notebook;
    }
    if (!notebooks_.NotebookCreateRefused)
        ShowNotice(NoticeKind::Information, QStringLiteral("Input Error"),
                   std::get<QString>(found));
    return 0;
}

// The progress callback repaints the bar while excluding user input, so clicks cannot start
// another run meanwhile. Returns nullopt only when a Notebook kind has no Notebook; other kinds
// pass Notebook 0.
std::optional<TransferResult> TransferWizard::run() {
    const auto progress = [this](int percent) {
        ProgressBar->setValue(percent);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const TransferSettings chosen = settings();
    qint64 notebook = 0;
    if (kind_ == TableKind::Notebook) {
        notebook = chosenNotebook();
        if (notebook == 0)
            return std::nullopt;
    }
    return transferKind(dm_, kind_, notebook, direction_,
                        {chosen.path, chosen.format, chosen.mapping, progress});
}

// After a problem on import, the rows already written are reported too: a problem after 25 rows
// adds "The 25 rows before it were imported."
void TransferWizard::reportResult(const TransferResult& result) {
    const bool isImport = direction_ == TransferDirection::Import;
    if (!result.problem.isEmpty()) {
        const QString before =
            isImport && result.rows > 0
                ? QStringLiteral("\r\n\r\nThe %1 rows before it were imported.").arg(result.rows)
                : QString();
        ShowNotice(NoticeKind::Warning,
                   isImport ? QStringLiteral("Import Error") : QStringLiteral("Export Error"),
                   result.problem + before);
        return;
    }
    ShowNotice(NoticeKind::Information,
               isImport ? QStringLiteral("Import Complete") : QStringLiteral("Export Complete"),
               (isImport ? QStringLiteral("%1 rows were imported.")
                         : QStringLiteral("%1 rows were exported."))
                   .arg(result.rows));
}

// An empty path is refused before anything runs; the bar restarts at 0, and runReportingErrors
// wraps the whole run and its report.
void TransferWizard::RunExecute() {
    if (edFile->text().trimmed().isEmpty()) {
        ShowNotice(NoticeKind::Information, QStringLiteral("Input Error"),
                   QStringLiteral("Choose the file first."));
        return;
    }
    ProgressBar->setValue(0);
    runReportingErrors([this] {
        if (const std::optional<TransferResult> result = run())
            reportResult(*result);
    });
}

// Forms are ignored here; the wizard lives on the stack, and showModalWindow shows it modally
// until it closes.
void ImportTable(Tdm& dm, NotebookOperations& notebooks, TableKind kind, QWidget* parent) {
    if (kind == TableKind::Forms)
        return;
    TransferWizard wizard(dm, notebooks, TransferDirection::Import, kind, parent);
    showModalWindow(wizard, 0);
}

// Same as ImportTable, with the wizard in export direction.
void ExportTable(Tdm& dm, NotebookOperations& notebooks, TableKind kind, QWidget* parent) {
    if (kind == TableKind::Forms)
        return;
    TransferWizard wizard(dm, notebooks, TransferDirection::Export, kind, parent);
    showModalWindow(wizard, 0);
}

namespace {

// The commands of each kind in the two submenus, by the names and captions the program gives.
struct KindCommands {
    TableKind kind;
    const char* importName;
    const char* importCaption;
    const char* exportName;
    const char* exportCaption;
};
// Menu order follows this table; People has no entry, so it gets no commands here.
constexpr KindCommands kindCommands[] = {
    {TableKind::Notebook, "aImportNB", "Notebook", "aExportNB", "Notebook"},
    {TableKind::AddressBook, "aImportAB", "Address Book", "aExportAB", "Address Book"},
    {TableKind::Sources, "aImportSrc", "Sources", "aExportSrc", "Source"},
    {TableKind::Categories, "aImportCtgy", "Categories", "aExportCtgy", "Categories"},
    {TableKind::Forms, "aImpForms", "Forms", "aExportForms", "Forms"},
};

} // namespace

// Adds the two submenus to the file menu. add takes run by reference, but each command's slot
// keeps its own copy with its direction and kind, so run need not outlive this call; the menu is
// the connection's context object.
void addTransferMenus(QMenu* file, const std::function<void(TransferDirection, TableKind)>& run) {
    QMenu* imports = file->addMenu(QStringLiteral("Import External Data"));
    imports->setObjectName(QStringLiteral("mnuImport"));
    QMenu* exports = file->addMenu(QStringLiteral("Export to an External File"));
    exports->setObjectName(QStringLiteral("mnuExport"));
    const auto add = [&run](QMenu* menu, const char* name, const char* caption,
                            TransferDirection direction, TableKind kind) {
        QAction* command = makeAction(menu, name, QString::fromUtf8(caption));
        QObject::connect(command, &QAction::triggered, menu,
                         [run, direction, kind] { run(direction, kind); });
        menu->addAction(command);
    };
    for (const KindCommands& commands : kindCommands) {
        add(imports, commands.importName, commands.importCaption, TransferDirection::Import,
            commands.kind);
        add(exports, commands.exportName, commands.exportCaption, TransferDirection::Export,
            commands.kind);
    }
}

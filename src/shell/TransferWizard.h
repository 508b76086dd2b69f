#pragma once

#include "notebook/NotebookTransfer.h"
#include "transfer/TransferSettings.h"

#include <QDialog>

#include <functional>

class NotebookOperations;
class QMenu;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class Tdm;

// The import and export wizard of one kind of table: the file and its format (delimiter,
// encoding, a first row of column names), for a Notebook the Notebook, on import a preview of
// the file's first rows and the choice of the file column that fills each table column (matched
// by name when the file is chosen), the saved settings, and the run with its progress.
class TransferWizard final : public QDialog {
    Q_OBJECT
public:
    TransferWizard(Tdm& dm, NotebookOperations& notebooks, TransferDirection direction,
                   TableKind kind, QWidget* parent = nullptr);
    ~TransferWizard() override;

    QLineEdit* edFile;
    QPushButton* btnBrowse;
    QComboBox* cbDelimiter;
    QComboBox* cbEncoding;
    QCheckBox* chkTitleRow;
    QComboBox* cbNotebook; // Notebook only; on import a new name creates the Notebook
    QTableWidget* tvPreview;
    QLabel* lblPreviewProblem; // why the file cannot be shown
    QTableWidget* tvMapping;   // import only: a table column and its file column per row
    QPushButton* btnSaveSettings;
    QPushButton* btnLoadSettings;
    QPushButton* btnDeleteSettings;
    QProgressBar* ProgressBar;
    QPushButton* btnRun;
    QPushButton* btnClose;

    // The settings the wizard shows, and showing saved ones.
    TransferSettings settings() const;
    void setSettings(const TransferSettings& saved);

public Q_SLOTS:
    void BrowseExecute();
    // Reads the file's first rows again for the preview and matches the columns by name.
    void RefreshPreview();
    void SaveSettingsExecute();
    void LoadSettingsExecute();
    void DeleteSettingsExecute();
    void RunExecute();

private:
    void buildLayout();
    QWidget* buildFilePanel();
    QWidget* buildMappingPanel();
    void fillNotebooks();
    void showMapping(const QStringList& fileColumns, const ColumnMapping& mapping);
    ColumnMapping chosenMapping() const;
    DelimitedFormat chosenFormat() const;
    // The Notebook chosen, created on import when it is new; 0 (after saying why) when none
    // could be had.
    qint64 chosenNotebook();
    // Nothing when the run could not start.
    std::optional<TransferResult> run();
    void reportResult(const TransferResult& result);
    QString settingsFolder() const;

    Tdm& dm_;
    NotebookOperations& notebooks_;
    TransferDirection direction_;
    TableKind kind_;
    KindTable table_;
};

// ImportTable and ExportTable: run the wizard of a kind modally. Forms does nothing.
void ImportTable(Tdm& dm, NotebookOperations& notebooks, TableKind kind, QWidget* parent);
void ExportTable(Tdm& dm, NotebookOperations& notebooks, TableKind kind, QWidget* parent);

// The File menu's submenus "Import External Data" and "Export to an External File", each with
// Notebook, Address Book, Sources (on export "Source"), Categories and Forms, whose commands call
// `run` with their direction and kind.
void addTransferMenus(QMenu* file, const std::function<void(TransferDirection, TableKind)>& run);

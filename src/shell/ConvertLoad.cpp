/*
 * Runs the conversion of version 3 data files from the main window. ConvertLoad asks for
 * confirmation, switches to the Introduction module and closes the datasets. convertChosenFolder
 * then asks for the folder, drives the progress bar and status line through the conversion's
 * callback, and reports the outcome. The Notebook Manager is shown last.
 */
#include "ConvertLoad.h"

#include "DataDirectoryChoice.h"
#include "fMain.h"

#include "store/datamod.h"
#include "transfer/Version3Conversion.h"
#include "ui/MessageBoxes.h"

#include <QProgressBar>

namespace {

void convertChosenFolder(TfmMain& main, Tdm& dm) {
    const QString folder = BrowseForFolder(QStringLiteral(
        "Select Source Files . . .\r\nBrowse to and select the folder in which the existing "
        "\r\nPelmar data files are stored then click OK to continue . . ."));
    main.ProgressBar->show();
    const ConversionResult result =
        ConvertVersion3Files(dm.dBase, folder, [&main](int position, const QString& status) {
            main.SetProgress(position);
            if (!status.isEmpty())
                main.SetStatusText(status);
        });
    // The bar is hidden and the status line cleared before the outcome is reported.
    main.ProgressBar->hide();
    main.SetStatusText(QString());
    // A missing configuration file is reported as a cancellation and takes precedence over any
    // problem text. An empty problem means the conversion succeeded.
    if (result.noConfiguration)
        ShowNotice(NoticeKind::Information, QStringLiteral("Conversion Cancelled"),
                   QStringLiteral("The Pelmar 3.x files cannot be converted as the\r\n"
                                  "configuration file cannot be located."));
    else if (!result.problem.isEmpty())
        ShowNotice(NoticeKind::Error, QStringLiteral("Conversion Failed"), result.problem);
    else
        ShowNotice(NoticeKind::Information, QStringLiteral("Conversion Complete"),
                   QStringLiteral("Pelmar 3.x file have been converted and are \r\nready for use"));
}

} // namespace

void ConvertLoad(TfmMain& main, Tdm& dm) {
    if (!AskYesNo(NoticeKind::Question, QStringLiteral("Confirm"),
                  QStringLiteral("To use files created with previous versions of Pelmar  they "
                                 "need to be converted into the new file format.\r\nFor "
                                 "installations with a large number of notebooks this may take "
                                 "several minutes. A dialog will display on completion of the "
                                 "conversion process.\r\n\r\nSelect OK if you want to convert "
                                 "older format files.")))
        return;
    // A false result from the module switch stops the command before any dataset is closed.
    if (!main.ShowModule(TfmMain::Introduction))
        return;
    dm.CloseAllDatasets();
    convertChosenFolder(main, dm);
    // Reached after every outcome of the conversion, including failure.
    main.ShowModule(TfmMain::NotebookManager);
}

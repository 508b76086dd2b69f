#pragma once

#include "Ry3FamilyFile.h"

#include <QObject>

#include <optional>

class Dataset;
struct AppState;

// The Relatively Yours 3 data module: the linked family folder and the code table of the RY3
// shared folder read into memory through the reader it is given, the person list and the
// datasets of one person's details. It only reads the folders. The copy is kept until the
// Notebook is opened again, so that the browser may close and show again without reading anew.
class TdmRy3 : public QObject {
    Q_OBJECT
public:
    // `firstRecords`, when given, reads the first records of each table: the list shows them
    // at once and the whole folder is read as soon as the program is idle.
    TdmRy3(AppState& state, FamilyFileReader reader, FamilyFileReader firstRecords = {},
           QObject* parent = nullptr);
    ~TdmRy3() override;

    // Where the shared folder is recorded.
    static QString sharedFolderKey() {
        return QStringLiteral("\\Software\\Computability\\Relatively Yours\\3.0\\Desktop\\Folders");
    }
    static QString sharedFolderValue() { return QStringLiteral("Shared"); }
    // Whether the settings file names a shared folder.
    static bool sharedFolderSet(const QString& settingsFile);
    // Records `folder` as the shared folder; what went wrong, for the user, when it cannot.
    static std::optional<QString> setSharedFolder(const QString& settingsFile,
                                                  const QString& folder);

    // The person list: the main name rows of NAME (BACKREF = 0 when opened).
    Dataset* tbControl;
    // The person of the detail window and the datasets that follow it.
    Dataset *tbName, *tbParents, *qSpouse, *qChild, *tbEventHdr, *tbText, *tbResearch;
    // The code table of the shared folder.
    Dataset* tryCodes;

    // Called when a Notebook linked to an RY3 folder is opened: reads the folder and the shared
    // folder's code table and opens the person list; when the folder does not exist the list
    // stays empty, and a shared folder that is not set or cannot be read is a notice.
    void OpenRy3();
    // Reads the family folder and the code table into a fresh copy, every dataset closed; false
    // (with the warning) when they cannot be read.
    bool PointRy3Datasets(const QString& sharedFolder);
    // Opens every dataset of a person's details; false (with the warning) when one cannot open.
    bool OpenRy3Datasets();
    // Closes every dataset, the person list included.
    void CloseRy3Datasets();
    // Shows the person `personRef` in the detail window.
    void ShowRy3Person(qint64 personRef);
    // `rin` itself when a person has it as PERSONREF; 0 when none has or no folder is read.
    std::optional<qint64> ResolveFamilyRin(qint64 rin);

    // Opens the person list of the copy read, filtered to the main name rows.
    void openList();
    bool connected() const { return file_.isRead(); }
    AppState& state() const { return state_; }

Q_SIGNALS:
    // The list was opened on a newly read copy, or closed with it.
    void connectionChanged();

private:
    void buildDatasets();
    void buildDetailDatasets(Database& db);
    QList<Dataset*> detailTables() const;
    QList<Dataset*> detailQueries() const;
    void disconnect();
    void closeDetails();
    // The shared folder the settings file records; nothing, with the notice, when it records
    // none or cannot be read.
    std::optional<QString> recordedSharedFolder();
    // Shows the list of the first records of the family folder.
    void showFirstRecords();
    // Reads the family folder whole and shows the whole list.
    void readWholeFolder(const QString& sharedFolder);

    AppState& state_;
    FamilyFileReader reader_;
    FamilyFileReader firstRecords_;
    Ry3FamilyFile file_;
};

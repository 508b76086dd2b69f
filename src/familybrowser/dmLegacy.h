#pragma once

#include "LegacyFamilyFile.h"

#include <QObject>

class Dataset;
struct AppState;

// The Legacy data module: the linked Legacy Family Tree file read into memory through the
// reader it is given, the person list and the datasets of one person's details. It only
// reads the family file. The copy is kept until another file is connected, so the Notebook
// window may close and show its browser again without reading the file anew.
class TdmLegacy : public QObject {
    Q_OBJECT
public:
    TdmLegacy(AppState& state, FamilyFileReader reader, QObject* parent = nullptr);
    ~TdmLegacy() override;

    // The person list: every person of tblIR, ordered by surname and given name, filtered to
    // the persons with a RIN (IDIR <> 0) when opened.
    Dataset* ado_control;
    // The person shown in the detail window and the datasets that follow it.
    Dataset *ado_ir, *ado_lr, *ado_mw, *ado_cr, *ado_ev, *ado_parents, *ado_todo;

    // Connecting reads FamilyFilePath afresh and opens the list; a file that cannot be read or
    // lacks what the list needs is the "inaccessible family file" warning, the list closed.
    // Disconnecting closes every dataset and forgets the copy.
    void ConnectLegacyFile(bool connect);
    // Called when a Notebook linked to a Legacy file is opened: connects when the file exists.
    void OpenLegacy();
    // Opens every dataset of a person's details (the tables first, then the queries).
    void OpenLegacyDatasets();
    // Closes the datasets the detail window opened.
    void CloseLegacyDatasets();
    // Shows the person whose tblIR record id is `id` in the detail window.
    void ShowLegacyPerson(qint64 id);
    // The record id of the person whose RIN is `rin`; 0 when no person has it or no file is
    // connected, nothing when `rin` is not positive.
    std::optional<qint64> ResolveFamilyRin(qint64 rin);

    // Opens the person list of the copy read, filtered to the persons with a RIN.
    void openList();
    // Closes the person list (the browser closed); the copy stays.
    void closeList();
    bool connected() const { return file_.isRead(); }
    AppState& state() const { return state_; }

Q_SIGNALS:
    // The list was opened on a newly read copy, or closed with it.
    void connectionChanged();

private:
    void buildDatasets();
    bool readFamilyFile();
    void warnInaccessible(const QString& reason);
    // The copy lacks a table or column the list needs: forgotten, with the warning.
    void listRefused(const QString& reason);
    void locatePerson(qint64 id);
    QList<Dataset*> detailTables() const;
    QList<Dataset*> detailQueries() const;

    AppState& state_;
    FamilyFileReader reader_;
    LegacyFamilyFile file_;
};

#pragma once

#include "Dataset.h"
#include "Sqlite.h"

#include <QObject>

#include <memory>

struct AppState;

// The shared data module: the database connection and every dataset through which the windows
// read and write the tables, with the rules that hold wherever a table is edited.
class Tdm : public QObject {
    Q_OBJECT
public:
    explicit Tdm(AppState& state, QObject* parent = nullptr);
    ~Tdm() override;

    Database dBase;

    // Opens the database of the data directory (creating the file when missing).
    void ConnectDatabase();
    // Closes every dataset and the connection.
    void disconnectDatabase();

    // Why an included person's row was refused.
    static QString personNameRequired();
    // The name a location is stored and found under: its parts joined by commas, empty parts
    // left empty (",,,England").
    static QString composedLocation(const QString& city, const QString& parish,
                                    const QString& state, const QString& country);

    // A dataset by its name ("tbNote", "dqMisc"); throws DatasetError for an unknown name.
    Dataset& dataset(const QString& name) const;

    // Runs an SQL text (several statements separated by semicolons) on dqMisc; a SELECT's rows
    // stay readable there until the next call. `values` are bound to the parameters in order.
    void RunSQL(const QString& sql, const QVariantList& values = {});
    // RunSQL, then reports the progress position (0 to 100) to `progress`.
    void RunProg(const QString& sql, int position, const QVariantList& values = {});
    // Gives dqRpt new SQL with its filter off and opens it.
    void RptSQL(const QString& sql, const QVariantList& values = {});
    void RunViewCor(const QString& sql, const QVariantList& values = {});
    void RunViewDoc(const QString& sql, const QVariantList& values = {});
    void RunViewPEr(const QString& sql, const QVariantList& values = {});
    // Opens or closes the Address Book (TablesAB) or Notebook (TablesNB) datasets; a value
    // outside the two does nothing.
    enum class Tables { Open = 0, Close = 1 };
    void TablesAB(Tables mode);
    void TablesNB(Tables mode);
    // Closes every table dataset, then every query, so that no table is held open.
    void CloseAllDatasets();

    // Tells the progress position (0 to 100) of a long operation; the main window shows it.
    void reportProgress(int position);

    // The datasets, by the names the windows use.
    Dataset *tbConfig, *tbNote, *tbCor, *tbRes, *tbDoc, *tbPer, *tbCgy, *tbCtgySearch, *tbSys,
        *tbNBSearch, *tbNoteLU;
    Dataset *tbAddrM, *tbAddrD, *tbAddrR, *tbAdn, *tbABSearch, *tbResView, *tbConView,
        *tbRepositryName, *tbSource, *tbSrcRepository, *tbSrcSearch, *tbAddr_Src, *tbLocations,
        *tbEvents, *tbEventLU, *tbNoteEvent, *tbEventNote, *tbIndividuals, *tbIndividualsLU,
        *tbIndSearch, *tbIndivNote_Fix, *tbIndivEvent_fix, *tbEventIndiv, *tbNoteIndiv, *tbRrp,
        *tbRrd, *tbXfer, *tbCorRpt, *tbResRpt, *tbDocRpt, *tbRPeople;
    Dataset *dqMisc, *dqRpt, *dqViewCor, *dqViewRes, *dqViewDoc, *dqViewPer, *dqResearchLogSelect,
        *dqRRSelect;

    const std::vector<Dataset*>& tables() const { return tables_; }
    const std::vector<Dataset*>& queries() const { return queries_; }

Q_SIGNALS:
    void progressChanged(int position);
    // A rule changed what the user entered, and the window should say so in a notice.
    void ruleNotice(const QString& caption, const QString& text);

private:
    void createDatasets();
    void attachRules();
    void runQuery(Dataset& query, const QString& sql, const QVariantList& values);

    AppState& state_;
    std::vector<Dataset*> tables_;
    std::vector<Dataset*> queries_;
};

// A researcher's path through the program's windows: a repository with a contact point, a
// source held there, a resource of the repository taken from the source, and both picked in a
// Note's research log at once.
#include "addressbook/AddressEntryPage.h"
#include "addressbook/RepositoryTabs.h"
#include "addressbook/fAddressBook.h"
#include "addressbook/fAddressContacts.h"
#include "addressbook/fAddressResources.h"
#include "notebook/fNotebook.h"
#include "notebook/fNotebookResearch.h"
#include "sources/fSource.h"
#include "sources/fSrcDetail.h"
#include "support/MainWindowFixture.h"
#include "support/ModalSteps.h"
#include "support/Typing.h"
#include "widgets/ListPage.h"
#include "widgets/SubRecordPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

class ResearcherPathTest : public MainWindowFixture {
protected:
    // Opens a module through the main window and returns its window as Module; both the opening
    // and the window's type are checked.
    template <typename Module>
    Module& showModule(TfmMain& main, int module) {
        EXPECT_TRUE(main.ShowModule(module));
        auto* shown = qobject_cast<Module*>(main.moduleWindow());
        EXPECT_NE(shown, nullptr);
        return *shown;
    }

    // The values of a field in every row, sorted.
    QStringList listed(Dataset& rows, const char* field) {
        QStringList values;
        for (int row = 0; row < rows.recordCount(); ++row)
            values << rows.valueAt(row, rows.fieldIndex(QString::fromLatin1(field))).toString();
        // Sorting makes comparisons independent of the order in which the dataset returns its
        // rows.
        values.sort();
        return values;
    }
};

TEST_F(ResearcherPathTest, WhatTheAddressBookAndSourcesHoldIsPickedInTheResearchLogAtOnce) {
    addNotebook("Parish", {.id = 3});
    const qint64 item = addNote(3, {"Baptism of Ann Hawkins"});
    // Makes notebook 3, which holds the note, the default notebook when the program starts.
    writeSystemSettings({{"DEFAULTNBID", 3}});
    TfmMain& main = start();
    showStarted(main);

    // A repository and how to reach it.
    auto& book = showModule<TfmAddressBook>(main, TfmMain::AddressBook);
    book.AddressBookAddExecute();
    // The entry's fields are filled with type and saved before the repository tabs are used, so
    // the contact is added to a stored repository.
    type(book.entryPage()->dbeSName, "West Yorkshire Archive Service");
    type(book.entryPage()->dbeShortName, "WYAS");
    type(book.entryPage()->dbeCountry->lineEdit(), "England");
    book.AddressBookSaveExecute();
    RepositoryTabs& tabs = *book.repositoryTabs();
    inWindowOf<TfmAddressContacts>(ui, tabs.contactsPage()->newAction(),
                                   [&](TfmAddressContacts& contact) {
                                       type(contact.dbeContactName->lineEdit(), "Office");
                                       type(contact.dbeContactType->lineEdit(), "E-mail");
                                       type(contact.dbeContactAddress, "leeds@wyjs.org.uk");
                                       click(contact.sbtnContactSave);
                                   });
    // The contact's internet action opens its e-mail address as a mailto link, which the fixture
    // records in opened.
    tabs.aContactIntenet->trigger();
    EXPECT_EQ(opened, QStringList{"mailto:leeds@wyjs.org.uk"});

    // A source, held by the repository.
    auto& sources = showModule<TfmSource>(main, TfmMain::Sources);
    inWindowOf<TfmSrcDetail>(ui, sources.SoueceAdd, [&](TfmSrcDetail& detail) {
        // The title is entered as real keystrokes rather than with type.
        QTest::keyClicks(detail.dbeTitle, "Leeds St Peter baptisms");
        type(detail.dbePeriod, "1813-1850");
        click(detail.aSourceSave);
        // The picker answer is queued before the click that opens the picker, so the repository is
        // chosen by its short name.
        ui.answer(pick(*dm.tbAddrM, "shortname", "WYAS"));
        click(detail.aSourceAssignRepository);
        EXPECT_EQ(listed(*detail.gSourceRepository->dataset(), "repository"), QStringList{"WYAS"});
    });
    EXPECT_EQ(listed(*sources.sourceList()->dataset(), "title_full"),
              QStringList{"Leeds St Peter baptisms"});

    // A resource of the repository's own, taken from the source.
    auto& again = showModule<TfmAddressBook>(main, TfmMain::AddressBook);
    // Reselects the repository by the CID read from peladm before a resource is added to it.
    again.AddressSelect(scalar("SELECT CID FROM peladm").toLongLong());
    inWindowOf<TfmAddressResources>(
        ui, again.repositoryTabs()->resourcesPage()->newAction(), [&](TfmAddressResources& r) {
            // Queued before the insert click, so the source picker that click opens takes the
            // source made above.
            ui.answer(pick(*dm.tbSource, "title_full", "Leeds St Peter baptisms"));
            click(r.sbtnSourceInsert);
            type(r.dbeResourceCall, "RDP68/3/1");
            click(r.sbtnRescSave);
        });
    again.ViewResourcesExecute();
    // Two resources are listed: the one saved here with its call number, and one with no call
    // number.
    EXPECT_EQ(listed(*again.resourceList()->dataset(), "callno"), (QStringList{"", "RDP68/3/1"}));

    // Both resources are there to pick in the research log.
    auto& notebook = showModule<TfmNotebook>(main, TfmMain::Notebook);
    // The log entry is checked against this note's item below, so the note is located first.
    ASSERT_TRUE(dm.tbNote->locate("Item", item));
    inWindowOf<TfmNotebookResearch>(
        ui, notebook.researchPage()->newAction(), [&](TfmNotebookResearch& research) {
            ui.answer([&](QDialog& picker) {
                // The picker is shown before its rows are read, then the row with the call number
                // is located so that Select takes that resource.
                picker.show();
                EXPECT_EQ(listed(*dm.dqResearchLogSelect, "callno"),
                          (QStringList{"", "RDP68/3/1"}));
                EXPECT_TRUE(dm.dqResearchLogSelect->locate("callno", "RDP68/3/1"));
                static_cast<PickerWindow&>(picker).btnSelect->click();
                return picker.result();
            });
            click(research.sbtnLogInsert);
            click(research.sbtnLogSave);
        });
    // The saved log row holds the repository's short name, the source title, the call number and
    // the id of the source in pelsrc.
    EXPECT_EQ(column("SELECT repository || '|' || document || '|' || callno || '|' || sid FROM "
                     "pelres WHERE item = ?",
                     {item}),
              QStringList{QString("WYAS|Leeds St Peter baptisms|RDP68/3/1|%1")
                              .arg(scalar("SELECT SID FROM pelsrc").toLongLong())});
    // The streamed text is evaluated only when the check fails, so front() is reached only when
    // there is a message.
    EXPECT_TRUE(ui.messages().empty()) << ui.messages().front().text.toStdString();
}

} // namespace

#pragma once

#include "addressbook/AddressEntryPage.h"
#include "addressbook/fAddressBook.h"
#include "store/datamod.h"
#include "support/DataDirectoryFixture.h"
#include "support/Typing.h"

#include <QComboBox>

#include <memory>

// The Address Book window on a data directory of its own, with a main window that records the
// maps and links it is asked to show and answers a location choice with `pickedLocation`.
class AddressBookTest : public DataDirectoryFixture {
protected:
    TfmAddressBook& show(bool withLocationChoice = true) {
        AddressBookHost host{.showMap = [this](const QString& location) { maps << location; },
                             .openLink = [this](const QString& link) { links << link; }};
        if (withLocationChoice)
            host.pickLocation = [this] { return pickedLocation; };
        window = std::make_unique<TfmAddressBook>(state, dm, host);
        window->resize(1280, 800);
        window->FormShow();
        return *window;
    }

    AddressEntryPage& page() { return *window->entryPage(); }
    Dataset& entries() { return *dm.tbAddrM; }

    qint64 addContactPoint(qint64 cid, const QString& name, const QString& address = {}) {
        return insertRow(QStringLiteral("peladd"), {{QStringLiteral("CID"), cid},
                                                    {QStringLiteral("NAME"), name},
                                                    {QStringLiteral("ADDRESS"), address}});
    }
    qint64 addResource(qint64 cid, const QString& title) {
        return insertRow(QStringLiteral("pelads"),
                         {{QStringLiteral("CID"), cid}, {QStringLiteral("TITLE"), title}});
    }
    qint64 addEntryNote(qint64 cid, const QString& note) {
        return insertRow(QStringLiteral("peladn"),
                         {{QStringLiteral("CID"), cid}, {QStringLiteral("NOTE"), note}});
    }

    qint64 count(const char* table) {
        return scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)))
            .toLongLong();
    }

    // Types the name and the country of the entry being edited.
    void typeEntry(const QString& name, const QString& country) {
        type(page().dbeSName, name);
        type(page().dbeCountry->lineEdit(), country);
    }

    // The last message's text.
    QString lastMessage() const {
        return ui.messages().empty() ? QString() : ui.messages().back().text;
    }

    qint64 pickedLocation = 0;
    QStringList maps;
    QStringList links;
    std::unique_ptr<TfmAddressBook> window;
};

#pragma once

#include "locations/LocationPicker.h"
#include "locations/fLocations.h"
#include "locations/fLocationsDetail.h"
#include "store/datamod.h"
#include "support/DataDirectoryFixture.h"
#include "widgets/ListPage.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

// Locations with the Address Book entries and Events that point to them, and the Locations
// window driven by a script while it is shown.
class LocationsFixture : public DataDirectoryFixture {
protected:
    struct Place {
        QString city, parish, state, country, postalCode = {};
    };

    qint64 addLocation(const Place& place) {
        return insertRow(
            QStringLiteral("pelloc"),
            {{QStringLiteral("LOCATION"),
              Tdm::composedLocation(place.city, place.parish, place.state, place.country)},
             {QStringLiteral("CITY"), place.city},
             {QStringLiteral("PARISH"), place.parish},
             {QStringLiteral("STATE"), place.state},
             {QStringLiteral("COUNTRY"), place.country},
             {QStringLiteral("POSTALCODE"), place.postalCode}});
    }

    // An Address Book entry that copied the address parts of location `lid`.
    qint64 addEntry(const QString& name, qint64 lid, const Place& place) {
        return insertRow(QStringLiteral("peladm"), {{QStringLiteral("SNAME"), name},
                                                    {QStringLiteral("SHORTNAME"), name},
                                                    {QStringLiteral("CITY"), place.city},
                                                    {QStringLiteral("PARISH"), place.parish},
                                                    {QStringLiteral("STATE"), place.state},
                                                    {QStringLiteral("COUNTRY"), place.country},
                                                    {QStringLiteral("PCODE"), place.postalCode},
                                                    {QStringLiteral("LID"), lid}});
    }

    qint64 addEvent(const QString& name, qint64 lid) {
        return insertRow(QStringLiteral("pelevt"), {{QStringLiteral("EID"), ++lastEventId},
                                                    {QStringLiteral("NAME"), name},
                                                    {QStringLiteral("LID"), lid}});
    }

    // An Address Book entry's city, parish, state, country, postal code and LID.
    QStringList entry(qint64 cid) {
        Statement row = dm.dBase.prepare(QStringLiteral("SELECT CITY, PARISH, STATE, COUNTRY, "
                                                        "PCODE, LID FROM peladm WHERE CID = ?"),
                                         {cid});
        row.next();
        QStringList values;
        for (int c = 0; c < 6; ++c)
            values << row.value(c).toString();
        return values;
    }

    QStringList locationNames() {
        return column(QStringLiteral("SELECT LOCATION FROM pelloc ORDER BY LOCATION"));
    }

    // Queues `steps` for the next window shown modally, which must be a `Window`.
    template <typename Window>
    void whenShown(std::function<void(Window&)> steps) {
        ui.answer([steps](QDialog& shown) {
            auto* window = dynamic_cast<Window*>(&shown);
            EXPECT_NE(window, nullptr) << "another window was shown";
            if (!window)
                return 0;
            shown.show();
            steps(*window);
            const int result = shown.result();
            shown.hide();
            return result;
        });
    }

    void manage(std::function<void(TfmLocations&)> steps) {
        whenShown<TfmLocations>(std::move(steps));
        manageLocations(state, dm, nullptr, [this](const QString& location) {
            mapped << location;
        });
    }

    std::optional<qint64> pick(qint64 current, std::function<void(TfmLocations&)> steps) {
        whenShown<TfmLocations>(std::move(steps));
        return pickLocation(state, dm, nullptr, current);
    }

    // Makes the location named `name` the list's current row.
    void focus(const QString& name) {
        ASSERT_TRUE(dm.tbLocations->locate(QStringLiteral("Location"), name)) << name.toStdString();
    }

    // Replaces the editor's text as typing does, letters beyond ASCII included.
    static void type(QLineEdit* editor, const QString& text) {
        editor->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(editor, Qt::Key_Delete);
            return;
        }
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(editor, &typed);
    }

    QStringList mapped; // the locations View Map showed
    qint64 lastEventId = 0;
};

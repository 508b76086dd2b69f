/*
 * Builds the Sources window for tests on a data directory of their own. It adds source rows to
 * pelsrc and holdings to pelads directly. Its Link hook picks the repository a test names in
 * linkedRepository, through the real picker and a queued answer.
 */
#pragma once

#include "notebook/fRepositoryAvailable.h"
#include "sources/fSource.h"
#include "store/datamod.h"
#include "support/DataDirectoryFixture.h"
#include "support/ModalSteps.h"

#include <memory>

// The Sources window on a data directory of its own, whose Link chooses the repository
// `linkedRepository` in the repository picker, as the main window's does.
class SourcesTest : public DataDirectoryFixture {
protected:
    TfmSource& show() {
        // When Link is used, the picker is built, an answer choosing linkedRepository by cid is
        // queued, and the picker is shown modally.
        SourcesHost host{.linkRepository = [this] {
            TfmRepositoryAvailable picker(dm);
            ui.answer(pick(*dm.tbAddrM, QStringLiteral("cid"), linkedRepository));
            showModalWindow(picker, TfmRepositoryAvailable::SourceRepository);
        }};
        // The window is kept here, so a test can destroy it with reset and show a fresh one on the
        // same data.
        window = std::make_unique<TfmSource>(state, dm, host);
        window->resize(1280, 800);
        window->FormShow();
        return *window;
    }

    qint64 addSource(const QString& title, const ColumnValues& values = {}) {
        // The title comes first; any further columns the test gives are appended after it.
        ColumnValues row{{QStringLiteral("TITLE_FULL"), title}};
        row.insert(row.end(), values.begin(), values.end());
        return insertRow(QStringLiteral("pelsrc"), row);
    }
    qint64 addHolding(qint64 cid, qint64 sid, const QString& title) {
        return insertRow(QStringLiteral("pelads"), {{QStringLiteral("CID"), cid},
                                                    {QStringLiteral("SID"), sid},
                                                    {QStringLiteral("TITLE"), title}});
    }

    // The last message's text.
    QString lastMessage() const {
        return ui.messages().empty() ? QString() : ui.messages().back().text;
    }

    // This stays 0 until a test sets it before using Link.
    qint64 linkedRepository = 0;
    std::unique_ptr<TfmSource> window;
};

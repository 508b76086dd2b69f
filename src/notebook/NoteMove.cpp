#include "NoteMove.h"

#include "store/AppState.h"
#include "store/datamod.h"
#include "ui/Interaction.h"

void moveTaggedNotes(Tdm& dm, qint64 fromNotebookId, qint64 toNotebookId) {
    Transaction transaction(dm.dBase);
    if (toNotebookId != 0) {
        dm.RunSQL(QStringLiteral("UPDATE pelmar SET NBID = ? WHERE NBID = ? AND TAG2"),
                  {toNotebookId, fromNotebookId});
    }
    // Untagged Notes need no write, so a move stays quick however many Notes there are.
    dm.RunSQL(QStringLiteral("UPDATE pelmar SET TAG2 = FALSE WHERE TAG2"));
    transaction.commit();
}

void NotesAllMove(Tdm& dm, AppState& state, const std::function<void()>& chooseTargetNotebook) {
    if (dm.tbNote->editing())
        dm.tbNote->post();
    state.TargetNotebookId = 0;
    chooseTargetNotebook();
    moveTaggedNotes(dm, state.ActiveNotebookId, state.TargetNotebookId);
    // Setting the filter of a filtered dataset reads its rows again; else switching it on does.
    dm.tbNote->setFilter(Filter::equals(QStringLiteral("NBID"), state.ActiveNotebookId));
    dm.tbNote->setFiltered(true);
}

void createNotebookFromList(const std::function<void(const QString& name)>& createNotebook) {
    const QString name =
        Interaction::current()
            .inputText(QStringLiteral("Create New Notebook"), QStringLiteral("Name"), QString())
            .value_or(QString())
            .trimmed();
    if (!name.isEmpty()) {
        createNotebook(name);
        return;
    }
    Interaction::current().showMessage(
        {MessageIcon::Information, QStringLiteral("Information"),
         QStringLiteral("A Name must be entered before a Notebook\r\ncan be Created"),
         MessageButton::Retry, MessageButton::Retry, true});
}

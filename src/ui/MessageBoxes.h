#pragma once

#include <QString>

// The program's uniform message boxes. Kinds: 1 information, 2 warning, 3 error, 4 question.

// An OK box with the kind's icon; the text is followed by a blank line and
// "Select OK to continue ...". Any other kind shows nothing.
void ShowNotice(int kind, const QString& caption, const QString& text);

// A Yes/No box with the kind's icon and No as the default button; true only for an explicit
// Yes. Any other kind shows nothing and answers false.
bool AskYesNo(int kind, const QString& caption, const QString& text);

// Asks before deleting; `what` names the deletion including its verb
// ("delete a Correspondence Item"). True only for an explicit Yes.
bool ConfirmDeletion(const QString& what);

void ShowNoRecordsFound();
void ShowNoReportData();

// A plain box with an OK button and no icon.
void ShowMessage(const QString& text, const QString& caption = {});

// The text ShowNotice shows for `text`.
QString noticeText(const QString& text);

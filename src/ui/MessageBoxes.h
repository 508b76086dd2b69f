#pragma once

#include <QString>

// The program's uniform message boxes.

// The kind of a box, which gives its icon; the numbers are the ones the program's boxes have
// always had.
enum class NoticeKind { Information = 1, Warning = 2, Error = 3, Question = 4 };

// An OK box with the kind's icon; the text is followed by a blank line and
// "Select OK to continue ...". A value outside the kinds shows nothing.
void ShowNotice(NoticeKind kind, const QString& caption, const QString& text);

// A Yes/No box with the kind's icon and No as the default button; true only for an explicit
// Yes. A value outside the kinds shows nothing and answers false.
bool AskYesNo(NoticeKind kind, const QString& caption, const QString& text);

// Asks before deleting; `what` names the deletion including its verb
// ("delete a Correspondence Item"). True only for an explicit Yes.
bool ConfirmDeletion(const QString& what);

void ShowNoRecordsFound();
void ShowNoReportData();

// A plain box with an OK button and no icon.
void ShowMessage(const QString& text, const QString& caption = {});

// The text ShowNotice shows for `text`.
QString noticeText(const QString& text);

#pragma once

class NotebookHost;
class SubRecordPage;
class Tdm;

// The sub-pages of the Note that list its sub-records, each on its detail dataset of the data
// module, opening its own modal window through the host.
SubRecordPage* buildPersonsPage(Tdm& dm, NotebookHost& host);
SubRecordPage* buildCorrespondencePage(Tdm& dm, NotebookHost& host);
SubRecordPage* buildResearchPage(Tdm& dm, NotebookHost& host);
SubRecordPage* buildDocumentsPage(Tdm& dm, NotebookHost& host);

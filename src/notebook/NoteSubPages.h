#pragma once

class NotebookHost;
class SubRecordPage;
class Tdm;

// The sub-pages of the Note that list its sub-records, each on its detail dataset of the data
// module, opening its own modal window; the documents page opens a document through the host.
SubRecordPage* buildPersonsPage(Tdm& dm);
SubRecordPage* buildCorrespondencePage(Tdm& dm);
SubRecordPage* buildResearchPage(Tdm& dm);
SubRecordPage* buildDocumentsPage(Tdm& dm, NotebookHost& host);

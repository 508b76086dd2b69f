#pragma once

#include "SourceWindow.h"

#include <functional>

class ListPage;
class QLabel;
class Tdm;

// "Source Detail": one source of tbSource (its current row) added, copied, edited, deleted or
// only shown, with the repositories that hold it: the resource rows of tbSrcRepository, which
// Link adds (through the repository choice the caller gives) and Remove deletes.
//
// While a source is being edited New, Edit, Copy, Delete, Remove, Link and the repositories are
// disabled and Save enabled; browsing, the reverse. A copy starts with every field of the
// source and has no repositories. Deleting a source deletes its resource rows in every
// repository with it, in one transaction.
class TfmSrcDetail : public SourceWindow {
    Q_OBJECT
public:
    // `linkRepository` lets the user choose a repository, which then holds the current source;
    // without it there is no Link.
    TfmSrcDetail(Tdm& dm, std::function<void()> linkRepository, QWidget* parent = nullptr);

    QPushButton *aSourceSave, *srcNew, *srcEdit, *srcCopy, *srcDelete, *SrcDeleteRepository,
        *aSourceAssignRepository, *btnCancel;
    QLabel* lblRepositories;
    ListPage* gSourceRepository;

public Q_SLOTS:
    void srcDeleteClick();
    void SrcDeleteRepositoryClick();
    void aSourceAssignRepositoryExecute();

protected:
    bool canSave() override;
    void beforeSave() override;

private:
    void setSourceDetailState(bool editing);

    Tdm& dm_;
    std::function<void()> linkRepository_;
};

// Deletes the current source of tbSource and every resource row that points to it, all or
// nothing; the datasets read their rows again.
void deleteCurrentSource(Tdm& dm);

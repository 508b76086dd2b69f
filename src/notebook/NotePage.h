#pragma once

#include "NoteDetailsEditor.h"

#include <QWidget>

class Dataset;
class FieldBinder;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;

// The "Current Note" page of the Notebook window: the Note header over the Note's sub-pages,
// every editor bound to the current row of the notes dataset. The window carries out what the
// editors' events ask for (leaving Category or Subject, the IID and Repository buttons).
class NotePage : public QWidget {
    Q_OBJECT
public:
    // Sub-pages of pcNotePages, in order.
    enum SubPage { Note, General, Persons, Correspondence, Research, Documents };

    // `recordPages` are the sub-pages Persons, Correspondence, Research and Assoc. Documents.
    NotePage(Dataset& notes, Dataset& categories, const QList<QWidget*>& recordPages,
             QWidget* parent = nullptr);

    void setLabels(const QString& subject, const QString& source, const QString& repository,
                   const QString& fileNo);
    void setHintsShown(bool shown);
    // The right-click menu of the header, the General page and the details editor.
    void setNoteMenu(QMenu* menu);
    void setDetailsFont(const QString& family, int pointSize);
    // While editing, Tab types a tab into the details; while browsing it moves the focus.
    void setDetailsTakeTabs(bool takeTabs);

    void showSubPage(SubPage page);
    SubPage currentSubPage() const;
    // Locked, only the "Note" sub-page can be shown (the others need a saved Note).
    void setSubPagesLocked(bool locked);
    bool subPagesLocked() const;

    // The editor under the last right-click, for the menu's Cut, Copy, Paste and Undo.
    QWidget* menuTarget() const { return menuTarget_; }

    // Writes the details into the row as RTF when they were changed.
    void commitDetails();
    // Shows the row's values again, after the dataset's automatic editing was switched.
    void refresh();

    // Header
    QLabel* lblItemNo;
    QComboBox* dbeCategory;
    QLabel* lblSubject;
    QLineEdit* dbeSubject;
    QCheckBox* dbeTag;
    QLineEdit* dbeDate;
    QLineEdit* dbeRin;
    QAction* dbeRinButton;
    // Sub-pages
    QTabWidget* pcNotePages;
    NoteDetailsEditor* detailsEditor;
    NoteTextEdit* rve;
    QLabel *lblSource, *lblRepository, *lblFileRef;
    QLineEdit *dbeSource, *dbeRepository, *dbeFileNo;
    QAction* dbeRepositoryButton;

Q_SIGNALS:
    void categoryExited();
    void subjectExited();
    void rinChanged();
    void rinButtonClicked();
    void repositoryButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildGeneralPage();
    QWidget* buildDetailsPage();
    void attachMenu(QWidget* widget);
    void reloadCategories();
    void loadDetails();
    void detailsEdited();
    void showItemNumber();

    Dataset& notes_;
    Dataset& categories_;
    FieldBinder* binder_;
    QMenu* noteMenu_ = nullptr;
    QWidget* menuTarget_ = nullptr;
    QString loadedDetails_; // the Details text the editor was loaded from
    bool loadingDetails_ = false;
};

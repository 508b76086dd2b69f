#pragma once

#include "NoteTextEdit.h"
#include "widgets/Actions.h"

#include <QTextCharFormat>
#include <QWidget>

class FontNameBox;
class NoteRuler;
class QAction;
class QComboBox;
class QMenu;
class QTextTable;
class QToolBar;

// The "Note" sub-page: the tool bar tbarEdit1 with the font-name and font-size boxes, the
// ruler and the editor rve.
//
// The font boxes follow the text at the caret. Choosing a font name or size in them sets it
// as the editor's default font or size for the rest of the run (defaultFontChosen,
// defaultFontSizeChosen) and gives it to the selected text, or to the text typed next.
class NoteDetailsEditor : public QWidget {
    Q_OBJECT
public:
    // The conversions of the selection's text formats that the font boxes ask for.
    enum StyleConversion { ConvertFontName = 4, ConvertFontSize = 6 };

    explicit NoteDetailsEditor(QWidget* parent = nullptr);

    // Shows an RTF text (an empty text as an empty document), as not yet changed.
    void loadRtf(const QString& rtf);
    QString rtf() const;

    // Makes the font and size the font of text that has none of its own (an empty Note); the
    // fonts of the text itself are not changed. The boxes show the font at the caret.
    void setDefaultFont(const QString& family, int pointSize);
    void setReadOnly(bool readOnly);
    void setHintsShown(bool shown);

    // The text format `style` after `conversion`, with the current default font or size.
    QTextCharFormat rveStyleConversion(const QTextCharFormat& style, int conversion) const;
    // Converts the text format of every piece of the selection, or of the text typed next.
    void applyStyleConversion(int conversion);

    NoteTextEdit* rve;
    NoteRuler* RVRuler;
    QToolBar* tbarEdit1;
    FontNameBox* cmbFont;
    QComboBox* cmbFontSize;
    bool UpdatingFontBoxes = false;

    QAction *rvActionCut, *rvActionCopy, *rvActionPaste, *rvActionUndo, *rvActionRedo;
    QAction* rvActionSelectAll;
    QAction *rvActionAlignLeft, *rvActionAlignCenter, *rvActionAlignRight, *rvActionAlignJustify;
    QAction *rvActionIndentInc, *rvActionIndentDec;
    QAction *rvActionBold, *rvActionItalic, *rvActionUnderline, *rvActionStrikeOut;
    QAction *rvActionNumbering, *rvActionBullets;
    QAction *rvActionInsertSymbol, *rvActionInsertTable, *rvActionTableDelete,
        *rvActionTableProperties;
    QAction *rvActionTableInsertColRight, *rvActionTableInsertColLeft, *rvActionTableDeleteCols;
    QAction *rvActionTableInsertRowAbove, *rvActionTableInsertRowBelow, *rvActionTableDeleteRows;
    QAction *rvActionTableSplitCells, *rvActionTableMergeCells;
    QAction* rvActionPrint;
    QAction *rvActionFind, *rvActionReplace;
    QAction *Ruler, *rvActionImport, *rvActionExport;
    QAction *rvActionColor, *rvActionFontBackColor, *rvActionParaColor;
    QMenu* tableEditMenu;

public Q_SLOTS:
    void cmbFontClick();
    void cmbFontSizeClick();
    void cmbFontSizeExit();
    void cmbFontSizeKeyPress();
    void rveCurTextStyleChanged();
    void RulerExecute();

    void symbolExecute();
    void insertTableExecute();
    void tablePropertiesExecute();
    void splitCellsExecute();
    void printExecute();
    void findExecute();
    void replaceExecute();
    void importExecute();
    void exportExecute();
    void textColorExecute();
    void textBackColorExecute();
    void paragraphColorExecute();

Q_SIGNALS:
    void defaultFontChosen(const QString& family);
    void defaultFontSizeChosen(int pointSize);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void buildToolBar();
    void buildFontBoxes();
    void setDocumentLayout();
    void showFontSize(const QString& text);
    void updateCommands();
    QTextTable* currentTable() const;
    bool canChange() const;
    void mergeCharFormat(const QTextCharFormat& format);
    QColor chooseColor(const QColor& initial);
    void insertDocument(const QTextDocument& document);

    ActionList actions_; // the commands by category, from which the tool bar is made
    QString defaultFont_;
    int defaultFontSize_ = 10;
    QString shownFontSize_; // the size text the box was last given, not typed
    bool leavingFontSizeBox_ = false;
    bool hintsShown_ = false;
};

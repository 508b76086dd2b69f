#pragma once

#include "widgets/DetailWindow.h"

class QCheckBox;

// What Source Detail and its read-only popup share: the editors of one source, bound to the
// current row of the sources dataset, in the order both show them. The two windows label
// some of them differently.
class SourceWindow : public DetailWindow {
    Q_OBJECT
public:
    QPlainTextEdit* dbeTitle;
    QLineEdit* dbePeriod;
    QComboBox *dbeType, *dbeMedia;
    QLineEdit *dbeAuthor, *dbePublisher, *dbePublished, *dbeLocation, *dbeReference;
    QCheckBox* dbeOnFile;
    QPlainTextEdit* dbeNotes;

    static const QStringList& sourceTypes();
    static const QStringList& sourceMedia();

protected:
    enum class Labels { Detail, Popup };

    SourceWindow(Dataset& sources, const QString& caption, Labels labels, QWidget* parent);

    // The title as it is stored: one line, whatever was pasted into it.
    void joinTitleLines();

    bool eventFilter(QObject* watched, QEvent* event) override;
};

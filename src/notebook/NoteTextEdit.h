#pragma once

#include <QTextEdit>

// The text editor of a Note's details. It shows only what the Note holds: a picture is never
// fetched from a file or the network while the text is laid out, and a hyperlink is reported
// on Ctrl+click, for the program to open, instead of being followed by the editor.
class NoteTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit NoteTextEdit(QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;

Q_SIGNALS:
    void linkActivated(const QString& link);

protected:
    // Page and section breaks show as dashed lines with their names.
    void paintEvent(QPaintEvent* event) override;
    // A link's address shows as its hint.
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // The clipboard carries RTF beside Qt's own forms, and RTF, pictures, web addresses and
    // files are taken from it and from drops.
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool insertPicture(const QImage& picture);
};

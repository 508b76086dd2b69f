#pragma once

#include <QTextOption>
#include <QWidget>

#include <functional>

class QTextBlockFormat;
class QTextEdit;

// The ruler over a text editor: the indents and tab stops of the paragraph at the caret,
// on a scale in inches. Dragging a marker moves that indent or tab of the selected
// paragraphs; a click on the scale sets a tab of the kind chosen at the ruler's right end; a
// tab dragged off the ruler is removed, and its right-click menu changes its kind.
class NoteRuler : public QWidget {
    Q_OBJECT
public:
    enum class Marker { None, FirstIndent, HangingIndent, LeftIndent, RightIndent, Tab, TabKind };

    explicit NoteRuler(QTextEdit* editor, QWidget* parent = nullptr);

    // Positions are pixels of the text, from the left edge of the text area.
    void moveIndent(Marker marker, double position);
    void addTab(double position);
    void moveTab(int index, double position);
    void removeTab(int index);
    void setTabKind(int index, QTextOption::TabType kind);

    void setHintsShown(bool shown) { hintsShown_ = shown; }
    QTextOption::TabType newTabKind() const { return newTabKind_; }
    void setNewTabKind(QTextOption::TabType kind);

    // The ruler's x for a text position, and the reverse.
    int xOf(double position) const;
    double positionOf(int x) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Hit {
        Marker marker = Marker::None;
        int tab = -1;
    };
    Hit hitAt(const QPoint& at) const;
    QRect kindBox() const;
    double textRight() const;
    void changeBlocks(const std::function<void(QTextBlockFormat&)>& change);
    QList<QTextOption::Tab> tabs() const;
    void setTabs(QList<QTextOption::Tab> tabs);
    void paintScale(QPainter& painter);
    void paintMarkers(QPainter& painter);
    static QString hintOf(const Hit& hit, QTextOption::TabType kind);

    QTextEdit* editor_;
    QTextOption::TabType newTabKind_ = QTextOption::LeftTab;
    Hit dragged_;
    bool dragOff_ = false;
    bool hintsShown_ = false;
};

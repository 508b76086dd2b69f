#pragma once

#include <QColor>
#include <QWidget>

// The band over a collapsible group of rows or links: an arrow and a bold caption on a shaded
// background. A click, Space or Enter opens or closes the group, Left closes and Right opens.
class CollapsibleHeader : public QWidget {
    Q_OBJECT
public:
    explicit CollapsibleHeader(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    void setBandColor(const QColor& color);
    QColor bandColor() const { return band_; }
    // A shade of the window colour, for bands that are not given a colour of their own.
    static QColor defaultBandColor(const QPalette& palette);

Q_SIGNALS:
    void expandedChanged(bool expanded);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString caption_;
    QColor band_;
    bool expanded_ = true;
};

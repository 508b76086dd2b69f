/*
 * Lays out a module window as a full-width header label over an empty vertical layout that
 * subclasses fill.
 */
#include "ModuleWindow.h"

#include <QLabel>
#include <QVBoxLayout>

ModuleWindow::ModuleWindow(const QString& header, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    // Zero margins and spacing let the header band reach the window's edges and meet the content.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_ = new QLabel(header, this);
    header_->setObjectName(QStringLiteral("lblHeader"));
    // The header takes the system's active-caption colours.
    header_->setAutoFillBackground(true);
    header_->setBackgroundRole(QPalette::Highlight);
    header_->setForegroundRole(QPalette::HighlightedText);
    header_->setContentsMargins(10, 6, 10, 6);
    QFont font = header_->font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setBold(true);
    header_->setFont(font);
    layout->addWidget(header_);
    content_ = new QVBoxLayout;
    content_->setContentsMargins(0, 0, 0, 0);
    // Stretch factor 1 gives the content all the height the header does not take.
    layout->addLayout(content_, 1);
}

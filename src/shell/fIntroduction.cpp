/*
 * Builds module 0, the introduction page: the program picture at 192 pixels beside a rich-text
 * title made from the product name and file version, with the legal notice below it. Stretches
 * push the content to the top-left.
 */
#include "fIntroduction.h"

#include "fTitle.h"
#include "store/AppState.h"

#include <QHBoxLayout>
#include <QLabel>

TfmIntroduction::TfmIntroduction(const AppState& state, QWidget* parent)
    : ModuleWindow(QString(), parent) {
    setObjectName(QStringLiteral("fmIntroduction"));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(48, 48, 48, 48);
    row->setSpacing(32);
    auto* picture = new QLabel(this);
    picture->setPixmap(programPicture(192));
    picture->setAlignment(Qt::AlignTop);
    auto* title = new QLabel(this);
    title->setTextFormat(Qt::RichText);
    // Name and version are HTML-escaped because the title label renders rich text.
    title->setText(QStringLiteral("<h1>%1 4</h1><p>Version %2</p><p>Research notebooks for "
                                  "genealogists.</p>")
                       .arg(state.ProductName.toHtmlEscaped(), state.FileVersion.toHtmlEscaped()));
    auto* notice = new QLabel(state.LegalNotice, this);
    notice->setObjectName(QStringLiteral("lblNotice"));
    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(notice);
    text->addStretch(1);
    row->addWidget(picture);
    row->addLayout(text, 1);
    content()->addLayout(row);
    content()->addStretch(1);
}

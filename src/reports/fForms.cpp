/*
 * Builds the Forms module window: the "Forms" header, then its tool bar and a stretch beneath it
 * in the content area.
 */
#include "fForms.h"

#include <QToolBar>
#include <QVBoxLayout>

TfmForms::TfmForms(QWidget* parent)
    : ModuleWindow(QStringLiteral("Forms"), parent)
    , tbForms(new QToolBar(this)) {
    setObjectName(QStringLiteral("TfmForms"));
    tbForms->setObjectName(QStringLiteral("tbForms"));
    content()->addWidget(tbForms);
    content()->addStretch();
}

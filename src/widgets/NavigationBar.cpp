/*
 * Builds the side bar as a scroll area whose canvas layout holds, for each group, a collapsible
 * header and a panel of links, ahead of a trailing stretch. Groups are created only by
 * NavigationBar::addGroup, which fills in their header, panel and links layout, and the bar owns
 * them. Each link is a NavigationLink button bound to a QAction; every change of the action
 * refreshes the button and asks the bar to apply its hint again, since the bar alone knows whether
 * hints are shown. A group's panel is visible only while the group is visible and its header is
 * expanded.
 */
#include "NavigationBar.h"

#include "CollapsibleHeader.h"

#include <QAbstractButton>
#include <QAction>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

// A link of the side bar: the action's icon and text, left-aligned in the link colour and
// underlined under the mouse. It follows its action's text, icon, enabled state and
// visibility, and runs it when clicked or when Space is pressed on it.
class NavigationLink : public QAbstractButton {
public:
    explicit NavigationLink(QAction* action)
        : action_(action) {
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The action is the connection's context, so the connection ends when the action is
        // destroyed.
        connect(this, &QAbstractButton::clicked, action, [action] { action->trigger(); });
        connect(action, &QAction::changed, this, &NavigationLink::followAction);
        // Copies the action's present state once; later changes arrive through the changed signal.
        followAction();
    }

    QAction* action() const { return action_; }

    QSize sizeHint() const override {
        // The 12 matches the 6-pixel inset on each side in paintEvent, and the icon's +6 its gap
        // to the text. Example: text 50 wide with a 16-pixel icon gives 50 + 22 + 12 = 84.
        const int iconWidth = icon().isNull() ? 0 : iconSize().width() + 6;
        return {fontMetrics().horizontalAdvance(text()) + iconWidth + 12,
                std::max(fontMetrics().height(), iconSize().height()) + 8};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // A 6-pixel inset on both sides, which sizeHint counts as its 12.
        QRect area = rect().adjusted(6, 0, -6, 0);
        if (!icon().isNull()) {
            const QRect iconRect(area.left(), (height() - iconSize().height()) / 2,
                                 iconSize().width(), iconSize().height());
            icon().paint(&p, iconRect, Qt::AlignCenter,
                         isEnabled() ? QIcon::Normal : QIcon::Disabled);
            // right() is the icon's last pixel, so +7 leaves a 6-pixel gap, as sizeHint assumes.
            area.setLeft(iconRect.right() + 7);
        }
        QFont linkFont = font();
        // WA_Hover makes Qt repaint on enter and leave, so the underline follows the mouse.
        linkFont.setUnderline(isEnabled() && underMouse());
        p.setFont(linkFont);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 isEnabled() ? QPalette::Link : QPalette::WindowText));
        // Text too long for the remaining area is cut with an ellipsis rather than overflowing.
        p.drawText(area, Qt::AlignVCenter | Qt::AlignLeft,
                   fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = rect().adjusted(2, 1, -2, -1);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    }

private:
    void followAction() {
        setText(action_->text());
        setIcon(action_->icon());
        setEnabled(action_->isEnabled());
        // A hidden action hides its link, and the layout closes the gap.
        setVisible(action_->isVisible());
        setStatusTip(action_->statusTip());
        setAccessibleName(action_->text());
        // New text or icon changes sizeHint, so the layout must ask again.
        updateGeometry();
        update();
    }

    QAction* action_;
};

NavigationGroup::NavigationGroup(NavigationBar& bar)
    : bar_(bar) {}

QString NavigationGroup::caption() const {
    return header_->caption();
}

QAction* NavigationGroup::addLink(const QString& caption, const QString& hint) {
    // The bar is the action's parent, so the action lives as long as the bar.
    auto* action = new QAction(caption, &bar_);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    addLink(action);
    return action;
}

void NavigationGroup::addLink(QAction* action) {
    auto* link = new NavigationLink(action);
    linksLayout_->addWidget(link);
    links_.push_back(link);
    // A change of text or tool tip alters what applyHint compares, so the hint is worked out
    // again.
    QObject::connect(action, &QAction::changed, link, [this, link] { bar_.applyHint(*link); });
    bar_.applyHint(*link);
}

QList<QAction*> NavigationGroup::links() const {
    QList<QAction*> actions;
    for (const NavigationLink* link : links_)
        actions << link->action();
    return actions;
}

// Searches only this group's links; nullptr when the action is not one of them.
QAbstractButton* NavigationGroup::linkButton(const QAction* action) const {
    for (NavigationLink* link : links_) {
        if (link->action() == action)
            return link;
    }
    return nullptr;
}

// The flag is kept apart from the panel's own visibility, which also depends on the header being
// expanded.
void NavigationGroup::setVisible(bool visible) {
    visible_ = visible;
    header_->setVisible(visible);
    updateLinksVisibility();
}

bool NavigationGroup::isExpanded() const {
    return header_->isExpanded();
}

void NavigationGroup::setExpanded(bool expanded) {
    header_->setExpanded(expanded);
}

void NavigationGroup::updateLinksVisibility() {
    // Example: a visible but collapsed group hides its panel while its header stays shown.
    panel_->setVisible(visible_ && isExpanded());
}

NavigationBar::NavigationBar(QWidget* parent)
    : QScrollArea(parent) {
    auto* canvas = new QWidget;
    canvas->setBackgroundRole(QPalette::Base);
    canvas->setAutoFillBackground(true);
    layout_ = new QVBoxLayout(canvas);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // The stretch keeps groups packed at the top; addGroup inserts before it.
    layout_->addStretch(1);
    setWidget(canvas);
    setWidgetResizable(true);
    // The resizable canvas follows the viewport's width, so a horizontal scroll bar is never
    // needed.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

NavigationBar::~NavigationBar() = default;

NavigationGroup* NavigationBar::addGroup(const QString& caption) {
    // The group's constructor is private and the bar its friend, hence new instead of make_unique.
    groups_.push_back(std::unique_ptr<NavigationGroup>(new NavigationGroup(*this)));
    NavigationGroup* group = groups_.back().get();
    group->header_ = new CollapsibleHeader(caption);
    group->panel_ = new QWidget;
    group->linksLayout_ = new QVBoxLayout(group->panel_);
    group->linksLayout_->setContentsMargins(8, 4, 4, 8);
    group->linksLayout_->setSpacing(0);
    // Expanding or collapsing the header shows or hides the panel through updateLinksVisibility.
    connect(group->header_, &CollapsibleHeader::expandedChanged, this,
            [group] { group->updateLinksVisibility(); });
    // Both go before the stretch, header then panel. Example: an empty bar has count 1, so the
    // header goes to 0 and the panel to 1.
    layout_->insertWidget(layout_->count() - 1, group->header_);
    layout_->insertWidget(layout_->count() - 1, group->panel_);
    return group;
}

NavigationGroup* NavigationBar::group(const QString& caption) const {
    for (const auto& group : groups_) {
        if (group->caption() == caption)
            return group.get();
    }
    return nullptr;
}

// Existing links are updated here; links added later read hintsShown_ in addLink.
void NavigationBar::setHintsShown(bool shown) {
    hintsShown_ = shown;
    for (const auto& group : groups_) {
        for (NavigationLink* link : group->links_)
            applyHint(*link);
    }
}

void NavigationBar::setGroupColor(const QColor& color) {
    for (const auto& group : groups_)
        group->header_->setBandColor(color);
}

void NavigationBar::applyHint(NavigationLink& link) const {
    const QAction* action = link.action();
    // An action without a tool tip of its own gives its text as one; a link shows no hint then.
    const QString hint = action->toolTip() == action->text() ? QString() : action->toolTip();
    // Only the tool tip is cleared; the status tip set by followAction stays.
    link.setToolTip(hintsShown_ ? hint : QString());
}

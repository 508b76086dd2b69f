#pragma once

#include <QList>
#include <QScrollArea>

#include <memory>
#include <vector>

class CollapsibleHeader;
class NavigationLink;
class QAbstractButton;
class QAction;
class QVBoxLayout;

// A group of the side bar: a band with the caption over a list of links. Each link shows
// and runs a QAction; the action's text is the link's caption and its tool tip the hint. A
// link follows its action's text, enabled state and visibility.
class NavigationGroup {
public:
    QString caption() const;
    QAction* addLink(const QString& caption, const QString& hint = {});
    void addLink(QAction* action);
    QList<QAction*> links() const;
    QAbstractButton* linkButton(const QAction* action) const;

    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    bool isExpanded() const;
    void setExpanded(bool expanded);
    CollapsibleHeader* headerWidget() const { return header_; }

private:
    friend class NavigationBar;
    NavigationGroup(class NavigationBar& bar);
    void updateLinksVisibility();

    NavigationBar& bar_;
    CollapsibleHeader* header_ = nullptr;
    QWidget* panel_ = nullptr;
    QVBoxLayout* linksLayout_ = nullptr;
    std::vector<NavigationLink*> links_;
    bool visible_ = true;
};

// The side bar of the module windows: groups of links ("View", "Maintain"), each group
// collapsible and able to be hidden.
class NavigationBar : public QScrollArea {
    Q_OBJECT
public:
    explicit NavigationBar(QWidget* parent = nullptr);
    ~NavigationBar() override;

    NavigationGroup* addGroup(const QString& caption);
    // By caption (exactly as given), or nullptr.
    NavigationGroup* group(const QString& caption) const;
    const std::vector<std::unique_ptr<NavigationGroup>>& groups() const { return groups_; }

    void setHintsShown(bool shown);
    bool hintsShown() const { return hintsShown_; }
    void setGroupColor(const QColor& color);

private:
    friend class NavigationGroup;
    void applyHint(NavigationLink& link) const;

    QVBoxLayout* layout_ = nullptr;
    bool hintsShown_ = true;
    std::vector<std::unique_ptr<NavigationGroup>> groups_;
};

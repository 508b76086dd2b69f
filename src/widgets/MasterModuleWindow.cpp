/*
 * Lays out a module window: a fixed-width navigation bar on the left, a tool bar over a stack of
 * pages on the right, and a record navigator at the tool bar's end. A page is added either already
 * built or as a builder; a builder's page is an empty QWidget until buildPage swaps in the real
 * one, which the index-taking accessors do first, except currentPageList. Tool menus, buttons and
 * the search box are inserted before toolBarEnd_, so they appear in the order added, ahead of the
 * navigator. Grid settings are kept so that pages built later get them as well.
 */
#include "MasterModuleWindow.h"

#include "store/AppState.h"
#include "widgets/DataGrid.h"
#include "widgets/NavigationBar.h"
#include "widgets/RecordNavigator.h"
#include "widgets/SubRecordPage.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

QToolButton* menuButton(const QString& caption, QMenu* menu) {
    auto* button = new QToolButton;
    button->setText(caption);
    button->setMenu(menu);
    // InstantPopup opens the menu on any press, since the button has no action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// A button that runs `action` and shows its caption.
QToolButton* actionButton(QAction* action) {
    auto* button = new QToolButton;
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

MasterModuleWindow::MasterModuleWindow(const QString& header, const ModuleParts& parts,
                                       QWidget* parent)
    : ModuleWindow(header, parent)
    , navigationBar_(new NavigationBar)
    , toolBar_(new QToolBar)
    , pages_(new QStackedWidget)
    , navigator_(new RecordNavigator) {
    navigationBar_->setObjectName(QString::fromLatin1(parts.navigationBar));
    navigationBar_->setFixedWidth(190);
    toolBar_->setObjectName(QString::fromLatin1(parts.toolBar));
    toolBar_->setMovable(false);
    toolBar_->setIconSize(QSize(16, 16));
    pages_->setObjectName(QString::fromLatin1(parts.pages));
    navigator_->setObjectName(QString::fromLatin1(parts.navigator));
    navigator_->setVisibleButtons(RecordNavigator::movementButtons());
    // toolBarEnd_ is the action before which later items are inserted; it starts as the navigator,
    // keeping that at the end.
    toolBarEnd_ = toolBar_->addWidget(navigator_);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(navigationBar_);
    auto* main = new QVBoxLayout;
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(toolBar_);
    main->addWidget(pages_, 1);
    body->addLayout(main, 1);
    content()->addLayout(body, 1);
}

MasterModuleWindow::~MasterModuleWindow() = default;

// Pages ----------------------------------------------------------------------------------------

int MasterModuleWindow::addPage(QWidget* page, const QString& headerSuffix, DataGrid* list) {
    // pageInfo_ and the stack grow together, so a page's index is the same in both; a built page
    // has no builder.
    pageInfo_.push_back({headerSuffix, list, {}});
    return pages_->addWidget(page);
}

int MasterModuleWindow::addPage(std::function<BuiltPage()> build, const QString& headerSuffix) {
    pageInfo_.push_back({headerSuffix, nullptr, std::move(build)});
    // An empty widget holds the page's place in the stack until it is built.
    return pages_->addWidget(new QWidget);
}

bool MasterModuleWindow::pageBuilt(int page) const {
    // at() throws for an index outside the pages added.
    return !pageInfo_.at(std::size_t(page)).build;
}

// The built page takes the stand-in's place, and the current page stays current.
void MasterModuleWindow::buildPage(int page) {
    Page& info = pageInfo_.at(std::size_t(page));
    if (!info.build)
        return;
    // The builder is cleared before it runs, so buildPage does nothing for this page while the
    // builder runs and ever after.
    const BuiltPage built = std::exchange(info.build, nullptr)();
    info.list = built.list;
    const int current = pages_->currentIndex();
    QWidget* standIn = pages_->widget(page);
    pages_->insertWidget(page, built.page);
    pages_->removeWidget(standIn);
    delete standIn;
    pages_->setCurrentIndex(current);
    // Settings given before this page was built reach it now.
    if (gridSettings_)
        applyGridSettingsWithin(*built.page, *gridSettings_);
}

QWidget* MasterModuleWindow::pageWidget(int page) {
    buildPage(page);
    return pages_->widget(page);
}

int MasterModuleWindow::currentPage() const {
    return pages_->currentIndex();
}

int MasterModuleWindow::pageCount() const {
    return pages_->count();
}

DataGrid* MasterModuleWindow::pageList(int page) {
    buildPage(page);
    return pageInfo_.at(std::size_t(page)).list;
}

DataGrid* MasterModuleWindow::currentPageList() const {
    return pageInfo_.at(std::size_t(currentPage())).list;
}

void MasterModuleWindow::showPage(int page) {
    buildPage(page);
    pages_->setCurrentIndex(page);
    // The header is the window title plus the page's suffix; the navigator follows the page's grid
    // and is hidden for a page without one.
    header()->setText(headerTitle() + pageInfo_.at(std::size_t(page)).headerSuffix);
    DataGrid* list = pageList(page);
    navigator_->setGrid(list);
    navigator_->setVisible(list != nullptr);
}

// Tool bar -------------------------------------------------------------------------------------

QMenu* MasterModuleWindow::makeMenu(const char* name, const QList<QAction*>& actions) {
    // The menu belongs to the window; a null action becomes a separator.
    auto* menu = new QMenu(this);
    menu->setObjectName(QString::fromLatin1(name));
    for (QAction* action : actions) {
        if (action)
            menu->addAction(action);
        else
            menu->addSeparator();
    }
    return menu;
}

QMenu* MasterModuleWindow::addToolMenu(const char* name, const QString& caption,
                                       const QList<QAction*>& actions) {
    QMenu* menu = makeMenu(name, actions);
    toolBar_->insertWidget(toolBarEnd_, menuButton(caption, menu));
    return menu;
}

void MasterModuleWindow::addToolAction(QAction* action) {
    toolBar_->insertWidget(toolBarEnd_, actionButton(action));
}

QComboBox* MasterModuleWindow::addSearchBox(const char* name, QAction* search, QMenu* go) {
    search_ = search;
    auto* caption = new QLabel(QStringLiteral("Search for "));
    searchBox_ = new QComboBox;
    searchBox_->setObjectName(QString::fromLatin1(name));
    searchBox_->setEditable(true);
    // NoInsert keeps typed texts out of the list; the list is filled only through
    // setSearchHistory.
    searchBox_->setInsertPolicy(QComboBox::NoInsert);
    searchBox_->setMinimumContentsLength(24);
    caption->setBuddy(searchBox_);
    searchBox_->installEventFilter(this);
    searchBox_->lineEdit()->installEventFilter(this);
    // The Go button opens the `go` menu when given, else runs the search action itself.
    QToolButton* goButton = go ? menuButton(QStringLiteral("Go"), go) : actionButton(search);

    // The group goes in before the old end, between two separators; its first separator then
    // becomes the end, so tools added later come before the search group.
    QAction* start = toolBar_->insertSeparator(toolBarEnd_);
    toolBar_->insertWidget(toolBarEnd_, caption);
    toolBar_->insertWidget(toolBarEnd_, searchBox_);
    toolBar_->insertWidget(toolBarEnd_, goButton);
    toolBar_->insertSeparator(toolBarEnd_);
    toolBarEnd_ = start;
    return searchBox_;
}

void MasterModuleWindow::setSearchHistory(const QStringList& texts) {
    // Signals are blocked while the list is rebuilt, and the typed text is put back because
    // clear() empties it.
    const QSignalBlocker block(searchBox_);
    const QString text = searchBox_->currentText();
    searchBox_->clear();
    searchBox_->addItems(texts);
    searchBox_->setEditText(text);
}

// Enter in the "Search for" box searches, once: the box passes the key on to its line edit, so
// whichever of the two has it first takes it.
bool MasterModuleWindow::eventFilter(QObject* watched, QEvent* event) {
    // Both the combo box and its line edit are watched, and returning true consumes the key, so
    // the search runs once.
    if (searchBox_ && (watched == searchBox_ || watched == searchBox_->lineEdit()) &&
        event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            search_->trigger();
            return true;
        }
    }
    return ModuleWindow::eventFilter(watched, event);
}

// Settings -------------------------------------------------------------------------------------

void MasterModuleWindow::applyGridSettings(const SystemSettingsValues& settings) {
    // A copy is kept for pages built later; hints are shown only when ShowHint is exactly 1.
    gridSettings_ = std::make_unique<SystemSettingsValues>(settings);
    applyGridSettingsWithin(*this, settings);
    navigationBar_->setHintsShown(settings.ShowHint == 1);
}

// The grids built so far take the settings; a sub-record page keeps them for the grid it has
// not built yet.
void MasterModuleWindow::applyGridSettingsWithin(QWidget& part,
                                                 const SystemSettingsValues& settings) {
    // findChildren searches every level below the part; the part itself is added when it is a
    // grid, which a built page can be.
    QList<DataGrid*> grids = part.findChildren<DataGrid*>();
    if (auto* grid = qobject_cast<DataGrid*>(&part))
        grids << grid;
    for (DataGrid* grid : grids)
        grid->applySettings(settings);
    // A sub-record page builds its grid later, so it keeps the settings until then.
    for (SubRecordPage* page : part.findChildren<SubRecordPage*>())
        page->setGridSettings(settings);
}

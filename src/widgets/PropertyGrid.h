#pragma once

#include <QColor>
#include <QScrollArea>
#include <QStringList>
#include <QVariant>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Dataset;
class PropertyGrid;
class PropertyRow;
class QVBoxLayout;

// How a property row edits its field.
struct PropertyEditor {
    enum class Kind { CheckBox, Spin, FontName, DropDown, Text, Button, Shown };

    Kind kind = Kind::Text;
    int minimum = 0;       // Spin
    int maximum = INT_MAX; // Spin
    QStringList items;     // DropDown: the fixed choices, stored as their text
    int maxLength = 0;     // Text and Button: characters; 0 takes the field's width
    // Button: called by the "..." button; it may set the row's value.
    std::function<void(PropertyRow&)> onButton;
    // Shown: the text the row shows for the dataset's current row; the row cannot be edited.
    std::function<QString(const Dataset&)> shownText;

    // Stores 1 and 0 in an integer field, true and false in a Boolean one.
    static PropertyEditor checkBox() { return of(Kind::CheckBox); }
    static PropertyEditor spin(int minimum, int maximum = INT_MAX) {
        PropertyEditor e = of(Kind::Spin);
        e.minimum = minimum;
        e.maximum = maximum;
        return e;
    }
    // One of the installed font families; a stored family that is not installed is shown too.
    static PropertyEditor fontName() { return of(Kind::FontName); }
    static PropertyEditor dropDown(const QStringList& items) {
        PropertyEditor e = of(Kind::DropDown);
        e.items = items;
        return e;
    }
    static PropertyEditor text(int maxLength = 0) {
        PropertyEditor e = of(Kind::Text);
        e.maxLength = maxLength;
        return e;
    }
    static PropertyEditor button(std::function<void(PropertyRow&)> onButton, int maxLength = 0) {
        PropertyEditor e = of(Kind::Button);
        e.onButton = std::move(onButton);
        e.maxLength = maxLength;
        return e;
    }

    // A read-only row showing what `text` makes of the current row (several fields, or a
    // field through a display rule).
    static PropertyEditor shown(std::function<QString(const Dataset&)> text) {
        PropertyEditor e = of(Kind::Shown);
        e.shownText = std::move(text);
        return e;
    }

private:
    static PropertyEditor of(Kind kind) {
        PropertyEditor e;
        e.kind = kind;
        return e;
    }
};

// An editor row of a property grid, bound by name to a field of the grid's dataset.
class PropertyRow {
public:
    QString fieldName() const { return field_; }
    QString caption() const;
    QString hint() const { return hint_; }
    const PropertyEditor& editor() const { return editor_; }
    // The widget that edits the value (for the "..." button row, its text box).
    QWidget* editorWidget() const { return input_; }
    QWidget* buttonWidget() const { return button_; }

    // The field's value in the dataset's current row.
    QVariant value() const;
    // Writes the value to the field as a change made in the row would (auto-edit, and a post
    // when the row posts at once), and shows it.
    void setValue(const QVariant& value);

    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    // Whether a change is posted at once; by default the grid's switch decides.
    void setPostsAtOnce(bool atOnce) { postsAtOnce_ = atOnce; }
    bool postsAtOnce() const;

private:
    friend class PropertyGrid;
    friend class PropertyCategory;
    PropertyRow(PropertyGrid& grid, const QString& field, const QString& caption,
                PropertyEditor editor, const QString& hint);
    void buildEditor();
    void show(const QVariant& value);
    void applyHint(bool shown);

    PropertyGrid& grid_;
    QString field_;
    QString hint_;
    PropertyEditor editor_;
    QWidget* rowWidget_ = nullptr;
    QWidget* input_ = nullptr;
    QWidget* button_ = nullptr;
    bool visible_ = true;
    std::optional<bool> postsAtOnce_;
};

// A collapsible group of rows with a bold caption on a shaded band.
class PropertyCategory {
public:
    QString caption() const { return caption_; }
    PropertyRow* addRow(const QString& field, const QString& caption, const PropertyEditor& editor,
                        const QString& hint = {});
    const std::vector<std::unique_ptr<PropertyRow>>& rows() const { return rows_; }

    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    bool isExpanded() const;
    void setExpanded(bool expanded);
    QWidget* headerWidget() const { return header_; }

private:
    friend class PropertyGrid;
    friend class PropertyRow;
    PropertyCategory(PropertyGrid& grid, const QString& caption);
    void updateRowVisibility();

    PropertyGrid& grid_;
    QString caption_;
    QWidget* header_ = nullptr;
    bool visible_ = true;
    std::vector<std::unique_ptr<PropertyRow>> rows_;
};

// A two-column grid of captions and editors in categories, bound to the current row of a
// dataset. Each change is written to the field at once; the row is posted at once or left in
// edit for the window to post, as the grid (or the row) says. The editors show the values of
// the current row again whenever the dataset moves or its values change.
class PropertyGrid : public QScrollArea {
    Q_OBJECT
public:
    explicit PropertyGrid(QWidget* parent = nullptr);
    ~PropertyGrid() override;

    void setDataset(Dataset* dataset);
    Dataset* dataset() const { return dataset_; }
    // The Options window posts each change at once; the Notebook Preferences window posts
    // when it closes.
    void setPostChangesAtOnce(bool atOnce) { postAtOnce_ = atOnce; }
    bool postChangesAtOnce() const { return postAtOnce_; }

    PropertyCategory* addCategory(const QString& caption);
    // By caption (exactly as given), or nullptr.
    PropertyCategory* category(const QString& caption) const;
    // The row bound to a field (case-insensitive), or nullptr.
    PropertyRow* row(const QString& fieldName) const;

    // The band colour of the category rows; by default a shade of the window colour.
    void setCategoryColor(const QColor& color);
    QColor categoryColor() const { return categoryColor_; }
    void setHintsShown(bool shown);

public Q_SLOTS:
    // Shows the values of the dataset's current row in every editor.
    void readValues();

private:
    friend class PropertyRow;
    friend class PropertyCategory;
    // A change made in a row; `mayPost` is false while text is being typed.
    void write(PropertyRow& row, const QVariant& value, bool mayPost);
    void post(PropertyRow& row);
    void updateCaptionWidth();

    Dataset* dataset_ = nullptr;
    bool postAtOnce_ = false;
    bool hintsShown_ = true;
    bool reading_ = false; // editors are being filled from the dataset, not by the user
    bool writing_ = false; // a change is being written to the dataset
    QColor categoryColor_;
    QWidget* canvas_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    std::vector<std::unique_ptr<PropertyCategory>> categories_;
};

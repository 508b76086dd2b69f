#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

// A module window embedded in the main window's display panel: a header label across the top
// and the module's own content below it.
class ModuleWindow : public QWidget {
    Q_OBJECT
public:
    explicit ModuleWindow(const QString& header, QWidget* parent = nullptr);

    QLabel* header() const { return header_; }

protected:
    QVBoxLayout* content() const { return content_; }

private:
    QLabel* header_;
    QVBoxLayout* content_;
};

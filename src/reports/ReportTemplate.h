#pragma once

#include <QColor>
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

// What went wrong with a report: a template that is missing, not XML or names an unknown link
// or field. The message names the file.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

// The fields a template may name: each link's name with the fields of its dataset.
struct LinkFields {
    QString link;
    QStringList fields;
};

// A piece of a text object: a literal, a field of a link, or a value of the report itself.
struct TextPart {
    enum class Kind { Literal, Field, Page, TotalPages, Today };
    Kind kind = Kind::Literal;
    QString text;        // the literal, or the field's name
    int link = -1;       // index of the link in the report's list
    bool asDate = false; // an ISO date shown as "12 Mar 1890"
};

// One object of a band. Positions and sizes are in layout dots (see ReportTemplate::dotsPerInch),
// relative to the band's top left corner.
struct ReportObject {
    enum class Kind { Text, Memo, Rich, CheckBox, Line, Frame };
    Kind kind = Kind::Text;
    QRectF rect;
    std::vector<TextPart> parts; // Text and Memo; Rich and CheckBox take their one field here
    QFont font;                  // pixel-sized in dots, so that it draws alike on every device
    QColor color = Qt::black;
    QColor background; // invalid: none
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool border = false;
    double lineWidth = 0; // lines, frames and borders

    // Memo and rich-text objects grow with their text and break across pages.
    bool flows() const { return kind == Kind::Memo || kind == Kind::Rich; }
};

struct Band {
    double height = 0; // dots
    std::vector<ReportObject> objects;
    bool startNewPage = false; // each instance starts on a page of its own

    bool isEmpty() const { return height <= 0 && objects.empty(); }
    bool flows() const;
};

// The bands of a detail link, printed under each master row that has detail rows.
struct DetailSection {
    int link = -1;
    Band header, data, footer;
};

// Master rows grouped by the value of an expression: a header when it changes, a footer after
// the last row of each group.
struct GroupSection {
    std::vector<TextPart> expression;
    Band header, footer;
};

// A report template: the page, the bands and the links they take their data from.
//
// The file is XML (see docs/report-templates.md):
//   <report title="..." paper="A4" orientation="portrait" margins="15 15 15 15">
//     <pageHeader height="12"> objects </pageHeader>   <pageFooter>   <title>   <summary>
//     <master link="frxDBMaster"> <header/> <group expression="[frxDBMaster.name]"> <header/>
//       <footer/> </group> <data/> <detail link="frxDBDetail_1"> <header/> <data/> <footer/>
//       </detail> <footer/> </master>
//   </report>
// with the objects <text>, <memo>, <rich>, <check>, <line> and <frame>, measured in millimetres.
struct ReportTemplate {
    static constexpr double dotsPerInch = 300.0;
    static double dotsFromMm(double mm) { return mm * dotsPerInch / 25.4; }

    QString fileName;
    QString title;
    QPageLayout pageLayout;
    Band reportTitle, pageHeader, pageFooter, masterHeader, masterData, masterFooter, summary;
    int masterLink = 0;
    std::optional<GroupSection> group;
    std::vector<DetailSection> details;

    // Reads the template at `path`; every link and field it names must be among `links`
    // (master first). Throws ReportError naming the file and what is wrong.
    static ReportTemplate load(const QString& path, const std::vector<LinkFields>& links);
};

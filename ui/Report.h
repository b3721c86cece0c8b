// Our report engine: templates stored as files, named objects and bands,
// a prepared model of pages that tests read without a printer, printing
// through the print-dialog seam and rendering to PDF.
//
// Positions and sizes are millimetres; the list templates were drawn in
// 1/96-inch units, which MmFromUnits converts.
//
// Template files (forms/*.rpt) are JSON:
//   { "name": "...", "units": "mm" | "96dpi",
//     "pages": [ { "name": "Page1", "paper": [210, 297],
//                  "orientation": "portrait" | "landscape",
//                  "margins": [left, top, right, bottom],        (always mm)
//                  "objects": [ ... ],
//                  "bands": [ { "name": "MasterData",
//                               "kind": "title" | "masterData" | "pageFooter" | "reportFooter",
//                               "top": 0, "height": 28, "canSplit": true,
//                               "objects": [ ... ] } ] } ] }
// An object: { "name", "kind": "memo" | "picture" | "line" | "shape",
//   "rect": [left, top, width, height] (in "units"; a line runs from the
//   top-left to the bottom-right corner, so one of width/height is 0),
//   memo: "text" or "lines", "font", "size" (pt), "bold", "color", "fill",
//         "halign": "left" | "center" | "right", "valign": "top" | "center" | "bottom",
//         "wordWrap", "frame", "lineHeight" (in "units"), "expand" ([DATE]);
//   picture: "picture" (":/art/..." or a file);
//   line and shape: "stroke" (a colour or "none"), "strokeWidth" (mm), "fill" }
// Colours are "#rrggbb" or a named colour. Texts are plain (no markup).
#pragma once

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <stdexcept>

class QPainter;
class QPrinter;
class QWidget;

inline double MmFromUnits(double units) { return units / 3.77953; }

// A template that cannot be read, an unknown name, or a printer that cannot
// be started. Callers' guards turn it into a message.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// The installed family that prints like a template's family (Arial,
// Verdana, Courier New...), so a print looks the same on every machine.
QString PrintFontFamily(const QString& templateFamily);

// "Stampa eseguita in data dd/mm/yyyy alle ore hh:mm:ss" from the clock seam.
QString PrintedOnText();

struct ReportObject {
    enum Kind { Memo, Picture, Line, Shape };
    QString name;
    Kind kind = Memo;
    QRectF rect;  // mm, relative to the page's printable area or to its band
    // Memo
    QStringList lines;  // the memo's text, one entry per line
    QString fontFamily = QStringLiteral("Arial");
    double fontPt = 10;
    bool bold = false;
    QColor color = Qt::black;
    QColor fill;  // invalid: no fill
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;  // lines are clipped at the right edge when false
    bool frame = false;     // thin outline around the box
    double lineMm = 0;      // line pitch of a multi-line memo; 0: from the font size
    bool expand = false;    // "[DATE]" becomes the date of printing when prepared
    // Picture: a resource or file path
    QString picture;
    // Line and shape
    QColor stroke = Qt::black;
    double strokeMm = 0.2;

    QString text() const { return lines.join(QLatin1Char('\n')); }
    double linePitch() const;  // mm
    QFont font() const;        // the installed family, at fontPt
};

struct ReportBand {
    enum Kind { Title, MasterData, PageFooter, ReportFooter };
    QString name;
    Kind kind = MasterData;
    double top = 0;     // mm, as drawn in the template (the order on the page)
    double height = 0;  // mm
    bool canSplit = false;
    QVector<ReportObject> objects;
};

struct ReportPage {
    QString name;
    QSizeF paper{210, 297};  // mm, portrait
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};
    QVector<ReportObject> objects;  // placed directly on the page
    QVector<ReportBand> bands;
};

// One laid-out page: every object with its final rectangle on the page
// (mm from the paper's top-left corner, margins included) and its lines.
struct PreparedPage {
    QSizeF paper;  // mm as oriented
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QVector<ReportObject> items;

    // The first item of that name, or nullptr.
    const ReportObject* item(const QString& name) const;
    QVector<const ReportObject*> itemsNamed(const QString& name) const;
};

class Report {
public:
    // Loads a template (a file or a ":/" resource). Throws on a malformed one.
    void load(const QString& path);
    const QString& name() const { return m_name; }
    // One template may serve several prints, each under its own name.
    void setName(const QString& name) { m_name = name; }

    ReportPage* findPage(const QString& name);
    ReportBand* findBand(const QString& name);
    ReportObject* findObject(const QString& name);  // on pages or in bands

    // Shortcuts that throw when the object does not exist.
    void setText(const QString& memo, const QString& text);
    void setLines(const QString& memo, const QStringList& lines);
    void setHeight(const QString& objectOrBand, double mm);
    void setOrientation(const QString& page, QPageLayout::Orientation o);
    // A picture's image (a resource or file path).
    void setPicture(const QString& picture, const QString& path);
    // Gives an object another name; throws when it does not exist or the
    // new name is taken.
    void renameObject(const QString& from, const QString& to);

    // Lays out the pages, discarding any earlier preparation.
    const QVector<PreparedPage>& prepare();
    const QVector<PreparedPage>& prepared() const { return m_prepared; }

    // Asks for printer, pages and copies through the print-dialog seam and
    // prints the prepared pages. False when the user cancelled. Throws when
    // the printer cannot be started.
    bool print(QWidget* parent = nullptr);
    // The prepared pages as a PDF file (tests, and printing to a file).
    void renderPdf(const QString& path);
    // Paints the prepared pages on a printer the caller set up; pages are
    // 1-based, 0 meaning the first or the last. Throws when the printer
    // cannot be started.
    void paint(QPrinter& printer, int fromPage = 0, int toPage = 0);
    // Paints one prepared page (0-based) on any device; dotsPerMm scales
    // millimetres to the painter's coordinates (tests render to an image).
    void paintPage(QPainter& painter, int index, double dotsPerMm) const;

private:
    void paintSequence(QPrinter& printer, const QVector<int>& pages);
    void checkNamesUnique() const;

    QString m_name;
    QVector<ReportPage> m_pages;
    QVector<PreparedPage> m_prepared;
};

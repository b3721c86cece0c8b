// Our report engine: templates stored as files, named objects and bands,
// a prepared model of pages that tests read without a printer, printing
// through the print-dialog seam and rendering to PDF.
//
// Positions and sizes are millimetres; the list templates were drawn in
// 1/96-inch units, which MmFromUnits converts.
#pragma once

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

class QPainter;
class QPrinter;
class QWidget;

inline double MmFromUnits(double units) { return units / 3.77953; }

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
    // Picture: a resource or file path
    QString picture;
    // Line and shape
    QColor stroke = Qt::black;
    double strokeMm = 0.2;

    QString text() const { return lines.join(QLatin1Char('\n')); }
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
    QVector<ReportObject> items;
};

class Report {
public:
    // Loads a template (a file or a ":/" resource). Throws on a malformed one.
    void load(const QString& path);
    const QString& name() const { return m_name; }

    ReportPage* findPage(const QString& name);
    ReportBand* findBand(const QString& name);
    ReportObject* findObject(const QString& name);  // on pages or in bands

    // Shortcuts that throw when the object does not exist.
    void setText(const QString& memo, const QString& text);
    void setLines(const QString& memo, const QStringList& lines);
    void setHeight(const QString& objectOrBand, double mm);
    void setOrientation(const QString& page, QPageLayout::Orientation o);

    // Lays out the pages, discarding any earlier preparation.
    const QVector<PreparedPage>& prepare();
    const QVector<PreparedPage>& prepared() const { return m_prepared; }

    // Asks for printer, pages and copies through the print-dialog seam and
    // prints the prepared pages. False when the user cancelled. Throws when
    // the printer cannot be started.
    bool print(QWidget* parent = nullptr);
    // The prepared pages as a PDF file (tests, and printing to a file).
    void renderPdf(const QString& path);
    // Paints the prepared pages on a printer the caller set up.
    void paint(QPrinter& printer, int fromPage = 0, int toPage = 0);

private:
    QString m_name;
    QVector<ReportPage> m_pages;
    QVector<PreparedPage> m_prepared;
};

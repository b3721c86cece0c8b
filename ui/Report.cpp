/*
 * Turns a JSON print template into positioned pages and draws them on a printer, a PDF or another
 * painter. load() checks the template and fills the page, band and object tree, which the setters
 * may then edit by name. prepare() runs a Layout over each template page and stores the finished
 * pages in m_prepared, with positions in millimetres from the paper's corner. Painting reads just
 * that list and multiplies by dots per millimetre, so one layout serves every device. The setters
 * do not touch m_prepared, and printing calls prepare() just when the list is empty, so call
 * prepare() again after an edit to pages already laid out.
 */
#include "ui/Report.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "core/Env.h"
#include "ui/Seams.h"
#include "core/TextRoutines.h"

namespace {

// Tolerance for comparing positions in millimetres, and for counts of lines when a distance is
// divided by a pitch. Sums of pitches pick up rounding: 3 × 0.1 comes out slightly above 0.3, and
// an exact comparison there could leave a sliver of a band or push a line onto the wrong side of a
// cut.
constexpr double kEps = 1e-6;
constexpr double kTextPaddingMm = 0.5;  // keeps text off the edge of a filled box
// Sets the writer's resolution and also the scale in renderPdf(), 600 / 25.4 or about 23.6 dots
// per millimetre. The two must agree or the page is drawn at the wrong size.
constexpr double kPdfDpi = 600;

// ---- Reading templates ----------------------------------------------------

[[noreturn]] void Malformed(const QString& path, const QString& why)
{
    // Being noreturn, this lets the callers go on after a failed check without an else, for
    // instance to index a list whose length was just tested.
    throw ReportError(QStringLiteral("Modello di stampa non valido (") + path + QStringLiteral("): ") + why);
}

// Typed access to the template's JSON, with one method per value type and the read methods for
// objects, bands and pages built on top. A missing optional key yields the fallback, while a key
// that is present with the wrong type is refused through Malformed, so a mistyped value is not
// silently replaced by a default.
class TemplateReader {
public:
    TemplateReader(const QString& path, double scale) : m_path(path), m_scale(scale) {}

    // Returns the raw number with no unit conversion. Callers reading a length in template units
    // must pass the result through units().
    double number(const QJsonObject& o, const char* key, double fallback, bool required = false) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) {
            if (required)
                Malformed(m_path, QStringLiteral("manca \"%1\"").arg(QLatin1String(key)));
            return fallback;
        }
        if (!v.isDouble() || !std::isfinite(v.toDouble()))
            Malformed(m_path, QStringLiteral("\"%1\" non è un numero").arg(QLatin1String(key)));
        return v.toDouble();
    }

    QString text(const QJsonObject& o, const char* key, const QString& fallback, bool required = false) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined()) {
            if (required)
                Malformed(m_path, QStringLiteral("manca \"%1\"").arg(QLatin1String(key)));
            return fallback;
        }
        if (!v.isString())
            Malformed(m_path, QStringLiteral("\"%1\" non è un testo").arg(QLatin1String(key)));
        return v.toString();
    }

    bool flag(const QJsonObject& o, const char* key, bool fallback) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            Malformed(m_path, QStringLiteral("\"%1\" non è vero o falso").arg(QLatin1String(key)));
        return v.toBool();
    }

    // Has no fallback: a missing key is not an array and is refused, so an optional list must be
    // tested with contains() first, as readPage does for the margins. The exact count lets callers
    // index the result directly.
    QVector<double> numbers(const QJsonObject& o, const char* key, int count) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isArray() || v.toArray().size() != count)
            Malformed(m_path, QStringLiteral("\"%1\" deve avere %2 numeri").arg(QLatin1String(key)).arg(count));
        QVector<double> out;
        for (const QJsonValue& n : v.toArray()) {
            if (!n.isDouble() || !std::isfinite(n.toDouble()))
                Malformed(m_path, QStringLiteral("\"%1\" deve avere %2 numeri").arg(QLatin1String(key)).arg(count));
            out << n.toDouble();
        }
        return out;
    }

    // Gives three distinct results: the fallback when the key is absent, an invalid QColor for
    // "none", and a real colour otherwise. The painting code takes an invalid colour to mean that
    // nothing is drawn, so a missing stroke is black while a stroke of "none" has no line.
    QColor colour(const QJsonObject& o, const char* key, const QColor& fallback) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        const QString s = v.toString();
        if (!v.isString())
            Malformed(m_path, QStringLiteral("\"%1\" non è un colore").arg(QLatin1String(key)));
        if (s == QLatin1String("none"))
            return QColor();
        QColor c = QColor::fromString(s);
        if (!c.isValid())
            Malformed(m_path, QStringLiteral("colore sconosciuto: ") + s);
        return c;
    }

    // An absent key counts as an empty list, which lets pages without bands and bands without
    // objects load with no special case.
    QJsonArray array(const QJsonObject& o, const char* key) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return QJsonArray();
        if (!v.isArray())
            Malformed(m_path, QStringLiteral("\"%1\" non è un elenco").arg(QLatin1String(key)));
        return v.toArray();
    }

    QJsonObject object(const QJsonValue& v, const QString& what) const
    {
        if (!v.isObject())
            Malformed(m_path, what + QStringLiteral(" non è un oggetto"));
        return v.toObject();
    }

    // Converts a template length to millimetres. Rectangles, band tops and heights, and line
    // heights go through it; paper, margins and stroke widths are taken as millimetres, and font
    // sizes as points, whatever units the template declares.
    double units(double v) const { return v * m_scale; }

    ReportObject readObject(const QJsonValue& value) const
    {
        const QJsonObject o = object(value, QStringLiteral("un elemento"));
        ReportObject r;
        r.name = text(o, "name", QString(), true);
        if (r.name.isEmpty())
            Malformed(m_path, QStringLiteral("un elemento senza nome"));
        const QString kind = text(o, "kind", QString(), true);
        if (kind == QLatin1String("memo"))
            r.kind = ReportObject::Memo;
        else if (kind == QLatin1String("picture"))
            r.kind = ReportObject::Picture;
        else if (kind == QLatin1String("line"))
            r.kind = ReportObject::Line;
        else if (kind == QLatin1String("shape"))
            r.kind = ReportObject::Shape;
        else
            Malformed(m_path, QStringLiteral("tipo di elemento sconosciuto: ") + kind);
        const QVector<double> rect = numbers(o, "rect", 4);
        if (rect[2] < 0 || rect[3] < 0)
            Malformed(m_path, r.name + QStringLiteral(": dimensioni negative"));
        // The position may be negative but the size may not. The origin is the band's corner for
        // an object in a band, and the corner inside the margins for one that belongs to the page.
        r.rect = QRectF(units(rect[0]), units(rect[1]), units(rect[2]), units(rect[3]));

        // When both keys are present "lines" wins and "text" is not read. An empty text leaves the
        // list empty, whereas splitting it would give one blank line.
        if (o.contains(QLatin1String("lines"))) {
            for (const QJsonValue& l : array(o, "lines")) {
                if (!l.isString())
                    Malformed(m_path, r.name + QStringLiteral(": righe non di testo"));
                r.lines << l.toString();
            }
        } else {
            const QString t = text(o, "text", QString());
            if (!t.isEmpty())
                r.lines = t.split(QLatin1Char('\n'));
        }
        // The member's own initial value is passed as the fallback, so defaults for font, size and
        // stroke width stay with ReportObject's declaration.
        r.fontFamily = text(o, "font", r.fontFamily);
        r.fontPt = number(o, "size", r.fontPt);
        // A size above zero matters beyond drawing: linePitch() derives from it when no line
        // height is set, and the layout divides by that pitch.
        if (r.fontPt <= 0)
            Malformed(m_path, r.name + QStringLiteral(": corpo del carattere non valido"));
        r.bold = flag(o, "bold", false);
        r.color = colour(o, "color", Qt::black);
        r.fill = colour(o, "fill", QColor());
        r.stroke = colour(o, "stroke", Qt::black);
        r.strokeMm = number(o, "strokeWidth", r.strokeMm);
        r.wordWrap = flag(o, "wordWrap", false);
        r.frame = flag(o, "frame", false);
        r.expand = flag(o, "expand", false);
        // Zero, the default, means that no line height was given, and linePitch() then works it
        // out from the font size.
        r.lineMm = units(number(o, "lineHeight", 0));
        if (r.lineMm < 0 || r.strokeMm < 0)
            Malformed(m_path, r.name + QStringLiteral(": misura negativa"));
        r.picture = text(o, "picture", QString());

        Qt::Alignment h = Qt::AlignLeft;
        const QString ha = text(o, "halign", QStringLiteral("left"));
        if (ha == QLatin1String("center"))
            h = Qt::AlignHCenter;
        else if (ha == QLatin1String("right"))
            h = Qt::AlignRight;
        else if (ha != QLatin1String("left"))
            Malformed(m_path, r.name + QStringLiteral(": allineamento sconosciuto ") + ha);
        Qt::Alignment v = Qt::AlignVCenter;
        const QString va = text(o, "valign", QStringLiteral("center"));
        if (va == QLatin1String("top"))
            v = Qt::AlignTop;
        else if (va == QLatin1String("bottom"))
            v = Qt::AlignBottom;
        else if (va != QLatin1String("center"))
            Malformed(m_path, r.name + QStringLiteral(": allineamento sconosciuto ") + va);
        // Holds one horizontal and one vertical flag together; PaintMemo separates them again with
        // Qt's alignment masks.
        r.align = h | v;
        return r;
    }

    QVector<ReportObject> readObjects(const QJsonObject& o) const
    {
        QVector<ReportObject> out;
        for (const QJsonValue& v : array(o, "objects"))
            out << readObject(v);
        return out;
    }

    ReportBand readBand(const QJsonValue& value) const
    {
        const QJsonObject o = object(value, QStringLiteral("una banda"));
        ReportBand b;
        b.name = text(o, "name", QString(), true);
        if (b.name.isEmpty())
            Malformed(m_path, QStringLiteral("una banda senza nome"));
        const QString kind = text(o, "kind", QString(), true);
        if (kind == QLatin1String("title"))
            b.kind = ReportBand::Title;
        else if (kind == QLatin1String("masterData"))
            b.kind = ReportBand::MasterData;
        else if (kind == QLatin1String("pageFooter"))
            b.kind = ReportBand::PageFooter;
        else if (kind == QLatin1String("reportFooter"))
            b.kind = ReportBand::ReportFooter;
        else
            Malformed(m_path, QStringLiteral("tipo di banda sconosciuto: ") + kind);
        // The top serves to order bands of the same kind and is not a position on the page, since
        // the layout stacks bands one below the other. That is why it may be left out while the
        // height may not.
        b.top = units(number(o, "top", 0));
        b.height = units(number(o, "height", 0, true));
        if (b.height < 0)
            Malformed(m_path, b.name + QStringLiteral(": altezza negativa"));
        b.canSplit = flag(o, "canSplit", false);
        b.objects = readObjects(o);
        return b;
    }

    ReportPage readPage(const QJsonValue& value) const
    {
        const QJsonObject o = object(value, QStringLiteral("una pagina"));
        ReportPage p;
        p.name = text(o, "name", QString(), true);
        if (p.name.isEmpty())
            Malformed(m_path, QStringLiteral("una pagina senza nome"));
        // The two sides can come in either order: [297, 210] is stored as 210 × 297 below, and
        // "orientation" alone decides whether the page lies on its side.
        const QVector<double> paper = numbers(o, "paper", 2);
        if (paper[0] <= 0 || paper[1] <= 0)
            Malformed(m_path, p.name + QStringLiteral(": formato della carta non valido"));
        // Kept upright; the orientation turns it.
        p.paper = QSizeF(std::min(paper[0], paper[1]), std::max(paper[0], paper[1]));
        const QString orientation = text(o, "orientation", QStringLiteral("portrait"));
        if (orientation == QLatin1String("portrait"))
            p.orientation = QPageLayout::Portrait;
        else if (orientation == QLatin1String("landscape"))
            p.orientation = QPageLayout::Landscape;
        else
            Malformed(m_path, p.name + QStringLiteral(": orientamento sconosciuto ") + orientation);
        // Margins come in QMarginsF order: left, top, right, bottom. Without the key the page
        // keeps the default from its declaration.
        if (o.contains(QLatin1String("margins"))) {
            const QVector<double> m = numbers(o, "margins", 4);
            for (double x : m)
                if (x < 0)
                    Malformed(m_path, p.name + QStringLiteral(": margini negativi"));
            p.margins = QMarginsF(m[0], m[1], m[2], m[3]);
        }
        p.objects = readObjects(o);
        for (const QJsonValue& v : array(o, "bands"))
            p.bands << readBand(v);
        return p;
    }

private:
    QString m_path;
    double m_scale;
};

// ---- Laying out ------------------------------------------------------------

QSizeF OrientedPaper(const ReportPage& p)
{
    return p.orientation == QPageLayout::Landscape ? p.paper.transposed() : p.paper;
}

// Works on a copy, so the template keeps its [DATE] marker and a later prepare() can put in the
// date of that day.
ReportObject Expanded(ReportObject o)
{
    if (o.kind == ReportObject::Memo && o.expand) {
        const QString date = DateToText(Env::clock().today());
        for (QString& line : o.lines)
            line.replace(QStringLiteral("[DATE]"), date);
    }
    return o;
}

// A memo of several lines that a page break may cut between two lines.
bool SplitsByLines(const ReportObject& o)
{
    // Word-wrapped memos are left out because their line breaks are decided when the text is
    // drawn, so the layout has no line positions to cut at.
    return o.kind == ReportObject::Memo && !o.wordWrap && o.lines.size() > 1;
}

// Places one template page on as many prepared pages as its bands need. Bands flow downwards from
// m_y: first titles, then master data, then report footers, while page footers hold a reserved
// strip at the bottom of each page. It keeps references to the template page and to the output
// list, so both must outlive it, and the template must not change during run().
class Layout {
public:
    Layout(const ReportPage& page, QVector<PreparedPage>& out) : m_page(page), m_out(out)
    {
        const QSizeF paper = OrientedPaper(page);
        m_left = page.margins.left();
        m_areaTop = page.margins.top();
        // Measured from the paper's top edge: a page 297 mm high with a bottom margin of 10 has
        // its area end at 287.
        m_areaBottom = paper.height() - page.margins.bottom();
    }

    void run()
    {
        // A page without bands still yields exactly one prepared page, holding the page's own
        // objects.
        if (m_page.bands.isEmpty()) {
            startPage();
            finishPage();
            return;
        }
        // Collects pointers into the template's bands, ordered by top. The sort is stable, so
        // bands with equal tops stay in template order.
        auto ofKind = [this](ReportBand::Kind kind) {
            QVector<const ReportBand*> bands;
            for (const ReportBand& b : m_page.bands)
                if (b.kind == kind)
                    bands << &b;
            std::stable_sort(bands.begin(), bands.end(),
                             [](const ReportBand* a, const ReportBand* b) { return a->top < b->top; });
            return bands;
        };
        // Must come before the first placeBand(), which subtracts the height of the footers from
        // the room on every page.
        m_pageFooters = ofKind(ReportBand::PageFooter);
        m_pageFooterHeight = 0;
        for (const ReportBand* b : m_pageFooters)
            m_pageFooterHeight += b->height;

        startPage();
        for (const ReportBand* b : ofKind(ReportBand::Title))
            placeBand(*b);
        for (const ReportBand* b : ofKind(ReportBand::MasterData))
            placeBand(*b);
        for (const ReportBand* b : ofKind(ReportBand::ReportFooter))
            placeBand(*b);
        finishPage();
    }

private:
    // Begins a page with the template page's own objects, so they repeat on each page. Items are
    // painted in list order, so these lie beneath the bands added afterwards.
    void startPage()
    {
        m_current = PreparedPage();
        m_current.paper = OrientedPaper(m_page);
        m_current.orientation = m_page.orientation;
        for (const ReportObject& o : m_page.objects) {
            ReportObject item = Expanded(o);
            item.rect.translate(m_left, m_areaTop);
            m_current.items << item;
        }
        m_y = m_areaTop;
    }

    // Stacks the page footers upwards from the bottom margin by their total height: two of 5 and
    // 10 mm in an area ending at 287 start at 272 and 277. They are emitted here and not as the
    // page opens, so they are painted over the flowing bands.
    void finishPage()
    {
        double y = m_areaBottom - m_pageFooterHeight;
        for (const ReportBand* b : m_pageFooters) {
            emitFragment(*b, 0, b->height, y);
            y += b->height;
        }
        m_out << m_current;
    }

    void newPage()
    {
        finishPage();
        startPage();
    }

    // True once a band with some height has been placed on this page. placeBand() relies on it to
    // stop: on a fresh page it is false, so a band that does not fit is emitted anyway and no
    // endless run of blank pages can follow.
    bool pageHasBands() const { return m_y > m_areaTop + kEps; }

    // Places a band at m_y, breaking it over pages where allowed. The variable s is how much of
    // the band is already out. A splittable band of 100 mm with 60 mm of room, and nothing in the
    // way of the cut, gives [0, 60) here and [60, 100) on the next page, leaving m_y 40 mm below
    // the top of the area.
    void placeBand(const ReportBand& band)
    {
        double s = 0;
        for (;;) {
            const double avail = m_areaBottom - m_pageFooterHeight - m_y;
            const double remaining = band.height - s;
            if (remaining <= avail + kEps) {
                emitFragment(band, s, band.height, m_y);
                m_y += remaining;
                return;
            }
            // A band that may not split moves whole to a new page. The same happens when no room
            // is left, since a cut there would yield an empty part.
            if (!band.canSplit || avail <= kEps) {
                if (pageHasBands()) {
                    newPage();
                    continue;
                }
                // Taller than an empty page: printed as it is, cut by the paper.
                emitFragment(band, s, band.height, m_y);
                m_y += remaining;
                return;
            }
            double cut = cutPoint(band, s, s + avail);
            // The cut fell back to where this part starts, so cutting would make no progress. A
            // full page of room is tried first.
            if (cut <= s + kEps) {
                if (pageHasBands()) {
                    newPage();
                    continue;
                }
                // Forces a step forward. A memo line crossing this cut goes with the upper part,
                // which holds its top, and is not repeated on the next page.
                cut = s + avail;  // not even one line fits an empty page
            }
            // There is no need to advance m_y after this part, because newPage() sets it back to
            // the top of the area.
            emitFragment(band, s, cut, m_y);
            s = cut;
            newPage();
        }
    }

    // The lowest point at or above `limit` where the band can be cut: between
    // two lines of a memo, and never through another object.
    static double cutPoint(const ReportBand& band, double s, double limit)
    {
        // Moving the cut for one object can put it through another, so the objects are scanned
        // again until nothing moves. Take a memo at 0 with ten lines of 5 mm and a picture from 18
        // to 22, limit 23: the memo moves the cut to 20, the picture to 18, then the memo again to
        // 15, where it stays. Each move lowers the cut by more than kEps, so the loop ends.
        double cut = limit;
        bool moved = true;
        while (moved) {
            moved = false;
            for (const ReportObject& o : band.objects) {
                const double top = o.rect.top();
                if (SplitsByLines(o)) {
                    const double pitch = o.linePitch();
                    const double end = top + pitch * o.lines.size();
                    if (top < cut - kEps && cut < end - kEps) {
                        // Counts the whole lines above the cut. The tolerance keeps a line that
                        // ends exactly on the cut from being lost to rounding.
                        const double fit = std::floor((cut - top) / pitch + kEps);
                        const double at = top + fit * pitch;
                        if (at < cut - kEps) {
                            cut = at;
                            moved = true;
                        }
                    }
                } else if (top > s + kEps && top < cut - kEps && o.rect.bottom() > cut + kEps) {
                    cut = top;
                    moved = true;
                }
            }
        }
        return cut;
    }

    // Puts the part [s, e) of the band (band coordinates) on the page at y.
    void emitFragment(const ReportBand& band, double s, double e, double y)
    {
        // The last part also takes objects whose top lies at or below the band's height, which
        // would otherwise belong to no part and vanish.
        const bool last = e >= band.height - kEps;
        for (const ReportObject& o : band.objects) {
            const double top = o.rect.top();
            ReportObject item = Expanded(o);
            const bool startsHere = top >= s - kEps && (top < e - kEps || last);
            if (SplitsByLines(o)) {
                // Each line goes with the part that holds its top.
                const double pitch = o.linePitch();
                const int n = o.lines.size();
                auto lineAt = [&](double at) {
                    // Number of lines whose top lies above the given height. With the memo at 0
                    // and a pitch of 5, a cut at 15 gives 3 and one at 17 gives 4, as the fourth
                    // line starts at 15. Using the same count for the end of one part and the
                    // start of the next means no line is doubled or skipped.
                    return std::clamp(static_cast<int>(std::ceil((at - top) / pitch - kEps)), 0, n);
                };
                const int i0 = lineAt(s);
                const int i1 = last ? n : lineAt(e);
                if (!startsHere && i1 <= i0)
                    continue;
                item.lines = o.lines.mid(i0, i1 - i0);
                // The box is cut along with the lines. A memo from 2 to 42 in a band cut at 22
                // becomes a box from 2 to 22, placed at y + 2, and then one from 22 to 42, placed
                // at y. Both items keep the memo's name.
                const double from = std::max(top, s);
                const double to = last ? o.rect.bottom() : std::min(o.rect.bottom(), e);
                item.rect = QRectF(o.rect.left() + m_left, y + (from - s), o.rect.width(), std::max(0.0, to - from));
            } else {
                // Anything else is emitted once, whole, with the part that holds its top. It may
                // reach past the end of that part.
                if (!startsHere)
                    continue;
                item.rect.translate(m_left, y - s);
            }
            m_current.items << item;
        }
    }

    const ReportPage& m_page;
    QVector<PreparedPage>& m_out;
    // The page being filled; finishPage() appends it to the output and startPage() replaces it.
    PreparedPage m_current;
    QVector<const ReportBand*> m_pageFooters;
    double m_pageFooterHeight = 0;
    // All in millimetres from the paper's top left corner; m_y is the top of the next band.
    double m_left = 0, m_areaTop = 0, m_areaBottom = 0, m_y = 0;
};

// ---- Painting --------------------------------------------------------------

QRectF Scaled(const QRectF& r, double k) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); }

// Draws the fill, then the frame, then the text. The clip is set after the frame, because the pen
// is centred on the box's edge and clipping would cut off its outer half.
void PaintMemo(QPainter& p, const ReportObject& o, double k)
{
    const QRectF box = Scaled(o.rect, k);
    if (o.fill.isValid())
        p.fillRect(box, o.fill);
    if (o.frame && o.stroke.isValid()) {
        p.setPen(QPen(o.stroke, o.strokeMm * k));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
    }
    if (o.lines.isEmpty())
        return;
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    QFont f = o.font();
    // Points follow the device's resolution; keep them true to the scale asked for.
    const int dpi = p.device()->logicalDpiY();
    if (dpi > 0)
        f.setPointSizeF(o.fontPt * k * 25.4 / dpi);
    p.setFont(f);
    p.setPen(o.color);
    const QRectF inner = box.adjusted(kTextPaddingMm * k, 0, -kTextPaddingMm * k, 0);
    const Qt::Alignment h = o.align & Qt::AlignHorizontal_Mask;
    const Qt::Alignment v = o.align & Qt::AlignVertical_Mask;
    if (o.wordWrap) {
        p.drawText(inner, int(h | v) | Qt::TextWordWrap, o.text());
    } else {
        const double pitch = o.linePitch() * k;
        const double block = pitch * o.lines.size();
        double y = box.top();
        if (v & Qt::AlignBottom)
            y = box.bottom() - block;
        else if (v & Qt::AlignVCenter)
            y = box.top() + (box.height() - block) / 2;
        for (const QString& line : o.lines) {
            // Never wrapped and never shrunk: the box's clip cuts what is too long.
            p.drawText(QRectF(inner.left(), y, inner.width(), pitch),
                       int(h | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip, line);
            y += pitch;
        }
    }
    p.restore();
}

void PaintPicture(QPainter& p, const ReportObject& o, double k)
{
    if (o.picture.isEmpty())
        return;
    const QRectF box = Scaled(o.rect, k);
    // The size is read before decoding and the image is decoded straight to the size needed. Where
    // the size cannot be told in advance, the box's own size stands in and the picture fills the
    // box.
    QImageReader reader(o.picture);
    QSize natural = reader.size();
    if (!natural.isValid() || natural.isEmpty())
        natural = box.size().toSize();
    // Keeps the proportions and centres the result: a 400 × 200 picture in a box of 100 × 100 dots
    // becomes 100 × 50, with 25 dots free above and below.
    const QSize target = natural.scaled(box.size().toSize(), Qt::KeepAspectRatio);
    if (target.isEmpty())
        return;
    reader.setScaledSize(target);
    const QImage image = reader.read();
    if (image.isNull())
        return;  // a missing picture leaves its box empty; the rest still prints
    const QRectF at(box.left() + (box.width() - target.width()) / 2,
                    box.top() + (box.height() - target.height()) / 2, target.width(), target.height());
    p.drawImage(at, image);
}

void PaintLineOrShape(QPainter& p, const ReportObject& o, double k)
{
    const QRectF r = Scaled(o.rect, k);
    if (o.stroke.isValid())
        p.setPen(QPen(o.stroke, std::max(o.strokeMm * k, 1.0), Qt::SolidLine, Qt::FlatCap));
    else
        p.setPen(Qt::NoPen);
    if (o.kind == ReportObject::Line) {
        // A line runs from the top left to the bottom right of its rectangle, so a height of zero
        // gives a horizontal line and a width of zero a vertical one.
        p.drawLine(r.topLeft(), r.bottomRight());
        return;
    }
    p.setBrush(o.fill.isValid() ? QBrush(o.fill) : QBrush(Qt::NoBrush));
    p.drawRect(r);
}

QPageLayout LayoutOf(const PreparedPage& page)
{
    // Prepared pages hold the paper already turned, but QPageLayout expects the upright size and
    // applies the orientation itself. Landscape paper of 297 × 210 is therefore turned back to 210
    // × 297. The margins are zero because the layout has already added them to the positions.
    const QSizeF upright = page.orientation == QPageLayout::Landscape ? page.paper.transposed() : page.paper;
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter), page.orientation, QMarginsF(),
                       QPageLayout::Millimeter);
}

}  // namespace

// ---- Fonts and texts ---------------------------------------------------------

QString PrintFontFamily(const QString& templateFamily)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return templateFamily;
#else
    // Metric-compatible families, chosen by name so that fontconfig's own
    // guess (which differs between machines) never decides.
    static const struct {
        const char* from;
        const char* to;
    } map[] = {
        {"ARIAL", "Liberation Sans"},
        {"VERDANA", "DejaVu Sans"},
        {"COURIER NEW", "Liberation Mono"},
        {"TIMES NEW ROMAN", "Liberation Serif"},
    };
    // The table's keys are in capitals, so the requested name is brought to the same form first.
    // Families not in the table pass through unchanged.
    const QString key = UpperAscii(Trim(templateFamily));
    for (const auto& m : map)
        if (key == QLatin1String(m.from))
            return QString::fromLatin1(m.to);
    return templateFamily;
#endif
}

QString PrintedOnText()
{
    return QStringLiteral("Stampa eseguita in data ") + DateToText(Env::clock().today())
           + QStringLiteral(" alle ore ") + TimeToText(Env::clock().now());
}

// Distance between line tops in millimetres, used by both the layout and PaintMemo so that page
// cuts fall where lines are drawn. Without a set height it is 1.2 times the font size: 10 pt gives
// 10 × 25.4 / 72 × 1.2, about 4.23 mm.
double ReportObject::linePitch() const
{
    if (lineMm > 0)
        return lineMm;
    return fontPt * 25.4 / 72.0 * 1.2;
}

QFont ReportObject::font() const
{
    QFont f(PrintFontFamily(fontFamily));
    // Judged on the template's family name, not on the substitute. The hint steers Qt to a similar
    // face when the family is not installed.
    const bool mono = UpperAscii(fontFamily).contains(QLatin1String("COURIER"))
                      || UpperAscii(fontFamily).contains(QLatin1String("MONO"));
    f.setStyleHint(mono ? QFont::TypeWriter : QFont::SansSerif);
    f.setFixedPitch(mono);
    f.setPointSizeF(fontPt);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);  // same advance widths at every resolution
    return f;
}

// Returns the first match in painting order, or null. A forced or repeated band part can put one
// name on a page more than once, and itemsNamed() gives all of them. The pointers lead into this
// page's own list and die with it.
const ReportObject* PreparedPage::item(const QString& name) const
{
    for (const ReportObject& o : items)
        if (o.name == name)
            return &o;
    return nullptr;
}

QVector<const ReportObject*> PreparedPage::itemsNamed(const QString& name) const
{
    QVector<const ReportObject*> out;
    for (const ReportObject& o : items)
        if (o.name == name)
            out << &o;
    return out;
}

// ---- Report ------------------------------------------------------------------

void Report::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Impossibile leggere il modello di stampa ") + path);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        Malformed(path, error.errorString());
    if (!doc.isObject())
        Malformed(path, QStringLiteral("il documento non è un oggetto"));
    const QJsonObject root = doc.object();

    double scale = 1;
    {
        const QJsonValue units = root.value(QLatin1String("units"));
        if (units.isUndefined() || units.toString() == QLatin1String("mm"))
            scale = 1;
        else if (units.toString() == QLatin1String("96dpi"))
            scale = MmFromUnits(1);
        else
            Malformed(path, QStringLiteral("unità sconosciuta"));
    }
    TemplateReader reader(path, scale);
    // Everything is read into a separate Report and assigned at the end, so a template that fails
    // partway leaves this one as it was. A successful load also drops the pages prepared from the
    // former template.
    Report loaded;
    loaded.m_name = reader.text(root, "name", QString(), true);
    const QJsonArray pages = reader.array(root, "pages");
    if (pages.isEmpty())
        Malformed(path, QStringLiteral("nessuna pagina"));
    for (const QJsonValue& v : pages)
        loaded.m_pages << reader.readPage(v);
    // Runs on the new report after its name is read, because the error message quotes that name.
    loaded.checkNamesUnique();
    *this = loaded;
}

// Pages, bands and objects share one set of names. The setters take a bare name, and setHeight()
// accepts a band or an object, so a repeated name would be ambiguous.
void Report::checkNamesUnique() const
{
    QSet<QString> seen;
    auto see = [&seen, this](const QString& name) {
        if (seen.contains(name))
            throw ReportError(QStringLiteral("Modello di stampa non valido (") + m_name
                              + QStringLiteral("): nome ripetuto ") + name);
        seen.insert(name);
    };
    for (const ReportPage& p : m_pages) {
        see(p.name);
        for (const ReportObject& o : p.objects)
            see(o.name);
        for (const ReportBand& b : p.bands) {
            see(b.name);
            for (const ReportObject& o : b.objects)
                see(o.name);
        }
    }
}

ReportPage* Report::findPage(const QString& name)
{
    for (ReportPage& p : m_pages)
        if (p.name == name)
            return &p;
    return nullptr;
}

ReportBand* Report::findBand(const QString& name)
{
    for (ReportPage& p : m_pages)
        for (ReportBand& b : p.bands)
            if (b.name == name)
                return &b;
    return nullptr;
}

// Searches each page's own objects before those in its bands. The pointer leads into the template
// tree, so a later load() makes it invalid.
ReportObject* Report::findObject(const QString& name)
{
    for (ReportPage& p : m_pages) {
        for (ReportObject& o : p.objects)
            if (o.name == name)
                return &o;
        for (ReportBand& b : p.bands)
            for (ReportObject& o : b.objects)
                if (o.name == name)
                    return &o;
    }
    return nullptr;
}

namespace {
// A name that exists but belongs to another kind is reported just like a missing one, which keeps
// text from being set on a picture.
ReportObject& Required(ReportObject* o, const QString& name, ReportObject::Kind kind)
{
    if (!o || o->kind != kind)
        throw ReportError(QStringLiteral("Elemento di stampa inesistente: ") + name);
    return *o;
}
}  // namespace

void Report::setText(const QString& memo, const QString& text)
{
    QString t = text;
    // The pair has to be replaced before the single return: in the opposite order "a\r\nb" would
    // give three lines instead of two. Empty text gives no lines at all, as in the template
    // reader.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setLines(memo, t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n')));
}

void Report::setLines(const QString& memo, const QStringList& lines)
{
    Required(findObject(memo), memo, ReportObject::Memo).lines = lines;
}

// The height is in millimetres, whatever units the template used. Changing a band leaves the
// objects in it where they are, and moves the bands that follow when the page is laid out.
void Report::setHeight(const QString& objectOrBand, double mm)
{
    // Written as a negated test so that NaN, for which every comparison is false, is refused too.
    if (!(mm >= 0))
        throw ReportError(QStringLiteral("Altezza non valida per ") + objectOrBand);
    if (ReportBand* b = findBand(objectOrBand)) {
        b->height = mm;
        return;
    }
    if (ReportObject* o = findObject(objectOrBand)) {
        o->rect.setHeight(mm);
        return;
    }
    throw ReportError(QStringLiteral("Elemento di stampa inesistente: ") + objectOrBand);
}

void Report::setOrientation(const QString& page, QPageLayout::Orientation o)
{
    ReportPage* p = findPage(page);
    if (!p)
        throw ReportError(QStringLiteral("Pagina di stampa inesistente: ") + page);
    p->orientation = o;
}

void Report::setPicture(const QString& picture, const QString& path)
{
    Required(findObject(picture), picture, ReportObject::Picture).picture = path;
}

// Keeps the rule of checkNamesUnique(): the new name must be free among pages, bands and objects
// alike. Renaming to the same name is let through before that test, which would otherwise find the
// object itself.
void Report::renameObject(const QString& from, const QString& to)
{
    ReportObject* o = findObject(from);
    if (!o)
        throw ReportError(QStringLiteral("Elemento di stampa sconosciuto: ") + from);
    if (from == to)
        return;
    if (to.isEmpty() || findObject(to) || findPage(to) || findBand(to))
        throw ReportError(QStringLiteral("Nome di stampa gi\u00E0 in uso: ") + to);
    o->name = to;
}

// Lays out the whole template afresh, each template page starting on new paper. The reference
// returned is to m_prepared, so the next call replaces its contents and pointers to items taken
// from it no longer hold.
const QVector<PreparedPage>& Report::prepare()
{
    QVector<PreparedPage> pages;
    for (const ReportPage& p : m_pages)
        Layout(p, pages).run();
    m_prepared = pages;
    return m_prepared;
}

// The index counts from zero, and one out of range draws nothing. It does not lay out by itself,
// so prepare() must have run. The painter's state is restored at the end, which lets a caller go
// on drawing with its own settings.
void Report::paintPage(QPainter& painter, int index, double dotsPerMm) const
{
    if (index < 0 || index >= m_prepared.size())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const ReportObject& o : m_prepared.at(index).items) {
        switch (o.kind) {
        case ReportObject::Memo:
            PaintMemo(painter, o, dotsPerMm);
            break;
        case ReportObject::Picture:
            PaintPicture(painter, o, dotsPerMm);
            break;
        case ReportObject::Line:
        case ReportObject::Shape:
            PaintLineOrShape(painter, o, dotsPerMm);
            break;
        }
    }
    painter.restore();
}

// Prints the given zero-based indexes in order as a single job; an index may occur several times,
// which is how copies are made. Each must be valid in m_prepared.
void Report::paintSequence(QPrinter& printer, const QVector<int>& pages)
{
    if (pages.isEmpty())
        return;
    printer.setFullPage(true);  // positions are taken from the paper's corner
    printer.setDocName(m_name);
    // The first page's layout has to be in place before the painter begins, because begin() opens
    // that page.
    printer.setPageLayout(LayoutOf(m_prepared.at(pages.first())));
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("Impossibile avviare la stampante"));
    const double k = printer.resolution() / 25.4;
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            // Set before newPage(), as a page takes the layout in force when it starts. This is
            // what lets portrait and landscape pages share a job.
            const QPageLayout layout = LayoutOf(m_prepared.at(pages.at(i)));
            if (!layout.isEquivalentTo(printer.pageLayout()))
                printer.setPageLayout(layout);
            if (!printer.newPage()) {
                painter.end();
                throw ReportError(QStringLiteral("La stampante non accetta una nuova pagina"));
            }
        }
        paintPage(painter, pages.at(i), k);
    }
    // Some failures show up just when the job is closed, so both the result of end() and the
    // printer's state are tested.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw ReportError(QStringLiteral("La stampa non è stata completata"));
}

// Page numbers count from one and include both ends; zero or less means from the first or up to
// the last. With 5 pages, (0, 9) prints all and (4, 2) prints nothing.
void Report::paint(QPrinter& printer, int fromPage, int toPage)
{
    if (m_prepared.isEmpty())
        prepare();
    const int n = m_prepared.size();
    const int from = fromPage > 0 ? fromPage : 1;
    const int to = toPage > 0 ? std::min(toPage, n) : n;
    QVector<int> pages;
    for (int i = from; i <= to; ++i)
        pages << i - 1;
    paintSequence(printer, pages);
}

// Returns false when no printer was chosen, which is not an error; a failure while printing is
// thrown instead.
bool Report::print(QWidget* parent)
{
    if (m_prepared.isEmpty())
        prepare();
    const int n = m_prepared.size();
    std::unique_ptr<QPrinter> printer = Seams::print().choose(parent, n);
    if (!printer)
        return false;
    int from = 1;
    int to = n;
    // The page limits are read just when a range was asked for. Zero is Qt's value for a limit
    // that is not set, so it leaves the full range.
    if (printer->printRange() == QPrinter::PageRange) {
        if (printer->fromPage() > 0)
            from = printer->fromPage();
        if (printer->toPage() > 0)
            to = std::min(printer->toPage(), n);
    }
    // Where the printing system does not make the copies, we print them.
    const int copies = printer->supportsMultipleCopies() ? 1 : std::max(1, printer->copyCount());
    QVector<int> pages;
    // Pages 1 to 2 in two copies become 0, 1, 0, 1 when collated and 0, 0, 1, 1 when not. With one
    // copy both branches give the same list.
    if (printer->collateCopies()) {
        for (int c = 0; c < copies; ++c)
            for (int i = from; i <= to; ++i)
                pages << i - 1;
    } else {
        for (int i = from; i <= to; ++i)
            for (int c = 0; c < copies; ++c)
                pages << i - 1;
    }
    paintSequence(*printer, pages);
    return true;
}

// A failure leaves a file already at the path as it was, because the new one takes its place just
// at commit().
void Report::renderPdf(const QString& path)
{
    if (m_prepared.isEmpty())
        prepare();
    // Written beside the target and renamed over it only when complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Impossibile scrivere il file ") + path);
    {
        // The writer and painter live in their own block so that the document is finished and both
        // are gone before the file is committed.
        QPdfWriter writer(&file);
        writer.setResolution(kPdfDpi);
        writer.setTitle(m_name);
        writer.setCreator(QStringLiteral("Varlendo"));
        // Relies on there being at least one prepared page. After a successful load() there is,
        // since an empty page list is refused and each template page yields at least one.
        writer.setPageLayout(LayoutOf(m_prepared.first()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(QStringLiteral("Impossibile scrivere il file ") + path);
        const double k = kPdfDpi / 25.4;
        for (int i = 0; i < m_prepared.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(LayoutOf(m_prepared.at(i)));
                writer.newPage();
            }
            paintPage(painter, i, k);
        }
        painter.end();
    }
    if (!file.commit())
        throw ReportError(QStringLiteral("Impossibile scrivere il file ") + path);
}

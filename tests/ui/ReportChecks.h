// Reading back what the report engine produced: page sizes of a PDF, its
// text through pdftotext, and ink on a page rendered to an image.
#pragma once

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QVector>

#include "ui/Report.h"

// Page sizes in points, in page order, read from the PDF's page objects.
inline QVector<QSizeF> PdfPageSizes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString pdf = QString::fromLatin1(f.readAll());
    QVector<QSizeF> sizes;
    static const QRegularExpression page(
        QStringLiteral("/Type /Page\\s[^>]*?/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    auto it = page.globalMatch(pdf);
    while (it.hasNext()) {
        const auto m = it.next();
        sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

inline bool IsA4(const QSizeF& pt, bool landscape)
{
    const QSizeF a4 = landscape ? QSizeF(842, 595) : QSizeF(595, 842);
    return qAbs(pt.width() - a4.width()) < 1.5 && qAbs(pt.height() - a4.height()) < 1.5;
}

inline bool HasPdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

// The text of the PDF as pdftotext lays it out (pages separated by form feeds).
inline QString PdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                          path, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

constexpr double kDotsPerMm = 10;

inline QImage RenderPage(const Report& report, int index)
{
    const QSizeF paper = report.prepared().at(index).paper;
    QImage image(qRound(paper.width() * kDotsPerMm), qRound(paper.height() * kDotsPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(qRound(kDotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(kDotsPerMm * 1000));
    QPainter painter(&image);
    report.paintPage(painter, index, kDotsPerMm);
    return image;
}

// Dark pixels inside a rectangle given in millimetres.
inline int Ink(const QImage& image, const QRectF& mm)
{
    const int x0 = qMax(0, qRound(mm.left() * kDotsPerMm));
    const int x1 = qMin(image.width(), qRound(mm.right() * kDotsPerMm));
    const int y0 = qMax(0, qRound(mm.top() * kDotsPerMm));
    const int y1 = qMin(image.height(), qRound(mm.bottom() * kDotsPerMm));
    int dark = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

// The first line of text on the first page of the PDF, without the blanks
// around it: a list report's title. Ligatures the font drew ("ﬀ") read as
// their letters.
inline QString PdfTitleLine(const QString& path)
{
    for (const QString& line : PdfText(path).split(QLatin1Char('\n'))) {
        const QString text = line.normalized(QString::NormalizationForm_KC).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

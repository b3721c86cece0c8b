// Writes the user manual "Guida.pdf" from the program's own help texts: a
// title page, then one section per help text.
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>

#include "app/HelpTexts.h"

namespace {

// The size is in points, and the colour applies to the text itself, not to its background.
QTextCharFormat charFormat(const QString& family, int points, bool bold, const QColor& colour = Qt::black)
{
    QTextCharFormat f;
    QFont font(family);
    font.setPointSize(points);
    font.setBold(bold);
    f.setFont(font);
    f.setForeground(colour);
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    // Fonts and text layout need a QGuiApplication, so it is created before anything else, even
    // though no window is opened.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: varlendo_manual <percorso di Guida.pdf>\n");
        return 2;
    }
    QPdfWriter pdf(QString::fromLocal8Bit(argv[1]));
    pdf.setTitle(QStringLiteral("Varlendo - Guida all'utilizzo del software"));
    pdf.setCreator(QStringLiteral("Varlendo"));
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                  QPageLayout::Millimeter));

    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    QTextCursor cur(&doc);

    // Title page.
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setTopMargin(180);
    // A new document already has one empty block. Formatting that one, and not inserting another,
    // keeps an empty paragraph from standing above the title.
    cur.setBlockFormat(centred);
    cur.insertText(QStringLiteral("Varlendo"), charFormat(QStringLiteral("DejaVu Sans"), 40, true, QColor(0x2f, 0x4f, 0xa8)));
    QTextBlockFormat subtitle;
    subtitle.setAlignment(Qt::AlignHCenter);
    subtitle.setTopMargin(24);
    // Ends the title page here, so the first chapter starts on a new page.
    subtitle.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysAfter);
    cur.insertBlock(subtitle);
    cur.insertText(QStringLiteral("Guida all'utilizzo del software"),
                   charFormat(QStringLiteral("DejaVu Sans"), 18, false));

    const QVector<HelpTopic> topics = HelpTexts::All();
    for (int i = 0; i < topics.size(); ++i) {
        QTextBlockFormat heading;
        // The first heading stands at the top of a page and needs no gap; the later ones are set
        // 28 apart from the text before them.
        heading.setTopMargin(i == 0 ? 0 : 28);
        heading.setBottomMargin(12);
        cur.insertBlock(heading);
        cur.insertText(QString::number(i + 1) + QStringLiteral(". ") + topics[i].title,
                       charFormat(QStringLiteral("DejaVu Sans"), 16, true, QColor(0xdc, 0x14, 0x3c)));
        for (const QString& paragraph : HelpTexts::Paragraphs(topics[i].text)) {
            QTextBlockFormat body;
            body.setAlignment(Qt::AlignJustify);
            body.setBottomMargin(10);
            cur.insertBlock(body);
            // The format is given explicitly because the cursor would otherwise carry on with the
            // bold red of the heading.
            cur.insertText(paragraph, charFormat(QStringLiteral("DejaVu Sans"), 11, false));
        }
    }
    // The document has no page size of its own, so print() breaks it into pages to fit the A4
    // layout set on the writer.
    doc.print(&pdf);
    return 0;
}

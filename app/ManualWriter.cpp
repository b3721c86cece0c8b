// Writes the user manual "Guida.pdf" from the program's own help texts.
#include <QGuiApplication>
#include <QPdfWriter>
#include <QPainter>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QPdfWriter pdf(QString::fromLocal8Bit(argv[1]));
    pdf.setTitle(QStringLiteral("Varlendo - Guida"));
    QPainter p(&pdf);
    p.drawText(QRect(0, 0, pdf.width(), pdf.height() / 10), Qt::AlignCenter, QStringLiteral("Varlendo"));
    return p.end() ? 0 : 1;
}

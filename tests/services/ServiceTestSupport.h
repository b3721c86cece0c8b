// The service card as the launcher opens it, and service archives for the
// tests of the service windows.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include "TestSupport.h"
#include "app/Avvio.h"
#include "app/Shell.h"
#include "services/MenuServizi.h"
#include "services/ServiceRecord.h"
#include "services/Servizi.h"
#include "ui/Widgets.h"
#include "ui/WindowLook.h"

// Moves the mouse over a control: scrolled into view first when the window
// is larger than the screen. The move goes to the control itself, since the
// offscreen platform may hand a pointer move to the maximised card below.
inline void HoverControl(QWidget* control, QPoint at = QPoint())
{
    const QPoint to = at.isNull() ? control->rect().center() : at;
    QScrollArea* scroll = FitScrollArea(control->window());
    if (scroll && scroll->widget()->isAncestorOf(control)) {  // the toolbar stays in view
        const QPoint p = control->mapTo(scroll->widget(), to);
        scroll->ensureVisible(p.x(), p.y());
    }
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(control->mapToGlobal(to)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &move);
}

using ServiceFields = QList<QPair<QString, QString>>;

constexpr int kServiceSize = 3758;

// A service with every text field of its own ("<name> <index>"), a tariff
// of 12,34, a request date of 01/03/2025, paid.
inline ServiceFields EveryServiceField()
{
    const RecordLayout& L = ServiceLayout();
    ServiceFields f;
    for (int i = 0; i < L.fieldCount(); ++i) {
        QString value = QStringLiteral("%1 %2").arg(L.field(i).name).arg(i);
        if (i == Service::Pagato)
            value = QStringLiteral("S\u00EC");
        else if (i == Service::Tariffa)
            value = QStringLiteral("12,34");
        else if (i == Service::DataRic)
            value = QStringLiteral("01/03/2025");
        f << qMakePair(QString::fromLatin1(L.field(i).name), value);
    }
    return f;
}

inline ServiceFields With(ServiceFields f, const QString& name, const QString& value)
{
    for (auto& p : f)
        if (p.first == name)
            p.second = value;
    return f;
}

inline void WriteServices(const QString& path, const QList<ServiceFields>& services)
{
    ArchiveBuilder b(ServiceLayout());
    for (const ServiceFields& s : services)
        b.add(s);
    b.writeTo(path);
}

// n services "S1".."Sn", client "Cliente<i>", unpaid.
inline void WriteNumberedServices(const QString& path, int n)
{
    QList<ServiceFields> list;
    for (int i = 1; i <= n; ++i)
        list << ServiceFields{{"ID", QStringLiteral("S%1").arg(i)}, {"Tipologia", "Consulenza"},
                              {"Descrizione", QStringLiteral("Servizio %1").arg(i)}, {"Tariffa", "10,00"},
                              {"DataRic", "01/03/2025"}, {"DataEsp", "05/03/2025"},
                              {"Cliente", QStringLiteral("Cliente%1").arg(i)}, {"CodFisc", "RSSMRA80A01H501U"},
                              {"Copia", "/studio/fattura.pdf"}, {"Pagato", "No"}, {"File01", "/studio/a.pdf"},
                              {"Desc01", "Delega"}};
    WriteServices(path, list);
}

inline QLineEdit* CardEdit(const char* name)
{
    return frmServizi->findChild<QLineEdit*>(QString::fromLatin1(name));
}

inline QString CardText(const char* name)
{
    return ControlText(frmServizi, QString::fromLatin1(name));
}

inline QCheckBox* PaidBox()
{
    return frmServizi->findChild<QCheckBox*>("chkPagato");
}

inline void ClickCard(const char* name)
{
    QWidget* w = frmServizi->findChild<QWidget*>(QString::fromLatin1(name));
    QVERIFY2(w, name);
    QTest::mouseClick(w, Qt::LeftButton);
}

// Replaces the text of a card edit by typing, as a user does.
inline void TypeCard(const char* name, const QString& text)
{
    QLineEdit* e = CardEdit(name);
    e->setFocus();
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        TypeText(e, text);
}

// The launcher, the year window with `year`, "Apri": the card of that year.
struct ServiceCardFixture {
    TestEnv env;
    Shell shell;
    explicit ServiceCardFixture(const QString& year = QStringLiteral("2025"))
    {
        ShowWindow(frmAvvio);
        QTest::mouseClick(frmAvvio->findChild<ClickLabel*>("imgRegistro"), Qt::LeftButton);
        auto* edit = frmMenuServizi->findChild<QLineEdit*>("txtAnnoPreventivi");
        edit->setText(year);
        QTest::mouseClick(frmMenuServizi->findChild<QPushButton*>("btnApriPreventivi"), Qt::LeftButton);
        ShowActive(frmServizi);
    }
    QString archive() const { return env.file("2025.ser"); }
    QByteArray bytes() const { return env.readFile("2025.ser"); }
    QString field(int record, int f) const
    {
        const QByteArray all = bytes();
        return ServiceLayout().decodeField(all.constData() + (record - 1) * kServiceSize, f);
    }
};

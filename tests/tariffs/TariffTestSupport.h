// Tariff archives for the tests of the tariff windows.
#pragma once

#include <QScrollArea>
#include <QStringList>
#include <QTest>

#include "TestSupport.h"
#include "tariffs/TariffRecord.h"
#include "ui/WindowLook.h"

using TariffFields = QList<QPair<QString, QString>>;

// A tariff with every field of its own (field name + index), as stored.
inline TariffFields EveryTariffField()
{
    const RecordLayout& L = TariffLayout();
    TariffFields f;
    for (int i = 0; i < L.fieldCount(); ++i)
        f << qMakePair(QString::fromLatin1(L.field(i).name), QStringLiteral("%1 %2").arg(L.field(i).name).arg(i));
    return f;
}

inline void WriteTariffs(const TestEnv& env, const QList<TariffFields>& tariffs)
{
    ArchiveBuilder b(TariffLayout());
    for (const TariffFields& t : tariffs)
        b.add(t);
    b.writeTo(env.file("Tariffario.dak"));
}

// Every control of the tariff card, by the layout.
inline QStringList TariffControls()
{
    QStringList names;
    for (int i = 0; i < TariffLayout().fieldCount(); ++i)
        names << QString::fromLatin1(TariffLayout().field(i).control);
    return names;
}

// Moves the mouse over a control as a user would: scrolled into view first
// when the window is larger than the screen.
inline void Hover(QWidget* control, QPoint at = QPoint())
{
    const QPoint to = at.isNull() ? control->rect().center() : at;
    QScrollArea* scroll = FitScrollArea(control->window());
    if (scroll && scroll->widget()->isAncestorOf(control)) {  // the toolbar stays in view
        const QPoint p = control->mapTo(scroll->widget(), to);
        scroll->ensureVisible(p.x(), p.y());
    }
    // Scrolling may have brought it right under the pointer: the pointer still moves onto it.
    QTest::mouseMove(control, to + QPoint(1, 1));
    QTest::mouseMove(control, to);
}

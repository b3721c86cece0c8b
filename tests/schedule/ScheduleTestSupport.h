// Driving the schedule window like a user, and schedule archives for tests.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "TestSupport.h"
#include "core/TextRoutines.h"
#include "app/Avvio.h"
#include "app/Shell.h"
#include "schedule/Scadenzario.h"
#include "schedule/ScheduleRecord.h"
#include "ui/Widgets.h"
#include "ui/WindowSet.h"

using Fields = QList<QPair<QString, QString>>;

// A complete appointment; `extra` replaces or adds fields.
inline Fields Appointment(const QString& date, const QString& time, const Fields& extra = {})
{
    Fields f = {{"Giorno", date.left(2)},
                {"Mese", ScheduleMonthNames().value(date.mid(3, 2).toInt() - 1)},
                {"Anno", date.mid(6)},
                {"Data", date},
                {"OreApp", time.left(2)},
                {"MinutiApp", time.mid(3, 2)},
                {"Ora", time},
                {"Avviso", "0"},
                {"Cliente", "Rossi Mario"},
                {"Dettagli", "Pagamento IMU"},
                {"Costo", "0,00"},
                {"DaConfermare", "No"},
                {"Effettuata", "No"}};
    for (const auto& e : extra) {
        bool replaced = false;
        for (auto& x : f)
            if (x.first == e.first) {
                x.second = e.second;
                replaced = true;
            }
        if (!replaced)
            f << e;
    }
    return f;
}

template <class T = QWidget>
T* Sc(const char* name)
{
    T* c = frmScadenzario->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qWarning("no control %s", name);
    return c;
}

inline void ClickSc(const char* name)
{
    QTest::mouseClick(Sc(name), Qt::LeftButton);
}

inline QString ScText(const char* name)
{
    return ControlText(frmScadenzario, QString::fromLatin1(name));
}

// Types into an edit of the card (replacing what it holds) as a keyboard would.
inline void TypeSc(const char* name, const QString& text)
{
    auto* e = Sc<QLineEdit>(name);
    e->setFocus();
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        TypeText(e, text);
}

// Chooses an item of a drop-down list as the mouse would.
inline void ChooseSc(const char* name, const QString& item)
{
    auto* c = Sc<QComboBox>(name);
    c->setFocus();
    c->setCurrentIndex(c->findText(item));
}

// The schedule window as the launcher shows it, in a fresh program folder.
struct ScheduleFixture {
    TestEnv env;
    std::unique_ptr<Shell> shell;
    explicit ScheduleFixture(const std::function<void(TestEnv&)>& before = {})
    {
        if (before)
            before(env);
        shell = std::make_unique<Shell>();
        ShowWindow(frmAvvio);
        QTest::mouseClick(frmAvvio->findChild<ClickLabel*>("imgScadenze"), Qt::LeftButton);
        ShowActive(frmScadenzario);
    }
    // Opens a year's card panel.
    void open(const QString& year)
    {
        TypeSc("txtAnno", year);
        ClickSc("btnApri");
    }
    QString archive(const QString& year) const { return env.file(year + ".sca"); }
};

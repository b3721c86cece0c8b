// The fee summary's filter window as the launcher opens it.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "FeeFixtures.h"
#include "TestSupport.h"
#include "app/Avvio.h"
#include "app/Shell.h"
#include "fees/MenuRiepCosti.h"
#include "fees/RiepCosti.h"
#include "ui/Widgets.h"

inline QComboBox* FeeCombo(const char* name)
{
    return frmMenuRiepCosti->findChild<QComboBox*>(QString::fromLatin1(name));
}

inline QLineEdit* FeeEdit(const char* name)
{
    return frmMenuRiepCosti->findChild<QLineEdit*>(QString::fromLatin1(name));
}

inline QString FeeText(const char* name)
{
    return ControlText(frmMenuRiepCosti, QString::fromLatin1(name));
}

// Chooses a list item of a day or month field, as a user picking from the list.
inline void Choose(const char* combo, const QString& item)
{
    QComboBox* c = FeeCombo(combo);
    c->setCurrentIndex(c->findText(item));
}

struct FeeFixture {
    TestEnv env;
    Shell shell;
    FeeFixture()
    {
        ShowWindow(frmAvvio);
        QTest::mouseClick(frmAvvio->findChild<ClickLabel*>("imgRiepilogo"), Qt::LeftButton);
        ShowActive(frmMenuRiepCosti);
    }
    // Start and end chosen from the lists, the year typed.
    void range(const QString& year, const QString& d1, const QString& m1, const QString& d2, const QString& m2)
    {
        FeeEdit("txtAnno")->setText(year);
        Choose("txtGiornoInizio", d1);
        Choose("txtMeseInizio", m1);
        Choose("txtGiornoFine", d2);
        Choose("txtMeseFine", m2);
    }
    // "Visualizza riepilogo"; `act` gets the summary window while it is shown.
    void show(const std::function<void(TfrmRiepCosti*)>& act = nullptr)
    {
        if (act)
            env.modal.expect([act](QDialog* d) {
                auto* w = qobject_cast<TfrmRiepCosti*>(d);
                QVERIFY(w);
                act(w);
            });
        QTest::mouseClick(frmMenuRiepCosti->findChild<QPushButton*>("btnVisualizza"), Qt::LeftButton);
    }
};

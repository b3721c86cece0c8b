// The five cards side by side, for tests that hold for every card: each
// card's window, archive and a record its Save accepts, and the card shown
// as the launcher or its year choice leaves it.
#pragma once

#include <QTest>
#include <QWidget>

#include "TestSupport.h"
#include "core/Env.h"
#include "clients/ClientRecord.h"
#include "protocol/ProtocolRecord.h"
#include "schedule/ScheduleRecord.h"
#include "services/ServiceRecord.h"
#include "tariffs/TariffRecord.h"
#include "ui/Widgets.h"
#include "ui/WindowSet.h"

using CardFields = QList<QPair<QString, QString>>;

struct CardUnderTest {
    const char* window;
    const RecordLayout& layout;
    QString file;       // in the program folder; the yearly ones are of 2025
    CardFields valid;   // a record Save accepts as it is
};

inline const QVector<CardUnderTest>& AllCards()
{
    static const QVector<CardUnderTest> cards = {
        {"TfrmAnagrafica", ClientLayout(), "Clienti.dak",
         {{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"Decorrenza", "01/01/2025"}, {"Scadenza", "01/06/2025"},
          {"Preavviso", "0"}, {"Totale", "0,00"}, {"Rata", "0,00"}}},
        {"TfrmTariffario", TariffLayout(), "Tariffario.dak",
         {{"ID", "T1"}, {"Tipologia", "Fiscale"}, {"Descrizione", "Visura"}, {"Ordinaria", "10,00"},
          {"Scontata", "8,00"}}},
        {"TfrmServizi", ServiceLayout(), "2025.ser",
         {{"ID", "S1"}, {"Tipologia", "Fiscale"}, {"Descrizione", "Visura"}, {"Tariffa", "10,00"},
          {"DataRic", "02/05/2025"}, {"Cliente", "Rossi Mario"}, {"CodFisc", "RSSMRA80A01H501U"}}},
        {"TfrmScadenzario", ScheduleLayout(), "2025.sca",
         {{"Giorno", "20"}, {"Mese", "Maggio"}, {"Anno", "2025"}, {"Data", "20/05/2025"}, {"OreApp", "09"},
          {"MinutiApp", "30"}, {"Ora", "09:30"}, {"Avviso", "0"}, {"Cliente", "Rossi Mario"},
          {"Dettagli", "Pagamento IMU"}, {"Costo", "0,00"}}},
        {"TfrmProtocollo", ProtocolLayout(), "2025.prt",
         {{"Numero", "1"}, {"TipoPosta", "In entrata"}, {"DataReg", "02/05/2025"}, {"Categoria", "Fatture"},
          {"Oggetto", "Fattura"}}},
    };
    return cards;
}

inline const CardUnderTest& CardOf(const QString& window)
{
    for (const CardUnderTest& c : AllCards())
        if (QLatin1String(c.window) == window)
            return c;
    qFatal("no card %s", qPrintable(window));
}

// The valid record with some fields replaced or added.
inline CardFields CardRecord(const CardUnderTest& card, const CardFields& changes = {})
{
    CardFields f = card.valid;
    for (const auto& c : changes) {
        bool replaced = false;
        for (auto& x : f)
            if (x.first == c.first) {
                x.second = c.second;
                replaced = true;
            }
        if (!replaced)
            f << c;
    }
    return f;
}

// Shows the card as the launcher or its year choice leaves it: a new card,
// the yearly ones on the 2025 archive.
inline QWidget* ShowCard(const CardUnderTest& card)
{
    QWidget* w = FindWindow(QString::fromLatin1(card.window));
    if (card.file.startsWith(QLatin1String("2025")))
        SetControlText(w, QStringLiteral("lblFile"), Env::programFile(card.file));
    ShowWindow(w);
    if (QLatin1String(card.window) == QLatin1String("TfrmScadenzario")) {
        // The schedule window opens on its start panel; "Apri" shows the card of the year.
        SetControlText(w, QStringLiteral("txtAnno"), QStringLiteral("2025"));
        QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("btnApri")), Qt::LeftButton);
    }
    ShowActive(w);
    return w;
}

inline void ClickControl(QWidget* w, const char* name)
{
    QWidget* target = w->findChild<QWidget*>(QString::fromLatin1(name));
    QVERIFY2(target, name);
    QTest::mouseClick(target, Qt::LeftButton);
}

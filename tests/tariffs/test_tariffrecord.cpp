// The tariff record: where each field lies in the 4042 bytes, and the two
// lines the tariff lists are made of.
#include <QTest>

#include "TariffTestSupport.h"
#include "core/ListLines.h"
#include "core/TextRoutines.h"
#include "tariffs/TariffLists.h"
#include "tariffs/TariffRecord.h"

// Pins the tariff record's binary layout and the text lines built from it, so that a change to
// either shows up here. The layout is checked first on its own, then by encoding a flag to raw
// bytes, and last by formatting one built record with both line formats. No window or archive file
// is needed, because everything works on bytes in memory.
class TestTariffRecord : public QObject {
    Q_OBJECT
private slots:
    void fieldsLieAtTheirOffsets()
    {
        const RecordLayout& L = TariffLayout();
        QCOMPARE(L.fileName(), QString("Tariffario.dak"));
        QCOMPARE(L.size(), 4042);
        QCOMPARE(L.fieldCount(), 24);
        // Each field takes its capacity plus one byte, so an offset is the previous offset +
        // capacity + 1: 0 + 20 + 1 = 21, then 21 + 50 + 1 = 72. The last field ends at 3791 + 250
        // + 1 = 4042, the record size.
        const QList<QPair<int, int>> offsetAndCapacity = {
            {0, 20},     {21, 50},    {72, 250},   {323, 15},   {339, 15},   {355, 250},
            {606, 50},   {657, 16},   {674, 50},   {725, 50},   {776, 250},  {1027, 250},
            {1278, 250}, {1529, 250}, {1780, 250}, {2031, 250}, {2282, 250}, {2533, 2},
            {2536, 250}, {2787, 250}, {3038, 250}, {3289, 250}, {3540, 250}, {3791, 250}};
        for (int i = 0; i < 24; ++i) {
            QCOMPARE(L.offset(i), offsetAndCapacity[i].first);
            QCOMPARE(L.field(i).capacity, offsetAndCapacity[i].second);
        }
        QCOMPARE(L.field(Tariff::TarScontata).kind, FieldKind::Flag);
        QCOMPARE(QString(L.field(Tariff::TarScontata).control), QString("chkTarScontata"));
        QCOMPARE(QString(L.field(Tariff::Copia).control), QString("txtCopia"));
    }

    void theFlagIsStoredInWindows1252()
    {
        const RecordLayout& L = TariffLayout();
        QStringList values(24);
        values[Tariff::TarScontata] = QStringLiteral("S\u00EC");
        const QByteArray bytes = L.encode(values);
        // The extra byte comes first and holds the length, here 2, followed by one byte per
        // character. In UTF-8 the accented letter would take two bytes, and the value would no
        // longer fit the capacity of 2.
        QCOMPARE(bytes.mid(2533, 3), QByteArray("\x02S\xEC", 3));
    }

    void discountedLineEndsWithTheDiscountedTariff()
    {
        const RecordLayout& L = TariffLayout();
        // Ordinary and discounted amounts differ, so each format shows which field it reads.
        const QByteArray record = ArchiveBuilder(L)
                                      .add({{"Descrizione", "Visura"}, {"ID", "V1"}, {"Ordinaria", "30,00"},
                                            {"Scontata", "20,00"}})
                                      .bytes();
        const QString head = PadCut("Visura", 40) + "  ID: " + PadCut("V1", 20) + "  Addetto: " + QString(30, ' ')
                             + "  Tel. " + QString(18, ' ') + "  Costo: \u20AC ";
        // Both formats share everything up to the euro sign; only the closing amount changes, from
        // "30,00" to "20,00".
        QCOMPARE(BuildListLine(TariffLineFormat(), L, record.constData()), head + "30,00");
        QCOMPARE(BuildListLine(DiscountedLineFormat(), L, record.constData()), head + "20,00");
    }
};

QTEST_MAIN(TestTariffRecord)
#include "test_tariffrecord.moc"

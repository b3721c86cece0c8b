#include "clients/TrovaClienti.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>

#include "clients/ClientLists.h"
#include "clients/ClientRecord.h"
#include "common/Env.h"
#include "common/SearchWindow.h"
#include "common/Seams.h"
#include "common/Widgets.h"
#include "ui_TrovaClienti.h"

TfrmTrovaClienti* frmTrovaClienti = nullptr;

namespace {

using namespace Client;

SearchWindowConfig clientSearchConfig()
{
    SearchWindowConfig c;
    c.caption = QStringLiteral(" Trova Clienti in archivio");
    c.layout = &ClientLayout();
    c.archivePath = [](QWidget*) { return Env::programFile(ClientLayout().fileName()); };
    c.filters = ClientSearchFilters();
    c.line = ClientLineFormat();
    c.countBefore = QStringLiteral("Il presente riepilogo contiene ");
    c.countAfter = QStringLiteral(" schede.");
    c.findKind = QStringLiteral("TfrmTrovaClienti");
    c.reportTitle = QStringLiteral("Riepilogo Clienti in archivio");
    c.handOver = ClientHandOver();
    return c;
}

}  // namespace

const HandOverTable& ClientHandOver()
{
    static const HandOverTable table = {
        {QStringLiteral("clienti"), "TfrmAnagrafica", true, {}},
        {QStringLiteral("tariffario"), "TfrmTariffario", false,
         {{"txtPersona", {Cognome, Nome}}, {"txtCodFisc", {CodFisc}}, {"txtRecapito", {Recapito}}, {"txtEmail", {Email}}}},
        {QStringLiteral("servizi"), "TfrmServizi", false,
         {{"txtCliente", {Cognome, Nome}}, {"txtCodFisc", {CodFisc}}, {"txtDitta", {Zona}}, {"txtIva", {Iva}}}},
        {QStringLiteral("scadenzario"), "TfrmScadenzario", false,
         {{"txtCliente", {Cognome, Nome}}, {"txtCodFisc", {CodFisc}}, {"txtRecapito", {Recapito}}}},
        {QStringLiteral("riepilogo"), "TfrmMenuRiepCosti", false, {{"txtCliente", {CodFisc}}}},
    };
    return table;
}

TfrmTrovaClienti::TfrmTrovaClienti(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui(new Ui::TfrmTrovaClienti)
{
    ui->setupUi(this);
    setFixedSize(size());
    m_model = new SearchWindowModel(this, clientSearchConfig());
}

TfrmTrovaClienti::~TfrmTrovaClienti() = default;

void TfrmTrovaClienti::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TfrmTrovaClienti::closeEvent(QCloseEvent* e)
{
    FormClose();
    QDialog::closeEvent(e);
}

void TfrmTrovaClienti::keyPressEvent(QKeyEvent* e)
{
    // Left only through its own buttons or a double click.
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

void TfrmTrovaClienti::FormShow() { m_model->FormShow(); }
void TfrmTrovaClienti::FormClose() { m_model->FormClose(); }
void TfrmTrovaClienti::btnCercaClick() { m_model->btnCercaClick(); }
void TfrmTrovaClienti::lstRecordsDblClick() { m_model->lstRecordsDblClick(); }
void TfrmTrovaClienti::btnTrovaClick() { m_model->btnTrovaClick(); }
void TfrmTrovaClienti::btnStampaClick() { m_model->btnStampaClick(); }
void TfrmTrovaClienti::btnAnnullaClick() { m_model->btnAnnullaClick(); }
void TfrmTrovaClienti::btnChiudiClick() { m_model->btnChiudiClick(); }

void OpenClientSearch(QWidget* owner, const QString& tag)
{
    auto* w = new TfrmTrovaClienti(owner);
    SetControlText(w, QStringLiteral("lblMemory"), tag);
    RunModal(w);
}

#include "clients/DaRinnovare.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "clients/ClientLists.h"
#include "clients/ClientRecord.h"
#include "clients/TrovaClienti.h"
#include "common/Env.h"
#include "common/ListWindow.h"
#include "common/Seams.h"
#include "ui_DaRinnovare.h"

TfrmDaRinnovare* frmDaRinnovare = nullptr;

TfrmDaRinnovare::TfrmDaRinnovare(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), ui(new Ui::TfrmDaRinnovare)
{
    ui->setupUi(this);
    setFixedSize(size());
    setWindowTitle(QStringLiteral(" Riepilogo rate in scadenza o scadute"));
    m_list = new ListWindowModel(this, {QStringLiteral("TfrmDaRinnovare"),
                                        QStringLiteral("Riepilogo rate in scadenza o scadute")});
    connect(m_list, &ListWindowModel::doubleClicked, this, &TfrmDaRinnovare::lstRecordsDblClick);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmDaRinnovare::btnChiudiClick);
}

TfrmDaRinnovare::~TfrmDaRinnovare() = default;

void TfrmDaRinnovare::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TfrmDaRinnovare::closeEvent(QCloseEvent* e)
{
    FormClose();
    QDialog::closeEvent(e);
}

void TfrmDaRinnovare::keyPressEvent(QKeyEvent* e)
{
    // Left only through its own button or a double click.
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

void TfrmDaRinnovare::FormShow()
{
    m_list->resetFind();
    m_list->clear();
    try {
        // A record whose date or notice does not convert is left out; the
        // others still list.
        m_list->setEntries(InstalmentsDue().entries);
    } catch (...) {
        // An archive that cannot be read gives an empty list.
    }
    ui->txtTrova->setFocus(Qt::OtherFocusReason);
}

void TfrmDaRinnovare::FormClose()
{
    m_list->clear();
}

void TfrmDaRinnovare::lstRecordsDblClick()
{
    const int record = m_list->selectedRecord();
    if (record > 0) {
        try {
            HandOverRecord(ClientHandOver(), ClientLayout(), Env::programFile(ClientLayout().fileName()),
                           QStringLiteral("clienti"), record);
        } catch (...) {
        }
    }
    close();
}

void TfrmDaRinnovare::btnTrovaClick() { m_list->btnTrovaClick(); }
void TfrmDaRinnovare::btnStampaClick() { m_list->btnStampaClick(); }
void TfrmDaRinnovare::btnChiudiClick() { close(); }

void OpenInstalmentsDue(QWidget* owner)
{
    RunModal(new TfrmDaRinnovare(owner));
}

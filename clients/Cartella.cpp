/*
 * Turns a record number into a folder on disk and shows it. OpenClientFolder puts the caller's
 * number into the dialog's lblMemory label and runs it modally; the open button reads that label
 * back, creates the folder if needed, opens it and closes the dialog. The label is the only link
 * between the two, so it must be filled before the dialog runs.
 */
#include "clients/Cartella.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <stdexcept>

#include "core/Env.h"
#include "core/RecordArchive.h"
#include "ui/Seams.h"
#include "ui/WindowLook.h"
#include "ui/Widgets.h"
#include "core/TextRoutines.h"
#include "ui_Cartella.h"

TfrmCartella* frmCartella = nullptr;

TfrmCartella::TfrmCartella(QWidget* parent) : QDialog(parent), ui(new Ui::TfrmCartella)
{
    ui->setupUi(this);
    FitToScreen(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Comes after FitToScreen, so the size being frozen is the one that call left.
    setFixedSize(size());
    connect(ui->btnApriCartella, &QPushButton::clicked, this, &TfrmCartella::btnApriCartellaClick);
    connect(ui->btnChiudi, &QPushButton::clicked, this, &TfrmCartella::btnChiudiClick);
}

TfrmCartella::~TfrmCartella() = default;

void TfrmCartella::btnApriCartellaClick()
{
    QString folder;
    // The record number becomes part of a path: only a positive number will do.
    const bool ready = RunGuarded(
        QStringLiteral("creazione della cartella abbinata alla scheda"),
        [&] {
            const int n = RecordNumberFromLabel(ui->lblMemory->text());
            // Record number 7 gives "Cliente_7". No separator is added, so path() has to end with
            // one for the folder to land inside the program folder.
            folder = Env::programFolder().path() + QStringLiteral("Cliente_") + QString::number(n);
            // mkpath also succeeds when the folder already exists, so reopening the same client
            // works.
            if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
                throw std::runtime_error("folder not created");
        },
        this);
    if (!ready)
        return;
    TMisc::Open(QLatin1Char('"') + folder + QLatin1Char('"'));
    close();
}

void TfrmCartella::btnChiudiClick()
{
    close();
}

void TfrmCartella::keyPressEvent(QKeyEvent* e)
{
    // Left only through its buttons.
    if (e->key() == Qt::Key_Escape) {
        // The base class is skipped on purpose: QDialog answers Escape by rejecting the dialog.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void OpenClientFolder(QWidget* owner, const QString& recordNumber)
{
    auto* w = new TfrmCartella(owner);
    SetControlText(w, QStringLiteral("lblMemory"), Trim(recordNumber));
    RunModal(w);
}

/*
 * Turns the typed filters into checked values and leaves them in this window's own labels, where
 * the summary dialog looks them up by control name. The labels must therefore be filled before the
 * dialog's prepare() is called. A press on the button shows the wait label, the click that follows
 * checks the input and has the archive read, and each way out of the click hides the label again.
 * A show by the program resets the fields, and closing calls up the launcher.
 */
#include "fees/MenuRiepCosti.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "clients/TrovaClienti.h"
#include "core/ArchiveFailure.h"
#include "core/Env.h"
#include "core/TextRoutines.h"
#include "fees/FeeSummary.h"
#include "fees/RiepCosti.h"
#include "services/ServiceRecord.h"
#include "ui/CardInput.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"
#include "ui/WindowLook.h"
#include "ui/WindowSet.h"
#include "ui_MenuRiepCosti.h"

TfrmMenuRiepCosti* frmMenuRiepCosti = nullptr;

namespace {

const QString kNotAccessible = QStringLiteral("Attenzione: il file di archivio non risulta accessibile.");

}  // namespace

TfrmMenuRiepCosti::TfrmMenuRiepCosti(QWidget* parent) : QWidget(parent), ui(new Ui::TfrmMenuRiepCosti)
{
    ui->setupUi(this);
    FitToScreen(this);
    setWindowState(Qt::WindowMaximized);

    InputTable t;
    t.wrap = false;
    InputRule year{"txtAnno", 4, KeyFilter::Digits};
    InputRule client{"txtCliente", 16, KeyFilter::None, Rewrite::UpperTrim};
    InputRule type{"txtTarga", 250};
    // Days are "01".."31" and months one of the twelve names, chosen from
    // their lists; whatever else is left in them is emptied on leaving.
    InputRule startDay{"txtGiornoInizio", 2, KeyFilter::Digits};
    startDay.itemsOnly = true;
    InputRule startMonth{"txtMeseInizio", 0, KeyFilter::NoTyping};
    startMonth.itemsOnly = true;
    // The end rules are copies, so itemsOnly has to be set on the start rules first; only the
    // control name differs.
    InputRule endDay = startDay;
    endDay.control = "txtGiornoFine";
    InputRule endMonth = startMonth;
    endMonth.control = "txtMeseFine";
    t.chain = {year, client, type, startDay, startMonth, endDay, endMonth};
    InstallCardInput(this, t);
    InstallEnterMoves(ui->txtMeseFine, ui->btnVisualizza);

    ui->lblAttendere->hide();
    // These labels carry text although hidden: the summary's prepare() reads the archive path and
    // both dates from them.
    ui->lblFile->hide();
    ui->lblDataInizio->hide();
    ui->lblDataFine->hide();
    connect(ui->impCliente, &ClickLabel::clicked, this, &TfrmMenuRiepCosti::impClienteClick);
    connect(ui->btnVisualizza, &QPushButton::pressed, this, &TfrmMenuRiepCosti::btnVisualizzaMouseDown);
    // A press released away from the button brings no click, so btnVisualizzaClick() would not run
    // to take the wait label down.
    OnPressWithoutClick(ui->btnVisualizza, [this] { ui->lblAttendere->hide(); });
    connect(ui->btnVisualizza, &QPushButton::clicked, this, &TfrmMenuRiepCosti::btnVisualizzaClick);
    connect(ui->btnEsci, &QPushButton::clicked, this, &TfrmMenuRiepCosti::btnEsciClick);
    // The year labels follow the year however it changes (typed or pasted).
    connect(ui->txtAnno, &QLineEdit::textChanged, this, &TfrmMenuRiepCosti::txtAnnoChange);
}

// Defined here because the header only declares Ui::TfrmMenuRiepCosti, and unique_ptr needs the
// full type to delete it.
TfrmMenuRiepCosti::~TfrmMenuRiepCosti() = default;

void TfrmMenuRiepCosti::showEvent(QShowEvent* e)
{
    // A restore from minimised keeps what was typed; only the program's show resets.
    if (!e->spontaneous())
        FormShow();
    QWidget::showEvent(e);
}

void TfrmMenuRiepCosti::FormShow()
{
    ui->txtCliente->clear();
    ui->txtTarga->clear();
    for (QComboBox* c : {ui->txtGiornoInizio, ui->txtMeseInizio, ui->txtGiornoFine, ui->txtMeseFine}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    // Padded to the four digits that CheckFeeRange() demands: 2024 stays "2024", while a clock set
    // to the year 987 gives "0987".
    ui->txtAnno->setText(QString::number(Env::clock().today().year()).rightJustified(4, QLatin1Char('0')));
    // setText() emits textChanged only when the text differs, so a show with the same year still
    // in the edit needs this direct call.
    txtAnnoChange();
    ui->lblAttendere->hide();
    ui->txtCliente->setFocus(Qt::OtherFocusReason);
}

void TfrmMenuRiepCosti::txtAnnoChange()
{
    const QString year = Trim(ui->txtAnno->text());
    SetControlText(this, QStringLiteral("lblAnnoInizio"), year);
    SetControlText(this, QStringLiteral("lblAnnoFine"), year);
}

void TfrmMenuRiepCosti::impClienteClick()
{
    OpenClientSearch(this, QStringLiteral("riepilogo"));
}

void TfrmMenuRiepCosti::btnVisualizzaMouseDown()
{
    ui->lblAttendere->show();
    // repaint() draws at once; a queued update would wait until the click handler, which reads the
    // archive on this thread, gives control back.
    ui->lblAttendere->repaint();
}

void TfrmMenuRiepCosti::btnVisualizzaClick()
{
    ui->lblDataInizio->clear();
    ui->lblDataFine->clear();
    const FeeRangeCheck check = CheckFeeRange({ui->txtAnno->text(), ui->txtGiornoInizio->currentText(),
                                               ui->txtMeseInizio->currentText(), ui->txtGiornoFine->currentText(),
                                               ui->txtMeseFine->currentText()});
    // Written before the result is looked at, so a failed check also replaces the dates of an
    // earlier run.
    SetControlText(this, QStringLiteral("lblDataInizio"), check.startText);
    SetControlText(this, QStringLiteral("lblDataFine"), check.endText);
    if (!check.ok) {
        ui->lblAttendere->hide();
        if (check.plain)
            msgPlain(check.message, this);
        else
            msgWarning(check.message, this);
        if (check.focus)
            if (auto* w = findChild<QWidget*>(QString::fromLatin1(check.focus)))
                w->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The year is four digits (checked above), so the path stays in the program folder.
    SetControlText(this, QStringLiteral("lblFile"), Env::programFile(ui->txtAnno->text() + kServiceArchiveExtension));

    auto* summary = new TfrmRiepCosti(this);
    if (!summary->prepare()) {
        // The text is taken while the dialog still exists, since failure() reads its member. The
        // dialog never reaches RunModal() on this path, so it is deleted by hand instead of
        // staying a child of this window.
        const QString text = ArchiveFailureText(summary->failure(), kNotAccessible);
        delete summary;
        ui->lblAttendere->hide();
        msgPlain(text, this);
        return;
    }
    RunModal(summary);
    ui->lblAttendere->hide();
}

void TfrmMenuRiepCosti::btnEsciClick()
{
    close();
}

void TfrmMenuRiepCosti::closeEvent(QCloseEvent* e)
{
    // The exit button and the window frame both end up here, so the launcher call is needed in
    // this one place only.
    e->accept();
    ShowLauncher();
}

void TfrmMenuRiepCosti::paintEvent(QPaintEvent*)
{
    PaintGradient(this, kHomeTop, kHomeBottom);
}

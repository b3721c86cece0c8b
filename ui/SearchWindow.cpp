/*
 * Drives a search window from the filter panel to the result panel and on to the window that
 * opened it. The constructor ties the configuration to the form's controls by name; btnCercaClick
 * then turns the filter texts into conditions, searches the archive and fills the shared list. A
 * double click sends the chosen record number to HandOverRecord, which reads the record again and
 * writes it into the target named by the caller's tag. That tag travels in the hidden label
 * lblMemory, so it must be there before a line is chosen. SearchDialog only forwards to the model,
 * which exists once install() has run.
 */
#include "ui/SearchWindow.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include "ui/WindowSet.h"
#include "core/ArchiveFailure.h"
#include "ui/CardBinding.h"
#include "ui/CardInput.h"
#include "core/CardProtocol.h"
#include "ui/ListWindow.h"
#include "core/RecordArchive.h"
#include "ui/Seams.h"
#include "core/TextRoutines.h"
#include "ui/Widgets.h"

namespace {

// Derives the label's name from the edit's: "txtNome" gives "lblNome", and a name without the
// prefix just gets "lbl" in front.
QString labelName(const char* edit)
{
    QString base = QString::fromLatin1(edit);
    if (base.startsWith(QLatin1String("txt")))
        base = base.mid(3);
    return QStringLiteral("lbl") + base;
}

}  // namespace

void LoadRecordIntoCard(QWidget* card, const RecordLayout& layout, const QByteArray& record, int number)
{
    // decode() receives a bare pointer without a length, so `record` must hold one whole record of
    // this layout.
    CardBinding binding(card, layout);
    binding.load(layout.decode(record.constData()));
    binding.setPositionLabel(QString::number(number));
    binding.setShownRecord(number, record);
}

void HandOverRecord(const HandOverTable& table, const RecordLayout& layout, const QString& archivePath,
                    const QString& tag, int number)
{
    const QString wanted = Trim(tag);
    const HandOverTarget* target = nullptr;
    // The loop runs to the end, so if two entries share a tag the last one wins.
    for (const HandOverTarget& t : table)
        if (t.tag == wanted)
            target = &t;
    if (!target)
        return;
    // Tag and window are settled before the archive is opened, so an unknown tag or a target that
    // is not open costs no file access.
    QWidget* window = FindWindow(QString::fromLatin1(target->window));
    if (!window)
        return;
    // The record is read whole before anything is written.
    RecordArchive archive(archivePath, layout.size(), RecordArchive::Access::Read);
    const QByteArray record = archive.read(number);
    // Closed before the controls are written, so the archive is not held open while the target
    // window reacts.
    archive.close();
    const QStringList values = layout.decode(record.constData());
    if (target->wholeRecord)
        LoadRecordIntoCard(window, layout, record, number);
    // Runs after the whole record is loaded, so an entry having both can override single controls.
    // Fields holding "A" and "B" give "A B"; an index outside the record counts as an empty text,
    // though its blank stays.
    for (const HandOverWrite& w : target->writes) {
        QStringList parts;
        for (int f : w.fields)
            parts << values.value(f);
        SetControlText(window, QString::fromLatin1(w.control), parts.join(QLatin1Char(' ')));
    }
}

// The form must already have its controls, since they are all looked up here by name. The
// configuration is moved into m_config, so the body reads only the member.
SearchWindowModel::SearchWindowModel(QDialog* form, SearchWindowConfig config)
    : QObject(form), m_form(form), m_config(std::move(config))
{
    m_list = new ListWindowModel(form, {m_config.findKind, m_config.reportTitle});
    m_filterPanel = form->findChild<QWidget*>(QStringLiteral("panAvvio"));
    m_resultPanel = form->findChild<QWidget*>(QStringLiteral("panContainer"));
    m_waitLabel = form->findChild<QLabel*>(QStringLiteral("lblAttendere"));
    Q_ASSERT(m_filterPanel && m_resultPanel && m_waitLabel);

    form->setWindowTitle(m_config.caption);
    InputTable input;
    input.wrap = true;
    // m_filters is filled in the order of m_config.filters, and btnCercaClick relies on the same
    // index meaning the same filter in both. The Enter chain follows that order too.
    for (const SearchFilterDef& f : m_config.filters) {
        auto* edit = form->findChild<QLineEdit*>(QString::fromLatin1(f.edit));
        Q_ASSERT(edit);
        m_filters.append(edit);
        if (auto* label = form->findChild<QLabel*>(labelName(f.edit)))
            label->setText(f.label);
        input.chain.append({f.edit});
    }
    InstallCardInput(form, input);

    m_waitLabel->hide();
    m_resultPanel->hide();
    m_filterPanel->show();
    // lblConta and lblMemory serve as hidden storage: the first holds the number of filled
    // filters, the second the caller's tag.
    SetControlText(form, QStringLiteral("lblConta"), QStringLiteral("0"));
    if (auto* memory = form->findChild<QWidget*>(QStringLiteral("lblMemory")))
        memory->hide();
    if (auto* count = form->findChild<QWidget*>(QStringLiteral("lblConta")))
        count->hide();

    auto button = [form](const char* name) { return form->findChild<QPushButton*>(QString::fromLatin1(name)); };
    // The wait label appears on the press, before the click starts the search. The search hides it
    // when it ends, and the next connection covers a press that never becomes a click.
    connect(button("btnCerca"), &QPushButton::pressed, this, &SearchWindowModel::btnCercaMouseDown);
    OnPressWithoutClick(button("btnCerca"), [this] { m_waitLabel->hide(); });
    connect(button("btnCerca"), &QPushButton::clicked, this, &SearchWindowModel::btnCercaClick);
    connect(button("btnAnnulla"), &QPushButton::clicked, this, &SearchWindowModel::btnAnnullaClick);
    connect(button("btnChiudi"), &QPushButton::clicked, this, &SearchWindowModel::btnChiudiClick);
    connect(m_list, &ListWindowModel::doubleClicked, this, &SearchWindowModel::lstRecordsDblClick);
}

void SearchWindowModel::FormShow()
{
    m_list->resetFind();
    if (!m_filters.isEmpty())
        m_filters.first()->setFocus(Qt::OtherFocusReason);
}

void SearchWindowModel::FormClose()
{
    m_list->clear();
    m_waitLabel->hide();
}

void SearchWindowModel::btnCercaMouseDown()
{
    m_waitLabel->show();
    // repaint() draws at once; a queued paint event could wait until the search, which blocks the
    // event loop, is over.
    m_waitLabel->repaint();
}

void SearchWindowModel::btnCercaClick()
{
    QVector<RecordFilter::Condition> conditions;
    int filled = 0;
    // Every filter becomes a condition, empty ones included; only the count leaves those out. With
    // two of three filters filled, lblConta gets "2".
    for (int i = 0; i < m_filters.size(); ++i) {
        const QString typed = m_filters[i]->text();
        if (FilterFilled(typed))
            ++filled;
        conditions.append({m_config.filters[i].field, typed});
    }
    SetControlText(m_form, QStringLiteral("lblConta"), QString::number(filled));
    // Emptied before the search, so a failure leaves no lines from an earlier one. The panels
    // change only after success, which keeps the typed filters in view for another try.
    m_list->clear();
    Listing found;
    try {
        found = SearchArchive(m_config.archivePath(m_form), *m_config.layout, conditions, m_config.line);
    } catch (...) {
        // The wait label goes too, so the filter panel never claims a search still runs.
        m_waitLabel->hide();
        msgPlain(ArchiveFailureText(std::current_exception()), m_form);
        return;
    }
    // Counted before the entries are moved into the list, because afterwards `found` can no longer
    // be relied on for the number.
    const int n = int(found.entries.size());
    m_list->setEntries(std::move(found.entries));
    SetControlText(m_form, QStringLiteral("lblTrovate"), m_config.countBefore + QString::number(n) + m_config.countAfter);
    m_waitLabel->hide();
    m_resultPanel->show();
    m_filterPanel->hide();
    if (auto* find = m_form->findChild<QLineEdit*>(QStringLiteral("txtTrova"))) {
        find->clear();
        find->setFocus(Qt::OtherFocusReason);
    }
}

void SearchWindowModel::lstRecordsDblClick()
{
    handOver(m_list->selectedRecord());
}

// The window closes in every case, also after the error message. Only numbers above 0 stand for a
// record.
void SearchWindowModel::handOver(int record)
{
    // Without a line the window just closes; a record that cannot be read
    // any more is reported first, and nothing is handed over.
    if (record > 0) {
        try {
            HandOverRecord(m_config.handOver, *m_config.layout, m_config.archivePath(m_form),
                           ControlText(m_form, QStringLiteral("lblMemory")), record);
        } catch (...) {
            msgPlain(ArchiveFailureText(std::current_exception()), m_form);
        }
    }
    m_form->close();
}

void SearchWindowModel::btnTrovaClick()
{
    m_list->btnTrovaClick();
}

void SearchWindowModel::btnStampaClick()
{
    m_list->btnStampaClick();
}

void SearchWindowModel::btnAnnullaClick()
{
    m_form->close();
}

void SearchWindowModel::btnChiudiClick()
{
    m_form->close();
}

SearchDialog::SearchDialog(QWidget* parent) : FixedDialog(parent) {}

void SearchDialog::install(SearchWindowConfig config)
{
    // The model's constructor searches the form for its controls, so setupUi must have run by now.
    fixSize();
    m_model = new SearchWindowModel(this, std::move(config));
}

// This and the forwarders below use m_model unchecked, so install() must come before the window is
// shown or any of them is called.
void SearchDialog::FormShow() { m_model->FormShow(); }
void SearchDialog::FormClose() { m_model->FormClose(); }
void SearchDialog::btnCercaClick() { m_model->btnCercaClick(); }
void SearchDialog::lstRecordsDblClick() { m_model->lstRecordsDblClick(); }
void SearchDialog::btnTrovaClick() { m_model->btnTrovaClick(); }
void SearchDialog::btnStampaClick() { m_model->btnStampaClick(); }
void SearchDialog::btnAnnullaClick() { m_model->btnAnnullaClick(); }
void SearchDialog::btnChiudiClick() { m_model->btnChiudiClick(); }

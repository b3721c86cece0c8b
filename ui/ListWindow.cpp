/*
 * Shows lines of records with find, print and double click, and runs the dialogs around them.
 * ListEntriesModel holds the entries, ListWindowModel ties them to controls found by name on a
 * form, and ListDialog adds a window whose config supplies the functions that read the lines and
 * reopen a record. A dialog must call install once its controls exist and before it is shown,
 * since FormShow uses the list part made there. Each showing reads the lines again and closing
 * drops them. A double click goes from the viewport's event filter through a signal to the dialog,
 * which asks for the selected record itself.
 */
#include "ui/ListWindow.h"

#include <QCloseEvent>
#include <QColor>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>

#include "core/ArchiveFailure.h"
#include "ui/ListReport.h"
#include "ui/Seams.h"
#include "ui/WindowLook.h"

namespace {

const QString kEmptyList = QStringLiteral("Ricerca non applicabile: la lista non contiene nessuna voce.");

QFont listFont()
{
    // Every line monospaced so the padded columns line up; a system without
    // Courier New gets its metric twin or another typewriter face.
    QFont f(QStringLiteral("Courier New"), 12);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}

}  // namespace

ListEntriesModel::ListEntriesModel(QObject* parent) : QAbstractListModel(parent), m_font(listFont())
{
    // One size serves every line, as the view's uniform item sizes require. The width is a
    // constant, not measured from the text, so a longer line does not widen the scroll range.
    m_itemSize = QSize(kItemWidth, QFontMetrics(m_font).height() + 2);
}

void ListEntriesModel::setEntries(ListEntries entries)
{
    // A full reset makes an attached view drop its selection, so selectedRow gives -1 until a line
    // is chosen again.
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

void ListEntriesModel::clear()
{
    setEntries(ListEntries());
}

int ListEntriesModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a line, and lines have no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant ListEntriesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return QVariant();
    const ListEntry& e = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return e.line;
    case RecordRole:
        return e.record;
    case Qt::FontRole:
        return m_font;
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::SizeHintRole:
        return m_itemSize;
    default:
        return QVariant();
    }
}

ListWindowModel::ListWindowModel(QWidget* form, ListWindowConfig config)
    : QObject(form), m_form(form), m_config(std::move(config)), m_model(new ListEntriesModel(this))
{
    m_list = form->findChild<QListView*>(QStringLiteral("lstRecords"));
    m_find = form->findChild<QLineEdit*>(QStringLiteral("txtTrova"));
    m_findButton = form->findChild<QPushButton*>(QStringLiteral("btnTrova"));
    // These three must exist on the form, while btnStampa is wired only when found.
    Q_ASSERT(m_list && m_find && m_findButton);

    m_list->setModel(m_model);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setWordWrap(false);
    m_list->setTextElideMode(Qt::ElideNone);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_viewport = m_list->viewport();
    // Mouse events of a scrolling view arrive at its viewport, so a filter on the list itself
    // would miss the double click.
    m_viewport->installEventFilter(this);
    m_find->installEventFilter(this);

    connect(m_findButton, &QPushButton::clicked, this, &ListWindowModel::btnTrovaClick);
    if (auto* print = form->findChild<QPushButton*>(QStringLiteral("btnStampa")))
        connect(print, &QPushButton::clicked, this, &ListWindowModel::btnStampaClick);
}

void ListWindowModel::setEntries(ListEntries entries)
{
    m_model->setEntries(std::move(entries));
}

void ListWindowModel::clear()
{
    m_model->clear();
}

QStringList ListWindowModel::lines() const
{
    QStringList out;
    out.reserve(m_model->entries().size());
    for (const ListEntry& e : m_model->entries())
        out.append(e.line);
    return out;
}

void ListWindowModel::resetFind()
{
    RememberedFindKey(m_config.findKind).clear();
    m_list->clearSelection();
    // clearSelection leaves the current item as it was, so that is reset separately.
    m_list->setCurrentIndex(QModelIndex());
    m_find->clear();
}

int ListWindowModel::selectedRow() const
{
    const QModelIndexList rows = m_list->selectionModel()->selectedIndexes();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int ListWindowModel::selectedRecord() const
{
    const int row = selectedRow();
    return row < 0 ? 0 : m_model->entries().at(row).record;
}

void ListWindowModel::selectRow(int row)
{
    const QModelIndex index = m_model->index(row, 0);
    // A row outside the list gives an invalid index, and the selection then stays as it is.
    if (!index.isValid())
        return;
    // Current item and selection move together, because selectedRow reads the selection only.
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(index);
}

void ListWindowModel::btnTrovaClick()
{
    if (count() == 0) {
        msgPlain(kEmptyList, m_form);
        return;
    }
    try {
        // The search is handed the selected row, or -1 without one. A hit becomes the selection,
        // so the next click hands over that hit.
        const int row = FindNextIndex(m_model->entries(), selectedRow(), m_find->text(),
                                      RememberedFindKey(m_config.findKind));
        if (row >= 0)
            selectRow(row);
    } catch (...) {
        // Find next never disturbs the list.
    }
}

void ListWindowModel::btnStampaClick()
{
    // The window's own print replaces the list report and runs outside RunGuarded, so its
    // exceptions are its own to handle.
    if (m_config.print) {
        m_config.print();
        return;
    }
    const QStringList printed = lines();
    RunGuarded(QStringLiteral("stampa"), [&] { PrintListReport(m_form, m_config.reportTitle, printed); }, m_form);
}

bool ListWindowModel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_find && event->type() == QEvent::KeyPress && m_config.enterMovesToFind) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            m_findButton->setFocus(Qt::OtherFocusReason);
            // Consumed here, so Enter does not go on to the dialog, where it could press a default
            // button.
            return true;
        }
    } else if (watched == m_viewport && event->type() == QEvent::MouseButtonDblClick) {
        // The first press of the double click has already gone to the view, which selects the line
        // under it, so the selection is read rather than the mouse position.
        emit doubleClicked(selectedRecord());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

FixedDialog::FixedDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
}

void FixedDialog::fixSize()
{
    setFixedSize(size());
    FitToScreen(this);
}

void FixedDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window. It must not run FormShow, which in a list window would read the lines again and lose
    // the selection.
    if (!e->spontaneous())
        FormShow();
}

void FixedDialog::closeEvent(QCloseEvent* e)
{
    FormClose();
    QDialog::closeEvent(e);
}

void FixedDialog::keyPressEvent(QKeyEvent* e)
{
    // QDialog answers Escape by rejecting the dialog, so the key is stopped before the base class
    // sees it.
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

ListDialog::ListDialog(QWidget* parent) : FixedDialog(parent) {}

void ListDialog::install(ListDialogConfig config)
{
    m_config = std::move(config);
    if (m_config.maximised) {
        // Replaces the flags set by FixedDialog, and fixSize is not called, so the window can be
        // resized. Changing flags hides a window, which is why this belongs before the first show.
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                       | Qt::WindowCloseButtonHint);
        setWindowState(Qt::WindowMaximized);
        FitToScreen(this);
    } else {
        fixSize();
    }
    setWindowTitle(m_config.caption);
    m_list = new ListWindowModel(this, m_config.list);
    connect(m_list, &ListWindowModel::doubleClicked, this, &ListDialog::lstRecordsDblClick);
    if (auto* close = findChild<QPushButton*>(QStringLiteral("btnChiudi")))
        connect(close, &QPushButton::clicked, this, &ListDialog::btnChiudiClick);
}

void ListDialog::FormShow()
{
    // Reset and emptied before the read, so a failed fill leaves no lines from an earlier showing.
    m_list->resetFind();
    m_list->clear();
    try {
        if (m_config.fill)
            m_list->setEntries(m_config.fill().entries);
    } catch (...) {
        // The user is told why, and the window goes: left open, the empty
        // list would read as "nothing to list". Opening it again reads again.
        msgPlain(ArchiveFailureText(std::current_exception()), this);
        // FormShow runs inside the show event, so the close is queued and happens from the event
        // loop once the showing is done.
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    if (auto* find = findChild<QLineEdit*>(QStringLiteral("txtTrova")))
        find->setFocus(Qt::OtherFocusReason);
}

void ListDialog::FormClose()
{
    m_list->clear();
}

void ListDialog::lstRecordsDblClick()
{
    // A list that reopens nothing ignores the double click.
    if (!m_config.reopen)
        return;
    // Without a line the window just closes; a record that cannot be read
    // any more is reported first.
    const int record = m_list->selectedRecord();
    if (record > 0) {
        try {
            m_config.reopen(record);
        } catch (...) {
            msgPlain(ArchiveFailureText(std::current_exception()), this);
        }
    }
    close();
}

// ListWindowModel has already connected btnTrova and btnStampa. These two only pass a call on, and
// connecting them to the buttons as well would run each click twice.
void ListDialog::btnTrovaClick() { m_list->btnTrovaClick(); }
void ListDialog::btnStampaClick() { m_list->btnStampaClick(); }
void ListDialog::btnChiudiClick() { close(); }

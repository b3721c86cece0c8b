/*
 * Shows an archive as a partly editable grid and writes that grid to a spreadsheet file.
 * fillFromArchive hands the model a list of rows; the model reads their cell texts later, a block
 * at a time, as the view or the export asks for them. Typed text goes from the delegate's editor
 * into the model's overlay and replaces the archive's text on screen and in the file. A failed
 * read turns the grid into one message and leaves m_complete false, so the next export reads
 * again. install must come before the first show, which may fill the grid.
 */
#include "ui/ExportWindow.h"

#include "ui/Guida.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QShowEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>

#include "ui/CardInput.h"
#include "core/ArchiveFailure.h"
#include "core/CardProtocol.h"
#include "core/Env.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"
#include "ui/WindowLook.h"


const QString kExportConfirmText = QStringLiteral(
    "L'esportazione dei dati in Excel pu\u00F2 richiedere diversi minuti a seconda del numero di schede "
    "presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString kExportDoneText = QStringLiteral(
    "Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
const QString kExportFailedText = QStringLiteral(
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
    "Accertarsi che il file di Excel non sia gi\u00E0 aperto.");
const QString kExportInfoText = QStringLiteral("Esportazione archivio in Microsoft Excel.");

namespace {
const char* const kNumHeader = "N.";
constexpr int kNumWidth = 60;
constexpr int kBlockRows = 128;  // rows read from the archive at a time
}  // namespace

// Typing only in the editable columns. An open editor is the only thing that
// can hold text the grid does not show yet; it is committed before an export.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The view calls this const method for each editor it opens, hence the mutable m_editor; only
    // the latest editor is remembered.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        if (!(index.flags() & Qt::ItemIsEditable))
            return nullptr;
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_editor = editor;
        return editor;
    }

    void commitOpenEditor()
    {
        QWidget* editor = m_editor.data();
        // A closed editor is hidden until it is deleted; its text already counts.
        if (editor && editor->isVisible()) {
            // Commit comes before close: the view answers commitData by storing the text through
            // the model's setData, and closing with NoHint alone would drop it.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
        m_editor = nullptr;
    }

private:
    // A QPointer, because the view deletes the editor on its own and the pointer must then read as
    // null.
    mutable QPointer<QWidget> m_editor;
};

namespace {

// Mouse moves over the grid's cells reach its viewport, not the grid.
class ClearInfoOnMove : public QObject {
public:
    ClearInfoOnMove(QLabel* line, QObject* parent) : QObject(parent), m_line(line) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseMove && m_line)
            m_line->setText(QString());
        // The event is only observed; returning true would keep it from the grid.
        return false;
    }

private:
    QPointer<QLabel> m_line;
};

}  // namespace

ExportGridModel::ExportGridModel(const ExportSpec& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table)
{
}

// Takes the list of rows without their cell texts. Typed texts are keyed by row and column and the
// cached block by row, so both are dropped: they would otherwise land on whatever record now holds
// that position.
void ExportGridModel::setRows(QVector<ExportRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_filled = true;
    m_failure.clear();
    m_typed.clear();
    m_cacheFirst = -1;
    m_cache.clear();
    endResetModel();
}

// Replaces the rows with a message. An empty text leaves neither rows nor message, which brings
// back the blank design rows.
void ExportGridModel::setFailure(const QString& text)
{
    beginResetModel();
    m_rows.clear();
    m_filled = false;
    // The message's own line breaks (CR and LF in any order) as single ones.
    m_failure = text;
    // The order matters for mixed breaks: "\n\r\n\r" becomes "\n\n\r" here and "\n\n" in the next
    // step, so two breaks stay two. A lone "\r" is converted last, once no pair is left to be
    // split.
    m_failure.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_failure.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    m_failure.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_typed.clear();
    m_cacheFirst = -1;
    m_cache.clear();
    endResetModel();
}

// Three states: one row for a message, the collected rows once filled, otherwise kDesignRows blank
// rows. A cell has no children, so a valid parent gives 0.
int ExportGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (!m_failure.isEmpty())
        return 1;
    return m_filled ? int(m_rows.size()) : kDesignRows;
}

int ExportGridModel::columnCount(const QModelIndex& parent) const
{
    // The extra column is the row number at 0, so grid column c shows m_table.columns[c - 1].
    return parent.isValid() ? 0 : 1 + int(m_table.columns.size());
}

// Makes the cached block the one that holds row r, which must be a valid row of m_rows. With
// blocks of 128, row 300 loads from row 256 up to 383, or to the last row if the list ends
// earlier, and its cells are then at index 300 - 256 = 44.
void ExportGridModel::fetch(int r) const
{
    const int first = (r / kBlockRows) * kBlockRows;
    if (m_cacheFirst == first)
        return;
    QVector<int> records;
    for (int i = first; i < qMin(first + kBlockRows, int(m_rows.size())); ++i)
        records.append(m_rows[i].record);
    // Marked empty before the read: if ReadExportCells throws, no block counts as loaded and the
    // next call tries again.
    m_cacheFirst = -1;
    m_cache = ReadExportCells(m_table, records);
    m_cacheFirst = first;
}

// The texts of one row for the export, without the number column. Unlike cellText it lets a failed
// read throw, so the export stops instead of writing blank cells. Rows of an unfilled grid come
// back empty except for what was typed in them.
QVector<QString> ExportGridModel::rowCells(int r) const
{
    QVector<QString> cells(m_table.columns.size());
    if (m_filled && r >= 0 && r < m_rows.size()) {
        fetch(r);
        cells = m_cache.at(r - m_cacheFirst);
    }
    if (!m_typed.isEmpty()) {
        for (int c = 0; c < cells.size(); ++c) {
            // The overlay uses grid columns, one higher than the index in cells.
            const auto typed = m_typed.constFind({r, c + 1});
            if (typed != m_typed.constEnd())
                cells[c] = *typed;
        }
    }
    return cells;
}

QString ExportGridModel::cellText(int r, int c) const
{
    if (r < 0 || r >= rowCount() || c < 0 || c >= columnCount())
        return QString();
    if (c == 0)
        return m_filled ? QString::number(m_rows[r].number) : QString();
    // Looked up before the m_filled test, so text typed into a blank design row shows too, and no
    // archive read is needed for it.
    const auto typed = m_typed.constFind({r, c});
    if (typed != m_typed.constEnd())
        return *typed;
    if (!m_filled)
        return QString();
    // Views call this while painting, and an exception must not travel through Qt's event
    // handling.
    try {
        fetch(r);
        return m_cache.at(r - m_cacheFirst).at(c - 1);
    } catch (...) {
        return QString();  // shown empty; an export of it fails
    }
}

QVariant ExportGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (!m_failure.isEmpty()) {
        // The message sits in the first cell alone; fillFromArchive spans that cell over the whole
        // row. The tooltip gives the same text.
        if (index.row() == 0 && index.column() == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
            return m_failure;
        return QVariant();
    }
    // The edit role returns the shown text, so an editor opens on what the user sees, earlier
    // typing included.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cellText(index.row(), index.column());
    return QVariant();
}

bool ExportGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Typed text is kept only in this overlay; m_rows and the cached block stay as read.
    m_typed.insert({index.row(), index.column()}, value.toString());
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant ExportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return QString::fromLatin1(kNumHeader);
    if (section - 1 < m_table.columns.size())
        return QString::fromUtf8(m_table.columns[section - 1].gridHeader);
    return QVariant();
}

Qt::ItemFlags ExportGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // While a message is shown no cell can be selected or edited, so nothing can be typed over it.
    if (!m_failure.isEmpty())
        return Qt::ItemIsEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int c = index.column();
    if (c > 0 && c - 1 < m_table.columns.size() && !m_table.columns[c - 1].readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

ExportWindow::ExportWindow(QWidget* parent) : QDialog(parent)
{
    // Fixed frame without border buttons: the window is left through its own picture.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

// Left to QObject's parent clean-up, the model would be deleted only after this window's members
// are gone.
ExportWindow::~ExportWindow()
{
    // The model reads this window's ExportSpec: it goes before the ExportSpec does.
    if (m_grid)
        m_grid->setModel(nullptr);
    delete m_model;
}

void ExportWindow::install(ExportSpec table, HelpTopic help, Options options)
{
    // Stored before the model is built, since the model works from m_table for its columns and
    // reads.
    m_table = std::move(table);
    m_help = std::move(help);
    m_options = std::move(options);
    setFixedSize(size());
    FitToScreen(this);

    m_grid = Control<QTableView>(this, "grdRecords");
    Q_ASSERT(m_grid);
    m_model = new ExportGridModel(m_table, this);
    m_grid->setModel(m_model);
    m_grid->setColumnWidth(0, kNumWidth);
    for (int i = 0; i < m_table.columns.size(); ++i)
        m_grid->setColumnWidth(i + 1, m_table.columns[i].gridWidth);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->setAlternatingRowColors(true);
    m_grid->setSortingEnabled(false);
    m_grid->setWordWrap(false);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_delegate = new GridDelegate(m_grid);
    m_grid->setItemDelegate(m_delegate);

    if (auto* esporta = Control<ClickLabel>(this, "cmdEsporta"))
        connect(esporta, &ClickLabel::clicked, this, &ExportWindow::cmdEsportaClick);
    if (auto* guida = Control<ClickLabel>(this, "cmdGuida"))
        connect(guida, &ClickLabel::clicked, this, &ExportWindow::cmdGuidaClick);
    if (auto* esci = Control<ClickLabel>(this, "cmdEsci"))
        connect(esci, &ClickLabel::clicked, this, &ExportWindow::cmdEsciClick);

    InputTable input;
    input.descriptions = {
        {"cmdEsporta", QStringLiteral("Esporta l'archivio in formato Microsoft Excel.")},
        {"cmdGuida", QStringLiteral("Visualizza la pagina della guida sensibile al contesto.")},
        {"cmdEsci", QStringLiteral("Esci da questo ambiente di lavoro.")},
    };
    for (const auto& d : m_options.descriptions) {
        bool replaced = false;
        for (auto& existing : input.descriptions) {
            // Compares the names' characters, not the pointers. A window's own description
            // replaces the default for the same control, and one for another control is appended.
            if (qstrcmp(existing.first, d.first) == 0) {
                existing.second = d.second;
                replaced = true;
            }
        }
        if (!replaced)
            input.descriptions.append(d);
    }
    input.clearers = {QStringLiteral("panContainer"), QStringLiteral("grdRecords"), QStringLiteral("shpInfo"),
                      QStringLiteral("shpSfondo")};
    input.clearers += m_options.clearers;
    InstallCardInput(this, input);
    if (auto* info = Control<QLabel>(this, "panInfo")) {
        info->setText(m_options.infoText);
        // Without tracking, Qt sends move events only while a button is held down. The filter
        // belongs to the grid and goes with it.
        m_grid->viewport()->setMouseTracking(true);
        m_grid->viewport()->installEventFilter(new ClearInfoOnMove(info, m_grid));
    }
}

QString ExportWindow::exportPath() const
{
    return Env::programFile(m_table.fileName);
}

void ExportWindow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void ExportWindow::keyPressEvent(QKeyEvent* e)
{
    // Escape does not close the window: it is left through its close picture.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void ExportWindow::FormShow()
{
    if (m_options.fillOnShow)
        fillFromArchive();
}

bool ExportWindow::fillFromArchive()
{
    // Done while the old rows are still in place, so an open editor's text is stored under the
    // cell it was typed in.
    commitEdit();
    // Stays false until the read has succeeded; an exception on the way leaves it so.
    m_complete = false;
    QString failure;
    try {
        ExportRows found = CollectExportRows(m_table);
        // An empty archive leaves the grid as it was (the designed empty rows).
        if (found.recordCount > 0)
            m_model->setRows(std::move(found.rows));
        else if (!m_model->failure().isEmpty())
            m_model->setFailure(QString());
        m_complete = true;
    } catch (...) {
        failure = ArchiveFailureText(std::current_exception());
    }
    // Undoes the layout of an earlier message, whose span would hide the first row's other cells.
    m_grid->clearSpans();
    m_grid->setWordWrap(!m_complete);
    if (m_complete) {
        // The first row may have been the message's, of its own height.
        if (m_model->rowCount() > 0)
            m_grid->setRowHeight(0, m_grid->verticalHeader()->defaultSectionSize());
        return true;
    }
    // The grid says why it shows nothing; the next press of a button that
    // needs the archive reads it again.
    m_model->setFailure(failure);
    m_grid->setSpan(0, 0, 1, m_model->columnCount());
    // The width left for text inside the cell. A very narrow viewport is measured as 100 pixels,
    // and the height of 10000 only gives the wrapped text room to grow.
    const int width = m_grid->viewport()->width() - 2 * m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 8;
    const QRect text = m_grid->fontMetrics().boundingRect(QRect(0, 0, qMax(width, 100), 10000), Qt::TextWordWrap,
                                                          m_model->failure());
    m_grid->setRowHeight(0, text.height() + 8);
    msgError(failure, this);
    return false;
}

void ExportWindow::commitEdit()
{
    if (m_delegate)
        m_delegate->commitOpenEditor();
}

void ExportWindow::cmdEsportaClick()
{
    // The export takes its texts from the model, so an editor still open must hand over its text
    // first.
    commitEdit();
    // A grid that does not show the whole archive is never written as if it
    // did: after a failed read the archive is read again first.
    if (!m_complete && !fillFromArchive())
        return;
    if (!msgConfirm(kExportConfirmText, this))
        return;
    const QString path = exportPath();
    try {
        SpreadsheetWriter writer(path, m_table.sheetName, m_table.sheetColumns());
        const int rows = m_model->rowCount();
        for (int r = 0; r < rows; ++r) {
            // May read the next block from the archive, so an archive failure can still occur
            // halfway through the file; it ends in the same handler as the writer's errors.
            const QVector<QString> cells = m_model->rowCells(r);
            writer.addRow(cells.constData(), int(cells.size()));
        }
        // Inside the try, so a failure while completing the file is reported and the success
        // question is not asked.
        writer.finish();
    } catch (...) {
        // An archive kept by another workstation is no fault of the file.
        msgPlain(ArchiveFailureText(std::current_exception(), kExportFailedText), this);
        return;
    }
    if (msgConfirm(kExportDoneText, this))
        TMisc::Open(QLatin1Char('"') + path + QLatin1Char('"'));
}

void ExportWindow::cmdGuidaClick()
{
    ShowHelp(this, m_help);
}

void ExportWindow::cmdEsciClick()
{
    close();
}


#include "ui/ExportWindow.h"

#include "ui/Guida.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include "ui/CardInput.h"
#include "core/CardProtocol.h"
#include "core/Env.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"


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
constexpr int kDesignRows = 10;
const char* const kNumHeader = "N.";
constexpr int kNumWidth = 60;
}  // namespace

// Typing only in the editable columns. An open editor is the only thing that
// can hold text the grid does not show yet; it is committed before an export.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(QVector<bool> readOnly, QObject* parent)
        : QStyledItemDelegate(parent), m_readOnly(std::move(readOnly))
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        const int c = index.column();
        if (c < 0 || c >= m_readOnly.size() || m_readOnly[c])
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
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
        m_editor = nullptr;
    }

private:
    QVector<bool> m_readOnly;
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
        return false;
    }

private:
    QPointer<QLabel> m_line;
};

}  // namespace

ExportWindow::ExportWindow(QWidget* parent) : QDialog(parent)
{
    // Fixed frame without border buttons: the window is left through its own picture.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

ExportWindow::~ExportWindow() = default;

void ExportWindow::install(ExportSpec table, QString helpTitle, QString helpText)
{
    m_table = std::move(table);
    m_helpTitle = std::move(helpTitle);
    m_helpText = std::move(helpText);
    setFixedSize(size());

    m_grid = Control<QTableWidget>(this, "grdRecords");
    Q_ASSERT(m_grid);
    const int columns = 1 + int(m_table.columns.size());
    m_grid->setColumnCount(columns);
    m_grid->setRowCount(kDesignRows);
    QStringList headers{QString::fromLatin1(kNumHeader)};
    QVector<bool> readOnly{true};
    for (const ExportColumn& c : m_table.columns) {
        headers << QString::fromUtf8(c.gridHeader);
        readOnly << c.readOnly;
    }
    m_grid->setHorizontalHeaderLabels(headers);
    m_grid->setColumnWidth(0, kNumWidth);
    for (int i = 0; i < m_table.columns.size(); ++i)
        m_grid->setColumnWidth(i + 1, m_table.columns[i].gridWidth);
    m_grid->verticalHeader()->hide();
    m_grid->setAlternatingRowColors(true);
    m_grid->setSortingEnabled(false);
    m_grid->setWordWrap(false);
    m_delegate = new GridDelegate(readOnly, m_grid);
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
    input.clearers = {QStringLiteral("panContainer"), QStringLiteral("grdRecords"), QStringLiteral("shpInfo"),
                      QStringLiteral("shpSfondo")};
    InstallCardInput(this, input);
    if (auto* info = Control<QLabel>(this, "panInfo")) {
        info->setText(kExportInfoText);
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
    fillFromArchive();
}

bool ExportWindow::fillFromArchive()
{
    QTableWidget* g = m_grid;
    const bool running = m_table.numbering == ExportSpec::Numbering::Running;
    int produced = 0;
    bool filled = false;
    m_complete = false;
    g->setUpdatesEnabled(false);
    try {
        ScanExportRows(
            m_table,
            [&](int count) {
                // An empty archive leaves the designed empty rows.
                if (count == 0)
                    return;
                g->clearContents();
                g->setRowCount(count);
                filled = true;
            },
            [&](int recordNumber, const QVector<QString>& cells) {
                const int row = produced++;
                auto* num = new QTableWidgetItem(QString::number(running ? row + 1 : recordNumber));
                num->setFlags(num->flags() & ~Qt::ItemIsEditable);
                g->setItem(row, 0, num);
                for (int c = 0; c < cells.size(); ++c) {
                    if (cells[c].isEmpty())
                        continue;  // an empty cell needs no item
                    auto* item = new QTableWidgetItem(cells[c]);
                    if (m_table.columns[c].readOnly)
                        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                    g->setItem(row, c + 1, item);
                }
            });
        if (filled && m_table.select)
            g->setRowCount(produced);
        m_complete = true;
    } catch (...) {
        m_complete = false;
    }
    g->setUpdatesEnabled(true);
    if (!m_complete)
        msgError(kArchiveErrorText, this);
    return m_complete;
}

void ExportWindow::commitEdit()
{
    if (m_delegate)
        m_delegate->commitOpenEditor();
}

QVector<QString> ExportWindow::rowCells(int r) const
{
    QVector<QString> cells(m_table.columns.size());
    for (int c = 0; c < cells.size(); ++c)
        if (const QTableWidgetItem* item = m_grid->item(r, c + 1))
            cells[c] = item->text();
    return cells;
}

void ExportWindow::cmdEsportaClick()
{
    commitEdit();
    // A grid that does not show the whole archive is never written as if it did.
    if (!m_complete) {
        msgError(kArchiveErrorText, this);
        return;
    }
    if (!msgConfirm(kExportConfirmText, this))
        return;
    const QString path = exportPath();
    try {
        SpreadsheetWriter writer(path, m_table.sheetName, m_table.sheetColumns());
        const int rows = m_grid->rowCount();
        for (int r = 0; r < rows; ++r)
            writer.addRow(rowCells(r));
        writer.finish();
    } catch (...) {
        msgPlain(kExportFailedText, this);
        return;
    }
    if (msgConfirm(kExportDoneText, this))
        TMisc::Open(QLatin1Char('"') + path + QLatin1Char('"'));
}

void ExportWindow::cmdGuidaClick()
{
    ShowHelp(this, m_helpTitle, m_helpText);
}

void ExportWindow::cmdEsciClick()
{
    close();
}


// The export window model: a preview grid over the archive, and a
// spreadsheet file written from the grid (as the user may have edited it)
// after a confirmation. Each export window is its own form (grdRecords, a
// QTableView; cmdEsporta, cmdGuida, cmdEsci, panInfo) and an ExportSpec.
//
// The grid holds only the record number of each row: the texts are read from
// the archive when they are shown or exported, and typed changes are kept
// beside them, so a grid of a hundred thousand records costs little memory.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>

#include "core/ExportTable.h"
#include "core/HelpText.h"

class QTableView;
class GridDelegate;

extern const QString kExportConfirmText;
extern const QString kExportDoneText;
extern const QString kExportFailedText;
extern const QString kExportInfoText;  // the description line when the window opens

// The grid's rows and cells: column 0 the row's number, columns 1..N the
// ExportSpec's columns. Before any fill it shows the ten empty rows of the design.
class ExportGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kDesignRows = 10;

    ExportGridModel(const ExportSpec& table, QObject* parent);

    // Rows from a fill; the typed changes of the previous rows are dropped.
    void setRows(QVector<ExportRow> rows);
    bool filled() const { return m_filled; }
    // A fill that failed: one row that says why, in place of the rows, so
    // the grid never looks like an empty archive. Empty text: the designed
    // empty rows again.
    void setFailure(const QString& text);
    QString failure() const { return m_failure; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The texts of row r, columns 1..N, as the grid shows them. Throws
    // ArchiveError when the archive cannot be read (the display shows empty
    // cells then; an export fails).
    QVector<QString> rowCells(int r) const;
    // The text of one cell, empty when it cannot be read.
    QString cellText(int r, int c) const;

private:
    // Reads the block of rows holding r into the cache.
    void fetch(int r) const;

    const ExportSpec& m_table;
    QVector<ExportRow> m_rows;
    bool m_filled = false;
    QString m_failure;
    QHash<QPair<int, int>, QString> m_typed;  // (row, column) -> typed text
    // A block of rows read from the archive.
    mutable int m_cacheFirst = -1;
    mutable QVector<QVector<QString>> m_cache;
};

class ExportWindow : public QDialog {
    Q_OBJECT
public:
    // How a window differs from the plain export of a whole archive.
    struct Options {
        // The description line's text when the window opens.
        QString infoText = kExportInfoText;
        // Descriptions of further controls, or other texts for the three
        // pictures (the same control named again replaces its text).
        QVector<QPair<const char*, QString>> descriptions;
        // Controls besides the window whose mouse move empties the line.
        QStringList clearers;
        // Filled when the window is shown; otherwise the window calls
        // fillFromArchive itself (after checking its own fields).
        bool fillOnShow = true;
    };

    ~ExportWindow() override;

    const ExportSpec& table() const { return m_table; }
    QTableView* grid() const { return m_grid; }
    ExportGridModel* gridModel() const { return m_model; }
    // False after a fill that failed: the grid does not show the archive.
    bool gridComplete() const { return m_complete; }
    // The full path of the file the export writes.
    QString exportPath() const;

    virtual void FormShow();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

protected:
    explicit ExportWindow(QWidget* parent = nullptr);
    // Called by the window after setupUi: sets the grid up from its ExportSpec
    // and wires the pictures and the description line.
    void install(ExportSpec table, HelpTopic help, Options options);
    void install(ExportSpec table, HelpTopic help) { install(std::move(table), std::move(help), Options()); }
    void install(ExportSpec table, QString helpTitle, QString helpText)
    {
        install(std::move(table), HelpTopic{std::move(helpTitle), std::move(helpText)});
    }

    // The ExportSpec as the window may change it before a fill (its selection).
    ExportSpec& mutableTable() { return m_table; }

    // Fills the grid from the archive; an archive without records leaves the
    // grid as it was. A failure is reported with the archive message, which
    // the grid then shows in place of the rows, and leaves the grid marked
    // incomplete until a fill succeeds. Returns false on failure.
    bool fillFromArchive();
    void setGridComplete(bool complete) { m_complete = complete; }
    // Ends any edit in progress so its text counts.
    void commitEdit();

    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    ExportSpec m_table;
    HelpTopic m_help;
    Options m_options;
    QTableView* m_grid = nullptr;
    ExportGridModel* m_model = nullptr;
    GridDelegate* m_delegate = nullptr;
    bool m_complete = true;
};

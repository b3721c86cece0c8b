// The list part every list and search window shares: the list `lstRecords`
// of fixed-width lines in our order, find next on `txtTrova`/`btnTrova`, the
// print through the list report, and the double click that names the record
// of the chosen line.
#pragma once

#include <QAbstractListModel>
#include <QDialog>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>

#include "core/ListLines.h"

class QLineEdit;
class QListView;
class QPushButton;
class QWidget;

// The lines of a list window. Each item carries its record number
// (RecordRole); the view never sorts, the lines arrive sorted.
class ListEntriesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum { RecordRole = Qt::UserRole + 1 };
    static constexpr int kItemWidth = 1600;

    explicit ListEntriesModel(QObject* parent = nullptr);
    void setEntries(ListEntries entries);
    void clear();
    const ListEntries& entries() const { return m_entries; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    ListEntries m_entries;
    QFont m_font;
    QSize m_itemSize;
};

struct ListWindowConfig {
    QString findKind;     // which remembered find key the window uses
    QString reportTitle;  // title of the printed list
    // Enter in `txtTrova` moves the focus to `btnTrova`; a window may leave Enter alone.
    bool enterMovesToFind = true;
    // The print button prints the list report with `reportTitle`, unless the
    // window prints in its own way.
    std::function<void()> print;
};

// Wires the list controls of a form: `lstRecords` (a QListView), `txtTrova`,
// `btnTrova` and `btnStampa`.
class ListWindowModel : public QObject {
    Q_OBJECT
public:
    ListWindowModel(QWidget* form, ListWindowConfig config);

    void setEntries(ListEntries entries);
    void clear();
    int count() const { return int(m_model->entries().size()); }
    const ListEntries& entries() const { return m_model->entries(); }
    // The lines in list order, as printed.
    QStringList lines() const;

    // Clears the remembered key, the selection and the find text.
    void resetFind();
    int selectedRow() const;
    // The record of the selected line, or 0 when no line is selected.
    int selectedRecord() const;
    void selectRow(int row);

    void btnTrovaClick();
    void btnStampaClick();

    QListView* list() const { return m_list; }

signals:
    // A double click on the list (the selected line's record, 0 without one).
    void doubleClicked(int record);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_form;
    ListWindowConfig m_config;
    ListEntriesModel* m_model;
    QListView* m_list;
    QWidget* m_viewport;  // compared only: events may still arrive while the list is destroyed
    QLineEdit* m_find;
    QPushButton* m_findButton;
};

// A per-use window of fixed size with no border buttons, left only through
// its own buttons or a double click (Escape does nothing). Base of the list
// and search windows.
class FixedDialog : public QDialog {
    Q_OBJECT
public:
    virtual void FormShow() {}
    virtual void FormClose() {}

protected:
    explicit FixedDialog(QWidget* parent);
    // After setupUi: the window keeps the size it was drawn with.
    void fixSize();
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// What a plain list window sets for itself.
struct ListDialogConfig {
    QString caption;
    ListWindowConfig list;
    // Reads the lines when the window is shown. A failure to read the
    // archive shows the archive message, then closes the window.
    std::function<Listing()> fill;
    // Reopens the record of a double-clicked line and closes the window; a
    // failure shows the archive message first. Without it a double click
    // does nothing.
    std::function<void(int record)> reopen;
    // A resizable window with the usual frame buttons that opens maximised,
    // instead of one of fixed size.
    bool maximised = false;
};

// A plain list window: the list filled on show, find next, print, and a
// double click that reopens the line's record and closes the window.
class ListDialog : public FixedDialog {
    Q_OBJECT
public:
    ListWindowModel* list() const { return m_list; }

    void FormShow() override;
    void FormClose() override;
    void lstRecordsDblClick();
    void btnTrovaClick();
    void btnStampaClick();
    void btnChiudiClick();

protected:
    explicit ListDialog(QWidget* parent);
    // After setupUi.
    void install(ListDialogConfig config);

private:
    ListDialogConfig m_config;
    ListWindowModel* m_list = nullptr;
};

// The search-window model: a filter panel `panAvvio` and a result panel
// `panContainer` (one visible at a time), the filters with their highlights
// and wrapping Enter order, the search over one archive into the shared list,
// and the hand-over of the chosen record to the window that opened the
// search, by caller tag. A search window is this model plus its table.
#pragma once

#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

#include "core/ListLines.h"
#include "ui/ListWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// One control of the target window and the record fields it receives
// (each trimmed, joined by one blank).
struct HandOverWrite {
    const char* control;
    QVector<int> fields;
};

// What a caller tag writes, and where.
struct HandOverTarget {
    QString tag;             // compared exactly with the trimmed caller tag
    const char* window;      // class name of the target's single instance
    bool wholeRecord;        // every field into its control, then lblPosizione
    QVector<HandOverWrite> writes;
};
using HandOverTable = QVector<HandOverTarget>;

struct SearchWindowConfig {
    QString caption;
    const RecordLayout* layout = nullptr;
    // The archive's full path (yearly archives take it from their caller).
    std::function<QString(QWidget* form)> archivePath;
    QVector<SearchFilterDef> filters;  // in Enter order; the label is `lbl` + edit name without `txt`
    LineFormat line;
    QString countBefore;  // count text: countBefore + N + countAfter
    QString countAfter;
    QString findKind;
    QString reportTitle;
    HandOverTable handOver;
};

// Loads a record into a card: every field into the control the layout names
// (flags tick or untick their check box), then `lblPosizione` := number. The
// card remembers the bytes, so its Save can tell a change made elsewhere.
void LoadRecordIntoCard(QWidget* card, const RecordLayout& layout, const QByteArray& record, int number);

// Re-reads record `number` and writes it into the target the trimmed tag
// names; any other tag writes nothing. Throws ArchiveError when the record
// cannot be read (nothing is written then; ArchiveBusy when another
// workstation kept the archive locked).
void HandOverRecord(const HandOverTable& table, const RecordLayout& layout, const QString& archivePath,
                    const QString& tag, int number);

class SearchWindowModel : public QObject {
    Q_OBJECT
public:
    SearchWindowModel(QDialog* form, SearchWindowConfig config);

    ListWindowModel* list() const { return m_list; }
    const SearchWindowConfig& config() const { return m_config; }

    void FormShow();
    void FormClose();
    void btnCercaMouseDown();
    void btnCercaClick();
    void lstRecordsDblClick();
    void btnTrovaClick();
    void btnStampaClick();
    void btnAnnullaClick();
    void btnChiudiClick();

private:
    void handOver(int record);

    QDialog* m_form;
    SearchWindowConfig m_config;
    ListWindowModel* m_list;
    QWidget* m_filterPanel;
    QWidget* m_resultPanel;
    QLabel* m_waitLabel;
    QVector<QLineEdit*> m_filters;
};

// A search window: this base plus its form and its configuration.
class SearchDialog : public FixedDialog {
    Q_OBJECT
public:
    SearchWindowModel* model() const { return m_model; }

    void FormShow() override;
    void FormClose() override;
    void btnCercaClick();
    void lstRecordsDblClick();
    void btnTrovaClick();
    void btnStampaClick();
    void btnAnnullaClick();
    void btnChiudiClick();

protected:
    explicit SearchDialog(QWidget* parent);
    // After setupUi.
    void install(SearchWindowConfig config);

private:
    SearchWindowModel* m_model = nullptr;
};

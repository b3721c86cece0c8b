// The year choice of the yearly registers: a persistent window that asks for
// a calendar year, points the register's card at that year's archive in the
// program folder, names the year in the card's caption and hands over to the
// card. Closed without a year, it goes back to the launcher. Each register's
// year window is this base plus its form and a YearChoiceConfig.
#pragma once

#include <QString>
#include <QWidget>

#include "core/HelpText.h"

class QLineEdit;
class QPushButton;

// "Attenzione: indicare l'anno solare utilizzando quattro cifre."
extern const QString kYearWarningText;

// Exactly four characters, each '0'..'9': the only year that may become part
// of an archive path.
bool IsFourDigitYear(const QString& text);

struct YearChoiceConfig {
    QString caption;                               // the window's own caption
    const char* yearEdit = "txtAnnoPreventivi";    // the year edit
    const char* openButton = "btnApriPreventivi";  // "Apri"
    QString extension;                             // the archive's extension, e.g. ".ser"
    QString targetClass;                           // the card, e.g. "TfrmServizi"
    QString targetTag;                             // close target after "Apri", e.g. "servizi"
    QString captionPrefix;                         // the card's caption before the year
    HelpTopic help;
};

class YearChoiceWindow : public QWidget {
    Q_OBJECT
public:
    ~YearChoiceWindow() override;

    const YearChoiceConfig& config() const { return m_config; }

    void FormShow();
    void btnApriPreventiviClick();
    void imgEsciClick();
    void imgGuidaClick();

protected:
    explicit YearChoiceWindow(QWidget* parent = nullptr);
    // After setupUi: wires the year edit, "Apri", the help and exit pictures
    // (imgGuida, imgEsci) and the hidden close target lblMemory.
    void install(YearChoiceConfig config);

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void FormClose();

    YearChoiceConfig m_config;
    QLineEdit* m_year = nullptr;
    QPushButton* m_open = nullptr;
};

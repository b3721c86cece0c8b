// The design the four checking windows share: a title, one large edit, the
// buttons "Controlla" and "Chiudi". Each window is this design configured by
// its edit's name, typing rules and verdict; its .ui file gives the look.
#pragma once

#include <QDialog>

#include "ui/CardInput.h"
#include "tools/Checks.h"

class QLineEdit;
class QPushButton;

struct CheckWindowDesign {
    const char* edit;        // object name of the edit
    int maxTyped;            // what may be typed; a caller's value is set whole
    KeyFilter filter;        // the edit's key-down filter
    Rewrite rewrite;         // the edit's key-up rewrite
    CheckOutcome (*verdict)(const QString& editText);
};

class TfrmCheck : public QDialog {
    Q_OBJECT
public:
    QLineEdit* edit() const { return m_edit; }
    // The value to check, set whole (never cut to the typing limit).
    void setValue(const QString& text);

    void FormShow();
    void btnControllaClick();
    void btnChiudiClick();

protected:
    explicit TfrmCheck(QWidget* parent);
    // Wires the controls the .ui file created; call after setupUi.
    void FormCreate(const CheckWindowDesign& design);

    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    const CheckWindowDesign* m_design = nullptr;
    QLineEdit* m_edit = nullptr;
};

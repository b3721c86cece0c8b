// The change-password window: checks the old password and stores the new one.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TfrmCambiaPassword;
}

class TfrmCambiaPassword : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCambiaPassword(QWidget* parent = nullptr);
    // Has to be defined where Ui::TfrmCambiaPassword is complete, or unique_ptr could not delete
    // it.
    ~TfrmCambiaPassword() override;

    void FormShow();
    // Called by closeEvent, whichever way the window is closed; it does not close the window
    // itself.
    void FormClose();
    void txtChange();
    void cmdOKClick();
    void cmdEsciClick();

    static QString OldWrongMessage();
    static QString NotConfirmedMessage();
    static QString UnacceptableMessage();
    static QString DoneMessage();
    static QString FailureMessage();
    static QString BusyMessage();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // Emptying the fields also disables OK, through textChanged and txtChange.
    void clearEdits();
    std::unique_ptr<Ui::TfrmCambiaPassword> ui;
};

extern TfrmCambiaPassword* frmCambiaPassword;

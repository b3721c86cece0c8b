// The password window: the main window and the first one shown. A correct
// password opens the launcher; from here the password can also be changed.
#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TfrmPassword;
}

class TfrmPassword : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPassword(QWidget* parent = nullptr);
    ~TfrmPassword() override;

    void FormShow();
    void txtPasswordChange();
    void cmdOKClick();
    void cmdEsciClick();
    void btnCambiaPasswordClick();

    static QString ReadFailureMessage();
    static QString WrongPasswordMessage();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::unique_ptr<Ui::TfrmPassword> ui;
    bool m_leaving = false;
};

extern TfrmPassword* frmPassword;

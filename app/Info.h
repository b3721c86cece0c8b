// The information window: the maker's e-mail address as a link.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmInfo;
}

class TfrmInfo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget* parent = nullptr);
    ~TfrmInfo() override;

    void lnkWebClick();
    void btnChiudiClick();
    // The target handed to the opener.
    static QString MailTarget();

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::TfrmInfo> ui;
};

extern TfrmInfo* frmInfo;

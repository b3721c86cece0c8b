// The credits window: the maker's artwork and web address.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmSplash;
}

class TfrmSplash : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr);
    ~TfrmSplash() override;

    void lnkWebClick();
    void btnChiudiClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::TfrmSplash> ui;
};

extern TfrmSplash* frmSplash;

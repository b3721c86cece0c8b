// The help window: a title and a help text given by the caller, and a link
// to the user manual.
#pragma once

#include <QDialog>
#include <memory>

#include "core/HelpText.h"

namespace Ui {
class TfrmGuida;
}

class TfrmGuida : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGuida(QWidget* parent = nullptr);
    ~TfrmGuida() override;

    void setTopic(const QString& title, const QString& text);

    void FormShow();
    void btnChiudiClick();
    void lnkWebClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<Ui::TfrmGuida> ui;
};

extern TfrmGuida* frmGuida;

// Creates the help window owned by `owner`, fills it, runs it modally and
// destroys it. Every help button of the program goes through here.
void ShowHelp(QWidget* owner, const QString& title, const QString& text);
void ShowHelp(QWidget* owner, const HelpTopic& topic);

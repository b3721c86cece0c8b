#include "tools/CheckWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "ui/Seams.h"
#include "ui/WindowLook.h"
#include "ui/Widgets.h"

TfrmCheck::TfrmCheck(QWidget* parent) : QDialog(parent)
{
}

void TfrmCheck::FormCreate(const CheckWindowDesign& design)
{
    m_design = &design;
    // A title bar with the caption only: the window is left through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    FitToScreen(this);

    m_edit = findChild<QLineEdit*>(QString::fromLatin1(design.edit));
    auto* controlla = Control<QPushButton>(this, "btnControlla");
    auto* chiudi = Control<QPushButton>(this, "btnChiudi");
    Q_ASSERT(m_edit && controlla && chiudi);

    // Key-down: the filter, and Enter moves to "Controlla" (a further Enter presses it).
    InstallKeyFilter(m_edit, design.filter, design.maxTyped);
    InstallEnterMoves(m_edit, controlla);
    // Key-up: the text trimmed and upper-cased.
    InstallRewrite(m_edit, design.rewrite);

    connect(controlla, &QPushButton::clicked, this, &TfrmCheck::btnControllaClick);
    connect(chiudi, &QPushButton::clicked, this, &TfrmCheck::btnChiudiClick);
}

void TfrmCheck::setValue(const QString& text)
{
    m_edit->setText(text);
}

void TfrmCheck::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    // Centred on the screen, whoever the owner is.
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    FormShow();
}

void TfrmCheck::FormShow()
{
    m_edit->setFocus(Qt::OtherFocusReason);
}

void TfrmCheck::keyPressEvent(QKeyEvent* e)
{
    // Escape does not leave the window: only "Chiudi" and the verdict do.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfrmCheck::btnControllaClick()
{
    const CheckOutcome outcome = m_design->verdict(m_edit->text());
    if (outcome.box == CheckOutcome::Information)
        msgInformation(outcome.text, this);
    else
        msgWarning(outcome.text, this);
    if (outcome.staysOpen)
        m_edit->setFocus(Qt::OtherFocusReason);
    else
        close();
}

void TfrmCheck::btnChiudiClick()
{
    close();
}

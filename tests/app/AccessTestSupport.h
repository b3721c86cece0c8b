// The password window and the password change, used as a person does.
#pragma once

#include <QLineEdit>
#include <QTest>

#include "CardTestSupport.h"
#include "TestSupport.h"
#include "app/Avvio.h"
#include "app/CambiaPassword.h"
#include "app/Password.h"
#include "ui/WindowSet.h"
#include "ui/Widgets.h"

// What the password windows say.
inline const QString kPasswordReadFailure = QStringLiteral(
    "Attenzione: si \u00E8 verificato un errore durante la procedura di lettura della password. "
    "Si consiglia di reinstallare il software.");
inline const QString kPasswordChangeFailure = QStringLiteral(
    "Attenzione: si \u00E8 verificato un errore durante la procedura di modifica della password. "
    "Si consiglia di reinstallare il software.");
inline const QString kPasswordChanged = QStringLiteral("Modifica della password completata con successo.");

// Empties the edit as a user does (select all, Delete), then types the text.
inline void TypeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    TypeText(edit, text);
}

// Logs in; true when the launcher opened (the password window is then shown
// again for the next try).
inline bool LogIn(const QString& typed)
{
    if (!ShowActive(frmPassword))
        return false;
    TypeInto(Control<QLineEdit>(frmPassword, "txtPassword"), typed);
    ClickControl(frmPassword, "cmdOK");
    const bool opened = frmAvvio->isVisible();
    if (opened) {
        frmAvvio->hide();
        ShowWindow(frmPassword);
    }
    return opened;
}

// From the password window: the old password, the new one twice, OK.
inline void ChangePassword(const QString& oldPw, const QString& newPw)
{
    QVERIFY(ShowActive(frmPassword));
    ClickControl(frmPassword, "btnCambiaPassword");
    QVERIFY(ShowActive(frmCambiaPassword));
    TypeInto(Control<QLineEdit>(frmCambiaPassword, "txtPasswordOld"), oldPw);
    TypeInto(Control<QLineEdit>(frmCambiaPassword, "txtPasswordNew"), newPw);
    TypeInto(Control<QLineEdit>(frmCambiaPassword, "txtConferma"), newPw);
    ClickControl(frmCambiaPassword, "cmdOK");
}

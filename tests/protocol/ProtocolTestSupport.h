// Driving the protocol register's windows like a user, and protocol
// archives written field by field.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "TestSupport.h"
#include "app/Avvio.h"
#include "app/Shell.h"
#include "protocol/ProtocolRecord.h"
#include "protocol/Protocollo.h"
#include "ui/WindowSet.h"
#include "ui/Widgets.h"

using Fields = QList<QPair<QString, QString>>;

// Child mode of the settings tests, standing for another workstation: opens
// the file, waits for its exclusive lock and says "locked" on its output.
// The open file, or -1 when it could not be locked.
inline int LockAndSayLocked(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    if (fd < 0 || ::fcntl(fd, F_SETLKW, &fl) != 0)
        return -1;
    std::printf("locked\n");
    std::fflush(stdout);
    return fd;
}

// What the card says when the settings file cannot be read or written.
inline const QString kReading =
    QStringLiteral("Attenzione: non \u00E8 stato possibile completare l'operazione (lettura delle impostazioni dal file "
                   "Varlendo.ini).");
inline const QString kWriting =
    QStringLiteral("Attenzione: non \u00E8 stato possibile completare l'operazione (scrittura delle impostazioni nel "
                   "file Varlendo.ini).");
inline const QString kArchiveText = QStringLiteral(
    "Attenzione: il sistema non permette di accedere all'archivio.\n\r\n\r"
    "Accertarsi di possedere i privilegi di scrittura nella cartella di installazione del programma.");

// A document with every field the lists show, numbered `n`.
inline Fields Document(int n, const QString& date, const QString& type = QStringLiteral("In entrata"))
{
    return {{"Numero", QString::number(n)},
            {"TipoPosta", type},
            {"DataReg", date},
            {"Ufficio", QStringLiteral("Segreteria")},
            {"Operatore", QStringLiteral("Rossi")},
            {"Categoria", QStringLiteral("Corrispondenza")},
            {"Oggetto", QStringLiteral("Documento %1").arg(n)},
            {"Mittente", QStringLiteral("Mittente %1").arg(n)},
            {"Destinatario", QStringLiteral("Destinatario %1").arg(n)}};
}

inline void WriteDocuments(const TestEnv& env, const QString& file, const QList<Fields>& docs)
{
    ArchiveBuilder b(ProtocolLayout());
    for (const Fields& d : docs)
        b.add(d);
    b.writeTo(env.file(file));
}

template <class T = QWidget>
T* Ctl(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qWarning("no control %s", name);
    return c;
}

inline void ClickOn(QWidget* w, const char* name)
{
    QTest::mouseClick(Ctl(w, name), Qt::LeftButton);
}

// The mouse moving over a control, wherever the control is on the screen.
inline void Hover(QWidget* w)
{
    const QPointF at(2, 2);
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

inline void TypeIn(QWidget* w, const char* name, const QString& text)
{
    auto* e = Ctl<QLineEdit>(w, name);
    e->setFocus();
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        TypeText(e, text);
}

// The card shown on the archive of `year`, as the year choice leaves it.
struct CardFixture {
    TestEnv env;
    Shell shell;
    explicit CardFixture(const QString& year = QStringLiteral("2025"))
    {
        SetControlText(frmProtocollo, QStringLiteral("lblFile"), env.file(year + QStringLiteral(".prt")));
        frmProtocollo->setWindowTitle(QStringLiteral(" Varlendo - Protocollo Documenti anno ") + year);
        ShowWindow(frmProtocollo);
        ShowActive(frmProtocollo);
    }
    QString text(const char* name) const { return ControlText(frmProtocollo, QString::fromLatin1(name)); }
    void click(const char* name) const { ClickOn(frmProtocollo, name); }
    void type(const char* name, const QString& t) const { TypeIn(frmProtocollo, name, t); }
    QRadioButton* radio(const char* name) const { return Ctl<QRadioButton>(frmProtocollo, name); }
    // Which post-type button is checked, by name; empty when none.
    QString postType() const
    {
        for (const char* n : {"optEntrata", "optUscita", "optInterna"})
            if (radio(n)->isChecked())
                return QString::fromLatin1(n);
        return QString();
    }
};

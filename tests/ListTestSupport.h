// Driving list and search windows like a user, and stand-ins for the windows
// a picker writes into.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

#include "TestSupport.h"
#include "clients/ClientRecord.h"
#include "ui/ListWindow.h"
#include "core/TextRoutines.h"

inline const QString kUntouched = QStringLiteral("invariato");

// A window with an edit (or, for lbl names, a label) per control name, each
// holding kUntouched.
inline std::unique_ptr<QWidget> MakeStandIn(const QStringList& controls)
{
    auto w = std::make_unique<QWidget>();
    for (const QString& name : controls) {
        if (name.startsWith(QLatin1String("lbl"))) {
            auto* l = new QLabel(kUntouched, w.get());
            l->setObjectName(name);
        } else {
            auto* e = new QLineEdit(kUntouched, w.get());
            e->setObjectName(name);
        }
    }
    return w;
}

// Every control a client hand-over may write, in any target.
inline QStringList HandOverControls()
{
    QStringList names;
    for (int i = 0; i < ClientLayout().fieldCount(); ++i)
        names << QString::fromLatin1(ClientLayout().field(i).control);
    names << "lblPosizione" << "txtPersona" << "txtCliente" << "txtDitta";
    return names;
}

template <class T = QWidget>
T* Find(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qWarning("no control %s", name);
    return c;
}

inline void Click(QWidget* w, const char* button)
{
    QTest::mouseClick(Find(w, button), Qt::LeftButton);
}

inline void TypeInto(QWidget* w, const char* edit, const QString& text)
{
    auto* e = Find<QLineEdit>(w, edit);
    e->setFocus();
    e->selectAll();
    TypeText(e, text);
}

// Types each "edit=text" into its filter and presses "Cerca".
inline void SearchWith(QDialog* w, const QStringList& filters)
{
    for (const QString& f : filters) {
        const int eq = int(f.indexOf(QLatin1Char('=')));
        TypeInto(w, f.left(eq).toLatin1().constData(), f.mid(eq + 1));
    }
    Click(w, "btnCerca");
}

inline QStringList ListedLines(QWidget* w)
{
    auto* v = Find<QListView>(w, "lstRecords");
    QStringList out;
    for (int r = 0; r < v->model()->rowCount(); ++r)
        out << v->model()->index(r, 0).data().toString();
    return out;
}

// Opens a list window whose archive cannot be read: true when the window
// went away after its message, listing nothing.
inline bool ClosesUnfilled(TestEnv& env, const std::function<void()>& open)
{
    bool closed = false;
    env.modal.expect([&](QDialog* w) { closed = !w->isVisible() && ListedLines(w).isEmpty(); });
    open();
    return closed;
}

inline int RecordOfRow(QWidget* w, int row)
{
    auto* v = Find<QListView>(w, "lstRecords");
    return v->model()->index(row, 0).data(ListEntriesModel::RecordRole).toInt();
}

inline int RowOfRecord(QWidget* w, int record)
{
    auto* v = Find<QListView>(w, "lstRecords");
    for (int r = 0; r < v->model()->rowCount(); ++r)
        if (RecordOfRow(w, r) == record)
            return r;
    return -1;
}

inline int SelectedRow(QWidget* w)
{
    auto* v = Find<QListView>(w, "lstRecords");
    const QModelIndexList sel = v->selectionModel()->selectedIndexes();
    return sel.isEmpty() ? -1 : sel.first().row();
}

// Names and lines begin each line; the name is enough to tell them apart here.
inline QStringList ListedNames(QWidget* w, int width)
{
    QStringList out;
    for (const QString& line : ListedLines(w))
        out << Trim(line.left(width));
    return out;
}

inline void DoubleClickRow(QWidget* w, int row)
{
    auto* v = Find<QListView>(w, "lstRecords");
    const QModelIndex index = v->model()->index(row, 0);
    v->scrollTo(index);
    const QPoint at(20, v->visualRect(index).center().y());
    // The first press of a double click selects; the second arrives as the double click.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

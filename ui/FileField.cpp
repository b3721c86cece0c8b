/*
 * Keeps a card's path edit, its open button and the file chooser in step. The controls are looked
 * up by the names in the config, and the edit's text is the only state: browse and clear write it,
 * open reads it. Each change of the text fires textChanged, which runs changed and sets the open
 * button, so neither writer touches the button itself.
 */
#include "ui/FileField.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/Env.h"
#include "core/StoredPath.h"
#include "core/TextRoutines.h"
#include "ui/Seams.h"
#include "ui/Widgets.h"

FileField::FileField(QWidget* card, FileFieldConfig config)
    : QObject(card), m_card(card), m_config(std::move(config))
{
    if (auto* edit = Control<QLineEdit>(card, m_config.edit))
        connect(edit, &QLineEdit::textChanged, this, &FileField::changed);
    // The edit may hold a text, or none, before its first textChanged, so the button is set once
    // here.
    changed();
}

void FileField::browse()
{
    const FileChoice choice = Seams::files().openFile(m_card, QStringLiteral("Selezionare il file da allegare:"),
                                                      QStringLiteral("Tutti i file (*.*)"));
    switch (choice.status) {
    case FileChoice::Chosen: {
        // Checked before the edit is touched, so a refused path leaves the earlier one in place.
        const QString problem = StoredPathProblem(choice.path);
        if (!problem.isEmpty()) {
            // Stored cut or changed, the path would name another file.
            msgWarning(QStringLiteral("Attenzione: ") + m_config.what
                           + QStringLiteral(" non pu\u00F2 essere salvato nella scheda.\r\n\r\n") + problem
                           + QStringLiteral(" Rinominare o spostare il file e poi selezionarlo di nuovo."),
                       m_card);
            return;
        }
        SetControlText(m_card, QString::fromLatin1(m_config.edit), choice.path);
        break;
    }
    case FileChoice::Cancelled:
        break;
    case FileChoice::Failed:
        SetControlText(m_card, QString::fromLatin1(m_config.edit), QString());
        break;
    }
}

void FileField::open()
{
    OpenDocument(Trim(ControlText(m_card, QString::fromLatin1(m_config.edit))), m_card);
}

void FileField::clear()
{
    SetControlText(m_card, QString::fromLatin1(m_config.edit), QString());
}

void FileField::changed()
{
    // Blanks alone count as no path, in line with the trim in open.
    if (auto* button = Control<QPushButton>(m_card, m_config.open))
        button->setEnabled(!Trim(ControlText(m_card, QString::fromLatin1(m_config.edit))).isEmpty());
}

void OpenDocument(const QString& path, QWidget* parent)
{
    if (!TMisc::OpenLocalFile(path))
        msgPlain(QStringLiteral("Attenzione: il documento indicato non \u00E8 un file di questo computer o della rete "
                                "locale: ")
                     + path,
                 parent);
}

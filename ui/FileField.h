// The document-file field of a card (the tariff's request form, the
// service's invoice, the protocol's digital copy): a read-only path edit
// whose keys open the file chooser, a browse button, an open button enabled
// exactly when the edit holds a path, and a clear picture. A chosen path the
// record could not keep as it is is refused with a warning.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

struct FileFieldConfig {
    const char* edit = "txtCopia";
    const char* browse = "btnSfoglia";
    const char* open = "btnApri";
    const char* clear = "imgCancella01";
    // What the warning says cannot be kept, e.g. "il percorso del modulo di richiesta".
    QString what;
};

class FileField : public QObject {
    Q_OBJECT
public:
    // Wires the controls of `card`; the card keeps its own handlers, which
    // call these.
    FileField(QWidget* card, FileFieldConfig config);

    // Runs the file chooser: a chosen path fills the edit, a failed choice
    // empties it, a cancelled one leaves it.
    void browse();
    // Opens the trimmed path as a document (OpenDocument).
    void open();
    void clear();
    // Enables the open button exactly when the edit holds a path.
    void changed();

private:
    QWidget* m_card;
    FileFieldConfig m_config;
};

// Opens an attached or copied document: an absolute path of this computer
// reaches the desktop opener as a file URL; any other stored text (a web or
// network address, a relative path) is not launched and a plain message
// names it.
void OpenDocument(const QString& path, QWidget* parent);

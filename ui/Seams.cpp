/*
 * Puts a replaceable object in front of each thing that waits for the user or makes a sound. The
 * accessors in Seams return the installed object or, when its pointer is null, the built-in one,
 * and the msg functions, RunGuarded and RunModal go through them, so a replacement receives their
 * calls too. Texts pass through unchanged as far as MakeMessageBox, which tidies the line breaks.
 * For files, MakeFileDialog builds the chooser and FileChoiceOf reads the answer and stores its
 * folder in g_lastFolder, where FileChooserFolder finds it for the next chooser.
 */
#include "ui/Seams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAudioOutput>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

namespace {

class BoxMessages : public Messages {
public:
    bool show(Kind kind, const QString& text, QWidget* parent) override
    {
        // exec() returns the button pressed, so kinds that offer only OK or Cancel give false.
        // Escape on a confirmation counts as No. The temporary box lives until the comparison is
        // done.
        return MakeMessageBox(kind, text, parent)->exec() == QMessageBox::Yes;
    }
};

// Blocks in the window's own event loop and leaves the window alive; RunModal deletes it.
class ExecRunner : public ModalRunner {
public:
    void run(QDialog* window) override { window->exec(); }
};

class DialogFileChooser : public FileChooser {
public:
    FileChoice openFile(QWidget* parent, const QString& title, const QString& filter) override
    {
        // The dialog must outlive exec(), because FileChoiceOf still reads the selected files from
        // it.
        const std::unique_ptr<QFileDialog> dlg = MakeFileDialog(parent, title, filter);
        const int result = dlg->exec();
        return FileChoiceOf(*dlg, result);
    }
};

// The folder the last choice came from; empty until a file is chosen.
QString g_lastFolder;

// The chooser's file types in Italian ("Cartella", "File pdf"): Qt's own
// translations leave them in English.
class ItalianFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override
    {
        // The order matters: a root is also a folder, so it is tested first. isDir() and exists()
        // follow links, so a link to a folder reads "Cartella", one to an existing file is named
        // by its suffix, and only a broken link reads "Collegamento". "a.tar.gz" gives "File gz",
        // and "README" gives plain "File".
        if (info.isRoot())
            return QStringLiteral("Unit\u00E0");
        if (info.isDir())
            return QStringLiteral("Cartella");
        if (info.isSymLink() && !info.exists())
            return QStringLiteral("Collegamento");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("File") : QStringLiteral("File ") + suffix;
    }
};

// Qt's file model writes sizes and dates with the system's locale (English
// under C.UTF-8); the chooser shows them with Qt's default locale instead.
class DefaultLocaleFileTexts : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override
    {
        // The cast gives null until the source is a file system model; such calls, and roles other
        // than the displayed text, take the unchanged path.
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid())
            return QIdentityProxyModel::data(index, role);
        // The file model understands only its own indexes, so the proxy's index is translated
        // before size, date or folder are asked for.
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case 1:
            // Column 1 is the size, left blank for folders. With an Italian default locale 1536
            // bytes are written with a decimal comma, as 1,50 KiB.
            return files->isDir(source) ? QString() : QLocale().formattedDataSize(files->size(source));
        case 3:
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

class SystemPrintDialog : public PrintDialog {
public:
    std::unique_ptr<QPrinter> choose(QWidget* parent, int pageCount) override
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The dialog keeps a plain pointer to the printer and writes the user's choices into it.
        // Declared after the printer, it is destroyed while the printer still exists, also when
        // ownership passes to the caller.
        QPrintDialog dlg(printer.get(), parent);
        // Keeps the range valid for an empty report: 0 pages gives 1 to 1, 12 pages give 1 to 12.
        dlg.setMinMax(1, qMax(1, pageCount));
        dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dlg.exec() != QDialog::Accepted)
            return nullptr;
        return printer;
    }
};

class MediaSound : public SoundPlayer {
public:
    void play(const QString& path) override
    {
        // The player and its back end are made on the first sound only, so a
        // program start that plays nothing pays nothing for them.
        if (!QFileInfo::exists(path))
            return;
        if (!m_player) {
            // The application owns the player and the player owns its output, so both go with the
            // application and not with the global MediaSound, which is destroyed later. Both
            // play() and stop() therefore belong to the application's lifetime.
            m_player = new QMediaPlayer(qApp);
            m_output = new QAudioOutput(m_player);
            m_player->setAudioOutput(m_output);
        }
        // One player serves every sound, so a new source replaces one still playing.
        m_player->setSource(QUrl::fromLocalFile(path));
        m_player->play();
    }

    void stop() override
    {
        if (m_player)
            m_player->stop();
    }

private:
    QMediaPlayer* m_player = nullptr;
    QAudioOutput* m_output = nullptr;
};

// The built-in objects are constructed before main(), which works because none creates a widget or
// a player until it is called.
BoxMessages g_boxMessages;
ExecRunner g_execRunner;
DialogFileChooser g_fileChooser;
SystemPrintDialog g_printDialog;
MediaSound g_mediaSound;
// Null means that the built-in object above is used.
Messages* g_messages = nullptr;
ModalRunner* g_modal = nullptr;
FileChooser* g_files = nullptr;
PrintDialog* g_print = nullptr;
SoundPlayer* g_sound = nullptr;

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(Messages::Kind kind, const QString& text, QWidget* parent)
{
    // The program's texts carry CR LF pairs; a label wants plain LF.
    QString shown = text;
    // Pairs are replaced before single CRs: "A\r\nB" becomes "A\nB" with one break, while
    // replacing the CR first would turn the pair into two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto box = std::make_unique<QMessageBox>(parent);
    // Without this a text that looks like HTML would be shown as rich text instead of literally.
    box->setTextFormat(Qt::PlainText);
    box->setText(shown);
    switch (kind) {
    case Messages::Warning:
        box->setWindowTitle(QStringLiteral("Attenzione"));
        box->setIcon(QMessageBox::Warning);
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Messages::Information:
        box->setWindowTitle(QStringLiteral("Informazione"));
        box->setIcon(QMessageBox::Information);
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Messages::Error:
        box->setWindowTitle(QStringLiteral("Errore"));
        box->setIcon(QMessageBox::Critical);
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Messages::Plain:
        box->setWindowTitle(QStringLiteral("Varlendo"));
        box->setStandardButtons(QMessageBox::Ok);
        break;
    case Messages::Confirm:
        box->setWindowTitle(QStringLiteral("Conferma"));
        box->setIcon(QMessageBox::Question);
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // button() finds only buttons already added, so the labels are set after
        // setStandardButtons().
        box->button(QMessageBox::Yes)->setText(QStringLiteral("S\u00EC"));
        box->button(QMessageBox::No)->setText(QStringLiteral("No"));
        break;
    }
    return box;
}

QString FileChooserFolder()
{
    // Checked at each call, since the folder may have been removed meanwhile. The remembered value
    // is kept, so it is used again if the folder comes back.
    if (!g_lastFolder.isEmpty() && QFileInfo(g_lastFolder).isDir())
        return g_lastFolder;
    return QDir::homePath();
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& title, const QString& filter)
{
    // The dialog does not take ownership of its icon provider, so one static instance outlives
    // them all. It is created on the first call, when the application already exists.
    static ItalianFileTypes types;
    auto dlg = std::make_unique<QFileDialog>(parent, title);
    // Qt's own chooser, so its texts follow the Italian translations and the
    // default locale, whatever the desktop offers.
    dlg->setOption(QFileDialog::DontUseNativeDialog);
    dlg->setFileMode(QFileDialog::ExistingFile);
    dlg->setIconProvider(&types);
    // The dialog owns the proxy and puts its own file system model under it, which is what the
    // cast in data() relies on.
    dlg->setProxyModel(new DefaultLocaleFileTexts(dlg.get()));
    // Show every file whatever the caption of the filter says ("*.*" hides
    // files without a dot on Linux).
    QString f = filter;
    // "Tutti (*.*)" becomes "Tutti (*)"; a specific pattern such as "*.pdf" stays as it is.
    f.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    dlg->setNameFilter(f);
    // Never the folder the program was started from.
    dlg->setDirectory(FileChooserFolder());
    return dlg;
}

FileChoice FileChoiceOf(const QFileDialog& dialog, int result)
{
    FileChoice c;
    // A cancelled dialog, or an accepted one without a file, leaves the remembered folder
    // unchanged.
    if (result != QDialog::Accepted) {
        c.status = FileChoice::Cancelled;
        return c;
    }
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) {
        c.status = FileChoice::Failed;
        return c;
    }
    c.status = FileChoice::Chosen;
    c.path = files.first();
    // The only place where the folder is set: "/dati/a.pdf" makes it "/dati".
    g_lastFolder = QFileInfo(c.path).absolutePath();
    return c;
}

namespace Seams {

// The choice is made at each call, so installing or removing a replacement takes effect from the
// next use.
Messages& messages() { return g_messages ? *g_messages : g_boxMessages; }
ModalRunner& modal() { return g_modal ? *g_modal : g_execRunner; }
FileChooser& files() { return g_files ? *g_files : g_fileChooser; }
PrintDialog& print() { return g_print ? *g_print : g_printDialog; }
SoundPlayer& sound() { return g_sound ? *g_sound : g_mediaSound; }
// The setters store the bare pointer; install nullptr before destroying the object it points to.
void setMessages(Messages* m) { g_messages = m; }
void setModal(ModalRunner* m) { g_modal = m; }
void setFiles(FileChooser* f) { g_files = f; }
void setPrint(PrintDialog* p) { g_print = p; }
void setSound(SoundPlayer* s) { g_sound = s; }

}  // namespace Seams

// Only msgConfirm passes the answer on; the other four drop it.
void msgWarning(const QString& text, QWidget* parent) { Seams::messages().show(Messages::Warning, text, parent); }
void msgInformation(const QString& text, QWidget* parent) { Seams::messages().show(Messages::Information, text, parent); }
void msgError(const QString& text, QWidget* parent) { Seams::messages().show(Messages::Error, text, parent); }
void msgPlain(const QString& text, QWidget* parent) { Seams::messages().show(Messages::Plain, text, parent); }
bool msgConfirm(const QString& text, QWidget* parent) { return Seams::messages().show(Messages::Confirm, text, parent); }

// Returns true only when work ran to its end. What it did before throwing is not undone, and the
// message carries the caller's `what`, not the exception's own text.
bool RunGuarded(const QString& what, const std::function<void()>& work, QWidget* parent)
{
    try {
        work();
        return true;
    } catch (...) {
    }
    msgPlain(QStringLiteral("Attenzione: non \u00E8 stato possibile completare l'operazione (") + what
                 + QStringLiteral(")."),
             parent);
    return false;
}

void RunModal(QDialog* window)
{
    // The window must come from new, and the caller's pointer is invalid once this returns, so
    // results have to leave the window before it closes.
    Seams::modal().run(window);
    delete window;
}

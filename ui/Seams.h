// Every modal thing the windows do goes through one of these seams, so tests
// run offscreen and never block: message boxes, modal windows, the file
// chooser, the print dialog and sound.
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QFileDialog;
class QMessageBox;
class QPrinter;
class QWidget;

class Messages {
public:
    enum Kind {
        Warning,      // OK and Cancel, the answer unused
        Information,  // OK and Cancel, the answer unused
        Error,        // OK and Cancel, the answer unused
        Plain,        // OK only
        Confirm,      // Yes and No; only Yes goes on
    };
    virtual ~Messages() = default;
    // Texts arrive exactly as the program defines them, CR and LF included.
    // Returns true only for Yes of a confirmation.
    virtual bool show(Kind kind, const QString& text, QWidget* parent) = 0;
};

class ModalRunner {
public:
    virtual ~ModalRunner() = default;
    // Shows a per-use window modally and returns when it is closed.
    virtual void run(QDialog* window) = 0;
};

struct FileChoice {
    enum Status { Chosen, Cancelled, Failed } status = Cancelled;
    QString path;
};

class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual FileChoice openFile(QWidget* parent, const QString& title, const QString& filter) = 0;
};

class PrintDialog {
public:
    virtual ~PrintDialog() = default;
    // Printer, pages and copies chosen by the user, or nullptr when cancelled.
    virtual std::unique_ptr<QPrinter> choose(QWidget* parent, int pageCount) = 0;
};

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays the file once; a missing file or a machine without sound plays nothing, silently.
    virtual void play(const QString& path) = 0;
    // Stops a sound still playing; nothing happens when none is.
    virtual void stop() = 0;
};

namespace Seams {
Messages& messages();
ModalRunner& modal();
FileChooser& files();
PrintDialog& print();
SoundPlayer& sound();
// Installing nullptr puts the real one back. The caller keeps ownership.
void setMessages(Messages* m);
void setModal(ModalRunner* m);
void setFiles(FileChooser* f);
void setPrint(PrintDialog* p);
void setSound(SoundPlayer* s);
}  // namespace Seams

// The box the real Messages shows for a kind: title, icon, buttons and the
// text with its line breaks made plain. Not yet shown.
std::unique_ptr<QMessageBox> MakeMessageBox(Messages::Kind kind, const QString& text, QWidget* parent);

// The real file chooser as the program builds it, not yet shown: Qt's own
// dialog in Italian (types, sizes and dates included), every file shown
// whatever the filter's caption, opening in FileChooserFolder().
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& title, const QString& filter);
// What the user's answer to that dialog means; a chosen file makes its
// folder the one the next chooser opens in.
FileChoice FileChoiceOf(const QFileDialog& dialog, int result);
// The user's home folder, then the folder of the last file chosen (while it exists).
QString FileChooserFolder();

// Short forms for the message kinds.
void msgWarning(const QString& text, QWidget* parent = nullptr);
void msgInformation(const QString& text, QWidget* parent = nullptr);
void msgError(const QString& text, QWidget* parent = nullptr);
void msgPlain(const QString& text, QWidget* parent = nullptr);
bool msgConfirm(const QString& text, QWidget* parent = nullptr);

// Runs work that has no guard of its own in the product (printing, the
// settings file, creating a folder). A failure is shown as a plain message
// naming what failed; no exception leaves the handler.
bool RunGuarded(const QString& what, const std::function<void()>& work, QWidget* parent = nullptr);

// Creates nothing; runs `window` through the modal seam and deletes it afterwards.
void RunModal(QDialog* window);

/*
 * Puts the dialog interface into practice with Qt widgets: message boxes, questions mapped back to
 * answers, file and folder choosers, a print dialog, text and password prompts, and a file copy
 * with a progress box. Each dialog is built on the stack, parented to the currently active window
 * and run modally with exec, so every call blocks until the user answers. Both file choosers share
 * one helper that turns the pipe-separated filter into Qt's form through toQtFilter.
 * copyFileWithProgress asks through ask and reports through message, so those two set the texts
 * and buttons a copy shows.
 */
#include "QtDialogs.h"
#include "FileCopy.h"
#include <QPrintDialog>
#include <QPrinter>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Maps the interface's icon kinds onto QMessageBox icons, with Error becoming Critical; a value
// outside the four enumerators falls through the switch to NoIcon.
QMessageBox::Icon toQtIcon(IDialogs::Icon icon)
{
    switch (icon) {
    case IDialogs::Icon::Information: return QMessageBox::Information;
    case IDialogs::Icon::Warning: return QMessageBox::Warning;
    case IDialogs::Icon::Error: return QMessageBox::Critical;
    case IDialogs::Icon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QString nativePath(const QString &path) { return QDir::toNativeSeparators(path); }

// Open mode accepts only an existing file, while save mode accepts any name so that a new file can
// be typed.
QString chooseFile(QFileDialog::AcceptMode mode, const QString &caption, const QString &folder,
                   const QString &filter, const QString &defaultSuffix)
{
    QFileDialog chooser(QApplication::activeWindow(), caption, folder, TQtDialogs::toQtFilter(filter));
    chooser.setAcceptMode(mode);
    chooser.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // QFileDialog wants the suffix without its dot: ".pdf" becomes "pdf", and "pdf" stays as it
    // is.
    chooser.setDefaultSuffix(defaultSuffix.startsWith(u'.') ? defaultSuffix.mid(1) : defaultSuffix);
    // Cancelling or an empty selection yields an empty string, which is what both choosers return
    // for no choice.
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return {};
    return chooser.selectedFiles().constFirst();
}

} // namespace

// The single OK button is both default and escape button, so Enter, Escape and closing the box all
// just dismiss it. An empty caption takes the icon's default caption.
void TQtDialogs::message(const QString &text, Icon icon, const QString &caption)
{
    QMessageBox box(toQtIcon(icon), caption.isEmpty() ? defaultCaption(icon) : caption, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton *ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

// Adds the buttons of the requested set in order and records the answer each one stands for. In
// every set the last button added becomes the escape button.
IDialogs::Answer TQtDialogs::ask(const QString &text, Buttons buttons, const QString &caption)
{
    QMessageBox box(QMessageBox::Question, caption.isEmpty() ? defaultCaption(Icon::Question) : caption, text,
                    QMessageBox::NoButton, QApplication::activeWindow());
    // Pairs each added button with its answer, so the clicked button can be mapped back after
    // exec.
    QList<QPair<QAbstractButton *, Answer>> answers;
    auto add = [&](const QString &label, QMessageBox::ButtonRole role, Answer answer) {
        QPushButton *button = box.addButton(label, role);
        answers.append({button, answer});
        return button;
    };
    QAbstractButton *escape = nullptr;
    switch (buttons) {
    case Buttons::Ok:
        escape = add(QStringLiteral("OK"), QMessageBox::AcceptRole, Answer::Ok);
        break;
    case Buttons::OkCancel:
        add(QStringLiteral("OK"), QMessageBox::AcceptRole, Answer::Ok);
        escape = add(QStringLiteral("Abbrechen"), QMessageBox::RejectRole, Answer::Cancel);
        break;
    case Buttons::YesNo:
        add(QStringLiteral("&Ja"), QMessageBox::YesRole, Answer::Yes);
        escape = add(QStringLiteral("&Nein"), QMessageBox::NoRole, Answer::No);
        break;
    case Buttons::YesNoCancel:
        add(QStringLiteral("&Ja"), QMessageBox::YesRole, Answer::Yes);
        add(QStringLiteral("&Nein"), QMessageBox::NoRole, Answer::No);
        escape = add(QStringLiteral("Abbrechen"), QMessageBox::RejectRole, Answer::Cancel);
        break;
    case Buttons::SaveAgainCancel:
        add(QStringLiteral("&Erneut speichern"), QMessageBox::AcceptRole, Answer::SaveAgain);
        escape = add(QStringLiteral("Abbrechen"), QMessageBox::RejectRole, Answer::Cancel);
        break;
    }
    // A question with Cancel is asked before something would be stored or
    // dropped: Enter must do neither.
    QAbstractButton *defaultButton = buttons == Buttons::YesNoCancel ? escape : answers.constFirst().first;
    // For OkCancel the default is OK, for YesNo it is Ja, and for SaveAgainCancel it is Erneut
    // speichern; only YesNoCancel defaults to Abbrechen.
    box.setDefaultButton(static_cast<QPushButton *>(defaultButton));
    box.setEscapeButton(escape);
    box.exec();
    // Closing the box through its title bar counts as the escape button.
    QAbstractButton *clicked = box.clickedButton() ? box.clickedButton() : escape;
    // The clicked button is looked up among the recorded pairs. The fallback to the last answer
    // gives the escape button's answer, because in every set the escape button was added last.
    for (const auto &[button, answer] : std::as_const(answers))
        if (button == clicked)
            return answer;
    return answers.constLast().second;
}

void TQtDialogs::beep() { QApplication::beep(); }

QString TQtDialogs::chooseOpenFile(const QString &caption, const QString &folder, const QString &filter,
                                   const QString &defaultSuffix)
{
    return chooseFile(QFileDialog::AcceptOpen, caption, folder, filter, defaultSuffix);
}

QString TQtDialogs::chooseSaveFile(const QString &caption, const QString &folder, const QString &filter,
                                   const QString &defaultSuffix)
{
    return chooseFile(QFileDialog::AcceptSave, caption, folder, filter, defaultSuffix);
}

// Shows only folders; an empty string comes back when the user cancels.
QString TQtDialogs::chooseFolder(const QString &caption, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, startFolder,
                                             QFileDialog::ShowDirsOnly);
}

bool TQtDialogs::openUrl(const QUrl &url) { return QDesktopServices::openUrl(url); }

// Turns a filter of alternating descriptions and patterns, separated by '|' with patterns
// separated by ';', into Qt's entries joined by ";;". For example, "Texte|*.txt;*.csv|Alle|*.*"
// becomes "Texte (*.txt *.csv);;Alle (*.*)".
QString TQtDialogs::toQtFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList result;
    // Walks the parts in pairs; an odd last part with no patterns after it is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        const QString patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts).join(u' ').trimmed();
        const QString suffix = QStringLiteral("(%1)").arg(patterns);
        // A description that already names its patterns keeps its text.
        result << (description.endsWith(suffix) ? description : QStringLiteral("%1 %2").arg(description, suffix));
    }
    // A filter without '|' gives no pair, so the trimmed filter itself is passed on as one Qt
    // filter. An empty or blank filter gives an empty string.
    if (result.isEmpty() && !filter.trimmed().isEmpty())
        result << filter.trimmed();
    return result.join(QStringLiteral(";;"));
}

// Returns false without copying when the target exists and the answer is not Yes. Otherwise it
// copies and returns whether the copy succeeded.
bool TQtDialogs::copyFileWithProgress(const QString &source, const QString &target)
{
    if (QFile::exists(target) &&
        ask(QStringLiteral("Die Datei %1 existiert bereits. Ersetzen?").arg(nativePath(target)), Buttons::YesNo) !=
            Answer::Yes)
        return false;

    TFileCopyResult result;
    {
        constexpr int steps = 1000;
        QProgressDialog progress(QStringLiteral("Kopiere %1 …").arg(nativePath(source)), QStringLiteral("Abbrechen"), 0,
                                 steps, QApplication::activeWindow());
        progress.setWindowTitle(QStringLiteral("Kopieren"));
        progress.setWindowModality(Qt::WindowModal);
        // The box appears only once the copy has taken longer than progressDelay milliseconds, so
        // short copies show no box.
        progress.setMinimumDuration(progressDelay);
        // With auto close and auto reset off, reaching the last step leaves the box as it is until
        // the close below.
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        progress.setValue(0);
        // The callback answers whether to go on, returning false once Abbrechen has been pressed.
        result = copyFileCompletely(source, target, [&](qint64 done, qint64 total) {
            // Byte counts are scaled onto 1000 steps in 64-bit arithmetic: 250 of 1000 bytes gives
            // step 250, and a total of 0 shows the box full.
            progress.setValue(total > 0 ? static_cast<int>(done * steps / total) : steps);
            return !progress.wasCanceled();
        });
        progress.close();
    }
    // The progress box is gone before an error shows, so the error's OK
    // answers at once.
    if (!result.ok() && !result.cancelled)
        message(result.failure, Icon::Error);
    return result.ok();
}

// Returns true only when the user accepts. The page range is preset to all pages, and a pageCount
// of 0 or less still gives the range 1 to 1.
bool TQtDialogs::choosePrint(QPrinter &printer, int pageCount)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Drucken"));
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintCurrentPage | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, std::max(pageCount, 1));
    dialog.setFromTo(1, std::max(pageCount, 1));
    dialog.setPrintRange(QAbstractPrintDialog::PageRange);
    return dialog.exec() == QDialog::Accepted;
}

// Returns nullopt on cancel, so accepting an empty text stays distinct from cancelling.
std::optional<QString> TQtDialogs::askText(const QString &text, const QString &caption, int maxLength)
{
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setLabelText(text);
    box.setInputMode(QInputDialog::TextInput);
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Abbrechen"));
    // The line edit is found as a child of the input dialog in order to cap its length; if none is
    // found, the length stays at its default.
    if (auto *edit = box.findChild<QLineEdit *>())
        edit->setMaxLength(maxLength);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

// remember brings the checkbox's starting state in and is written back only on acceptance. On
// cancel, nullopt is returned and remember is left untouched.
std::optional<QString> TQtDialogs::askPassword(const QString &text, bool &remember)
{
    QDialog box(QApplication::activeWindow());
    box.setWindowTitle(QStringLiteral("Anmeldung"));
    // The widgets are created without parents and taken over by the layout of the stack dialog, so
    // they are destroyed with it when the function returns.
    auto *layout = new QFormLayout(&box);
    layout->addRow(new QLabel(text));
    auto *password = new QLineEdit;
    password->setEchoMode(QLineEdit::Password);
    layout->addRow(QStringLiteral("&Kennwort"), password);
    auto *keep = new QCheckBox(QStringLiteral("Kennwort &merken"));
    keep->setChecked(remember);
    layout->addRow(keep);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    layout->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    remember = keep->isChecked();
    return password->text();
}

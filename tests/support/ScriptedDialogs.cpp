/*
 * Stands in for the real dialogs in tests. Every call appends a Shown record with a kind tag, then
 * answers from a public queue the test fills, or with a fixed default once that queue is empty.
 * messages() and beeps() read the records back for checks, and clear() empties them between steps.
 */
#include "ScriptedDialogs.h"
#include <QFile>

QStringList TScriptedDialogs::messages() const
{
    QStringList texts;
    for (const Shown &s : shown)
        if (s.kind == u"message" || s.kind == u"ask")
            texts << s.text;
    return texts;
}

int TScriptedDialogs::beeps() const
{
    int n = 0;
    // The comparison's bool adds 1 for each beep.
    for (const Shown &s : shown)
        n += s.kind == u"beep";
    return n;
}

void TScriptedDialogs::message(const QString &text, Icon icon, const QString &caption)
{
    // The record keeps the caption as it would appear, falling back to the icon's default caption
    // when none is given.
    shown.append({QStringLiteral("message"), text, caption.isEmpty() ? defaultCaption(icon) : caption});
}

IDialogs::Answer TScriptedDialogs::ask(const QString &text, Buttons buttons, const QString &caption)
{
    shown.append({QStringLiteral("ask"), text, caption.isEmpty() ? defaultCaption(Icon::Question) : caption});
    // Queued answers win whatever the buttons are, so the order of questions in a test must match
    // the queue.
    if (!answers.isEmpty())
        return answers.dequeue();
    // Saving again without a server would ask for ever.
    if (buttons == Buttons::SaveAgainCancel)
        return Answer::Cancel;
    // Only Ok and OkCancel default to Ok; every other set of buttons gets Yes.
    return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Ok : Answer::Yes;
}

std::optional<QString> TScriptedDialogs::askText(const QString &text, const QString &caption, int maxLength)
{
    shown.append({QStringLiteral("text"), text, caption});
    if (texts.isEmpty())
        return std::nullopt;
    // The queued text is cut to maxLength, as a length-limited field would do.
    return texts.dequeue().left(maxLength);
}

void TScriptedDialogs::beep() { shown.append({QStringLiteral("beep"), {}, {}}); }

QString TScriptedDialogs::nextPath(const QString &kind, const QString &caption, const QString &proposed)
{
    shown.append({kind, proposed, caption});
    // An empty path stands for a cancelled chooser.
    return paths.isEmpty() ? QString() : paths.dequeue();
}

QString TScriptedDialogs::chooseOpenFile(const QString &caption, const QString &folder, const QString &, const QString &)
{
    // The filter arguments are ignored. The record's text is the proposed folder.
    return nextPath(QStringLiteral("open"), caption, folder);
}

QString TScriptedDialogs::chooseSaveFile(const QString &caption, const QString &folder, const QString &, const QString &)
{
    return nextPath(QStringLiteral("save"), caption, folder);
}

QString TScriptedDialogs::chooseFolder(const QString &caption, const QString &startFolder)
{
    return nextPath(QStringLiteral("folder"), caption, startFolder);
}

bool TScriptedDialogs::openUrl(const QUrl &url)
{
    shown.append({QStringLiteral("url"), url.toString(), {}});
    return urlOpens;
}

bool TScriptedDialogs::copyFileWithProgress(const QString &source, const QString &target)
{
    shown.append({QStringLiteral("copy"), source + QStringLiteral(" -> ") + target, {}});
    if (!copyResult)
        return false;
    // QFile::copy does not overwrite an existing file, so the target is removed first.
    QFile::remove(target);
    return QFile::copy(source, target);
}

bool TScriptedDialogs::choosePrint(QPrinter &printer, int pageCount)
{
    // The record holds the offered page range, for example "1-3" for three pages.
    shown.append({QStringLiteral("print"), QStringLiteral("1-%1").arg(pageCount), {}});
    if (printChoices.isEmpty())
        return false;
    printChoices.dequeue()(printer);
    return true;
}

std::optional<QString> TScriptedDialogs::askPassword(const QString &text, bool &remember)
{
    shown.append({QStringLiteral("password"), text, {}});
    if (passwords.isEmpty())
        return std::nullopt;
    // remember is set only when a password is given; on cancel it stays as the caller had it.
    remember = rememberPassword;
    return passwords.dequeue();
}

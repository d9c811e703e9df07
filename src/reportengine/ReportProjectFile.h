#pragma once
// Where the report layouts (velmora.rav) are read from. The first of these
// that exists wins:
//   1. the user's own edited copy, ~/.local/share/velmora/velmora.rav
//      ($XDG_DATA_HOME/velmora when set);
//   2. the installed one, share/velmora/ beside the program's bin folder;
//   3. the one beside the program (a build folder);
//   4. the one built into the program, so that a report never lacks its
//      layout.
#include <QString>
#include <QStringList>

// The places in the order above for a user's data folder and the program's
// folder; the built-in one last.
QStringList reportProjectCandidates(const QString &userDataFolder, const QString &programFolder);
// The first candidate that exists (the built-in one when none does).
QString firstReportProject(const QStringList &candidates);
// The layouts this program reads for this user.
QString reportProjectPath();

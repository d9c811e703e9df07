#pragma once
#include <QString>

// "velmora-db labels DB (--device ID… | --day KUNDE_ID JJJJ-MM-TT) --stock NAME
// [--first N] --out DATEI.pdf": the labels of devices as a PDF file.
int runLabelCommand(int argc, char *argv[]);
// How the command is called and the label stocks it knows (for usage and
// --help).
QString labelCalls();

/*
 * Answers "--version" and "--help" or "-h" when one of them is the sole argument, printing to
 * standard output and returning exit code 0; any other argument count or argument returns nothing,
 * so the program starts.
 */
#include "ProgramOptions.h"
#include "UMisc.h"
#include <cstdio>
#include <cstring>

namespace {

const char *const kHelp = "Aufruf: velmora [--version | --help]\n"
                          "Velmora Prüfprotokolle: Prüfungen elektrischer Geräte in einer Firebird-Datenbank.\n"
                          "Ohne Angaben startet das Programm auf der Datenbank aus den Einstellungen oder\n"
                          "zeigt beim ersten Start das Fenster „Willkommen“.\n"
                          "  --version   Version ausgeben\n"
                          "  --help      diese Hilfe ausgeben\n"
                          "Verwaltung der Datenbanken auf der Kommandozeile: velmora-db --help\n";

} // namespace

std::optional<int> answerProgramOptions(int argc, char *argv[])
{
    // argc counts the program name, so one argument means argc == 2.
    if (argc != 2)
        return std::nullopt;
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("velmora %s\n", GetFileVersionString().toUtf8().constData());
        return 0;
    }
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    return std::nullopt;
}

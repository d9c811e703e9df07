#pragma once
// The few things "velmora" answers on the command line without opening a
// window: --version and --help. Everything else is left to Qt (-style,
// -platform, ...) and the program starts as usual.
#include <optional>

// The exit code when the arguments asked for an answer, none when the
// program should start.
std::optional<int> answerProgramOptions(int argc, char *argv[]);

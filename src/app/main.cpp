/*
 * Chooses what the program does from its first argument alone. `sim` and `replay` receive the
 * arguments that follow that word, while `--version` and `help` are answered here with exit code
 * 0. In a desktop build everything else, including an empty command line and `--help`, goes whole
 * to RunWindow, whose result becomes the exit code. An Emscripten build prints the usage and
 * returns 2 instead.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "BuildInfo.h"
#include "app/SimRunner.h"
#if !defined(__EMSCRIPTEN__)
#include "app/WindowCommand.h"
#endif
#include "app/replay/ReplayCommand.h"

namespace {

void PrintUsage() {
    std::printf(
        "%s %s: a two-shooter arcade survival game\n"
        "usage: twintilt [WINDOW OPTIONS]   play in a window (twintilt --help for the options)\n"
        "       twintilt sim [OPTIONS]      run the game headless from a script (twintilt sim --help)\n"
        "       twintilt replay FILE        re-run a recorded session and check its time (twintilt replay "
        "--help)\n"
        "       twintilt --version\n",
        twintilt::build::kName, twintilt::build::kVersion);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "sim") return twintilt::RunSim({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "replay") return twintilt::RunReplay({args.begin() + 1, args.end()});
    // Matched in first place only: in `--fullscreen --version` the second word is left to
    // RunWindow's own parsing.
    if (!args.empty() && args[0] == "--version") {
        std::printf("%s %s\n", twintilt::build::kName, twintilt::build::kVersion);
        return 0;
    }
    if (!args.empty() && args[0] == "help") {
        PrintUsage();
        return 0;
    }
#if defined(__EMSCRIPTEN__)
    // The browser build's command line runs headless; the game itself plays in the page.
    std::fprintf(stderr,
                 "twintilt: this build runs `sim` and `replay` only; the game plays in the browser\n");
    PrintUsage();
    return 2;
#else
    return twintilt::RunWindow(args);
#endif
}

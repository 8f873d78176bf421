#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace twintilt {

// The command line of `twintilt` with no subcommand. Parsing never throws: a bad argument gives
// an error that names it.
struct WindowOptions {
    struct Screenshot {
        long frame = 0;  // counted from 0
        std::string file;
    };

    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    std::uint64_t seed = 1;
    std::string settingsFile;   // empty: the user's settings file
    std::string dataDirectory;  // empty: found next to the program
    bool offline = false;       // sign-in fails
    std::string server;         // the online server's origin; empty: the local board alone
    std::vector<Screenshot> screenshots;
    std::string scriptFile;
    long quitAfter = -1;  // frames; -1 runs until the window is closed
    bool help = false;
    bool version = false;

    [[nodiscard]] static std::optional<WindowOptions> Parse(const std::vector<std::string>& args,
                                                            std::string& error);
    [[nodiscard]] static const char* Usage();
};

// `twintilt`: plays the game in a window. Returns the process exit code: 0 when the window was
// closed (or --quit-after ran out), 1 when no window could be opened or a screenshot could not
// be written, 2 on bad arguments, an unreadable or malformed script, or unusable data.
int RunWindow(const std::vector<std::string>& args);

}  // namespace twintilt

#include <cstdio>

#include "BuildInfo.h"

int main() {
    std::printf("%s %s: a two-shooter arcade survival game (the game itself is not built yet)\n",
                twintilt::build::kName, twintilt::build::kVersion);
    return 0;
}

#pragma once

#include <array>
#include <string>

#include "core/Color.h"
#include "platform/Component.h"

namespace twintilt {

class GameServicesBackend;
class TextMesh;
struct LeaderboardView;

// The leaderboard a backend leaves to the game to draw (the desktop's): the best ten times over
// the interface, the latest run highlighted, runs whose replay re-ran to the same time marked
// "VERIFIED", shown while the services hold it open and closed by the next touch. Lives on the
// screen's root object, which is hidden until then; the frame driver calls AfterFrame.
class LeaderboardScreen : public Component {
public:
    static constexpr int kRows = 10;

    std::array<TextMesh*, kRows> rows{};  // top to bottom, left-anchored so the columns line up
    TextMesh* warning = nullptr;          // above the rows
    TextMesh* notice = nullptr;           // below them, with the close hint
    std::string closeHint;
    Color rowColour;
    Color latestColour;

    // After each frame: follow the services' open board and close it on a touch that began this
    // frame.
    void AfterFrame(GameServicesBackend& services, bool touchBegan);

private:
    void Fill(const LeaderboardView& view);

    bool shown = false;
};

}  // namespace twintilt

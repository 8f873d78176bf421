#pragma once

#include <array>
#include <string>

#include "core/Color.h"
#include "platform/Component.h"

namespace twintilt {

class GameServicesBackend;
class TextMesh;
struct LeaderboardView;

// The leaderboard a backend leaves to the game to draw (the desktop's, the online one): the best
// ten times over the interface (with the players' names on a board of many), the latest run or
// the player's own highlighted, runs whose replay re-ran to the same time marked "VERIFIED" and
// those still re-running "VERIFYING", shown while the services hold it open; a touch closes it
// (or moves on to the services' next board). Drawn again whenever the services' view changes.
// Lives on the screen's root object, which is hidden until then; the frame driver calls AfterFrame.
class LeaderboardScreen : public Component {
public:
    // The best ten, the player's own and a time being verified.
    static constexpr int kRows = 12;

    std::array<TextMesh*, kRows> rows{};  // top to bottom, left-anchored so the columns line up
    TextMesh* title = nullptr;
    std::string defaultTitle;     // for a view that names no board
    TextMesh* warning = nullptr;  // above the rows
    TextMesh* notice = nullptr;   // below them, with the close hint
    std::string closeHint;
    std::string nextHint;  // when a touch moves on to another board
    Color rowColour;
    Color latestColour;

    // After each frame: follow the services' open board and close it on a touch that began this
    // frame.
    void AfterFrame(GameServicesBackend& services, bool touchBegan);

private:
    void Fill(const LeaderboardView& view);

    bool shown = false;
    const LeaderboardView* drawn = nullptr;
    int drawnRevision = 0;
};

}  // namespace twintilt

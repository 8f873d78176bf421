/*
 * Draws the board the services hold open as fixed-width lines of text. Once per frame AfterFrame
 * passes a closing touch to the services, asks which board is open, refills the texts through Fill
 * if that board or its revision changed, and then shows or hides the root.
 */
#include "content/LeaderboardScreen.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/GameServicesBackend.h"
#include "platform/LeaderboardView.h"
#include "platform/TextMesh.h"

namespace twintilt {

namespace {

constexpr std::size_t kRankWidth = 3;   // "10."
constexpr std::size_t kScoreWidth = 7;  // "1234.56"
constexpr std::size_t kNameWidth = 16;  // the longest name a server takes

// Text already at or over the width is returned whole, so a long value pushes later columns right
// instead of being cut.
std::string PadLeft(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string PadRight(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string RowText(const LeaderboardView& view, const LeaderboardView::Row& entry) {
    // Rank 3 gives " 3." and a rank of 0 or less gives "  -", so the next column starts at the
    // same place.
    std::string text = PadLeft(entry.rank > 0 ? std::to_string(entry.rank) + "." : "-", kRankWidth) + "  ";
    if (view.showsNames) text += PadRight(entry.name, kNameWidth) + "  ";
    text += PadLeft(entry.score, kScoreWidth);
    if (!entry.date.empty()) text += "  " + entry.date;
    if (entry.verifying) {
        text += "  VERIFYING";
    } else if (entry.verified) {
        text += "  VERIFIED";
    }
    return text;
}

}  // namespace

// Entries beyond kRows are not drawn, and rows beyond the view's entries are blanked so that no
// line of an earlier board remains.
void LeaderboardScreen::Fill(const LeaderboardView& view) {
    for (int i = 0; i < kRows; ++i) {
        TextMesh& row = *rows[static_cast<std::size_t>(i)];
        if (static_cast<std::size_t>(i) >= view.rows.size()) {
            row.text.clear();
            continue;
        }
        const LeaderboardView::Row& entry = view.rows[static_cast<std::size_t>(i)];
        row.text = RowText(view, entry);
        row.color = entry.latest ? latestColour : rowColour;
    }
    title->text = view.title.empty() ? defaultTitle : view.title;
    warning->text = view.warning;
    const std::string& hint = view.moreBoards ? nextHint : closeHint;
    notice->text = view.notice.empty() ? hint : view.notice + "  -  " + hint;
}

void LeaderboardScreen::AfterFrame(GameServicesBackend& services, bool touchBegan) {
    // `shown` still holds last frame's state, so a touch in the frame a board first appears does
    // not close it. Closing before the query lets the next board, or none, take effect in this
    // same frame.
    if (shown && touchBegan) services.CloseLeaderboard();
    const LeaderboardView* board = services.OpenLeaderboard();
    const bool wanted = board != nullptr;
    // The revision alone is not enough, since two boards can carry the same number; the pointer
    // tells them apart. `!shown` forces a refill on reopening.
    if (wanted && (!shown || board != drawn || board->revision != drawnRevision)) {
        Fill(*board);
        drawn = board;
        drawnRevision = board->revision;
    }
    if (wanted != shown) gameObject().SetActive(wanted);
    shown = wanted;
}

}  // namespace twintilt

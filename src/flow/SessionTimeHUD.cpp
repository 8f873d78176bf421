/*
 * Drives two text meshes from the game manager's state. Each Update first keeps the best time
 * current: a session beginning merges in the stored score, and the game over merges in the time
 * just played. It then shows or hides the texts and, in Session, rewrites them through the digit
 * timer's formatter.
 */
#include "flow/SessionTimeHUD.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "flow/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameServices.h"
#include "platform/TextMesh.h"
#include "widgets/TouchUITimer.h"

namespace twintilt {

namespace {

// Room for "BEST " and the longest time the timer formats, so writing never allocates.
constexpr std::size_t kTextRoom = 32;

}  // namespace

void SessionTimeHUD::Awake() {
    for (TextMesh* text : {timeText, bestText}) {
        if (text != nullptr) text->text.reserve(kTextRoom);
    }
    Show(false);
}

void SessionTimeHUD::Update() {
    if (gameManager == nullptr) return;
    const GameState_t state = gameManager->state;
    if (state == GameState_t::Session || state == GameState_t::Pause) {
        // The flag stays set through Pause, so resuming does not read the stored score again; only
        // the first frame of a session does.
        if (!countingSession) TakeStoredBest();
        countingSession = true;
    } else if (countingSession && state == GameState_t::GameOver) {
        // The time the game-over screen shows and the leaderboard gets.
        countingSession = false;
        bestTime = std::max(bestTime, gameManager->sessionTime);
    }
    const bool shown = state == GameState_t::Session;
    // Runs before the early return, so leaving Session hides both texts on the same frame.
    Show(shown);
    if (!shown) return;
    if (timeText != nullptr) Write(*timeText, "", gameManager->sessionTime);
    if (bestText != nullptr && bestTime >= 0.0f) Write(*bestText, "BEST ", bestTime);
}

void SessionTimeHUD::TakeStoredBest() {
    const std::optional<std::int64_t> stored =
        engine().gameServices.BestScore(gameManager->SessionLeaderboardID());
    // The stored score counts hundredths of a second: 12345 becomes 123.45 s. Taking the higher
    // value keeps a better time already held here, and with no stored score bestTime stays as it
    // was.
    if (stored) bestTime = std::max(bestTime, static_cast<float>(*stored) / 100.0f);
}

void SessionTimeHUD::Show(bool show) {
    if (timeText != nullptr) timeText->enabled = show;
    if (bestText != nullptr) bestText->enabled = show && bestTime >= 0.0f;
}

void SessionTimeHUD::Write(TextMesh& text, const char* prefix, float seconds) {
    TouchUITimer::Text digits{};
    const std::size_t length = TouchUITimer::Format(seconds, true, digits);
    text.text.assign(prefix);
    text.text.append(digits.data(), length);
}

}  // namespace twintilt

/*
 * Formats a time as text and lays it out as a row of sprites, one per character. Awake creates the
 * pieces and hides them; Display then picks each piece's frame, moves the timer and spreads the
 * pieces around it. Format is the common source of the displayed digits and of both string
 * getters, so they round and clamp alike. The width of a piece is measured the first time one is
 * shown and kept in pieceSize for every later layout.
 */
#include "widgets/TouchUITimer.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "core/Box.h"
#include "core/DetMath.h"
#include "flow/RatioAdjust.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"

namespace twintilt {

namespace {

constexpr std::array<std::string_view, 10> kDigitFrames{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
// The array's size follows numberPieces: too many names fail to compile, while too few would leave
// the last pieces with empty names.
constexpr std::array<std::string_view, TouchUITimer::numberPieces> kPieceNames{
    "timerPiece0", "timerPiece1", "timerPiece2", "timerPiece3", "timerPiece4", "timerPiece5",
    "timerPiece6", "timerPiece7", "timerPiece8", "timerPiece9", "timerPiece10"};

}  // namespace

void TouchUITimer::Awake() {
    GameObject& holder = pieceHolder != nullptr ? pieceHolder->Owner() : gameObject();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        GameObject& piece = gameObject().scene().CreateGameObject(std::string(kPieceNames[i]), &holder);
        piece.SetLayer("UI");
        Sprite& sprite = piece.AddComponent<Sprite>();
        sprite.collection = spriteCollectionData;
        sprite.sortingOrder = 1;
        pieces[i] = &sprite;
    }
    Deactivate();
    pieceSize = -1.0f;
}

// This is 10^9 less 0.01, but floats just below 10^9 lie 64 apart, so the subtraction is lost to
// rounding. The limit thus has ten integer digits, which Text must have room for.
float TouchUITimer::GetMaxNumber() {
    return detmath::Pow(10.0f, static_cast<float>(numberPieces - dotIndex)) -
           1.0f / detmath::Pow(10.0f, static_cast<float>(dotIndex));
}

std::size_t TouchUITimer::Format(float seconds, bool withPoint, Text& out) {
    // NaN counts as 0 like any other value below the range.
    const float clamped = seconds >= 0.0f ? std::min(seconds, GetMaxNumber()) : 0.0f;
    // A float times 100 is exact in double, so this rounds half away from zero on the true value.
    const auto hundredths = static_cast<std::int64_t>(std::floor(static_cast<double>(clamped) * 100.0 + 0.5));
    // The %02 keeps both decimals: 0.05 s is 5 hundredths, split into 0 and 5, and gives "0.05"
    // with the point or "005" without.
    const int written =
        std::snprintf(out.data(), out.size(), withPoint ? "%" PRId64 ".%02" PRId64 : "%" PRId64 "%02" PRId64,
                      hundredths / 100, hundredths % 100);
    return written > 0 ? static_cast<std::size_t>(written) : 0;
}

std::string TouchUITimer::GetFormattedSeconds(float seconds) const {
    Text text{};
    return std::string(text.data(), Format(seconds, true, text));
}

std::string TouchUITimer::GetSecondsNoDecimal(float seconds) const {
    Text text{};
    return std::string(text.data(), Format(seconds, false, text));
}

// The order matters: choosing the frames measures pieceSize on first use, and the layout needs
// both that width and the timer's new position.
void TouchUITimer::Display(float seconds, float sizeAsViewportPercentage,
                           Vector3 positionAsViewportPercentage) {
    SetSpritePieces(seconds);
    SetPosition(positionAsViewportPercentage);
    SetPiecesInPlace(sizeAsViewportPercentage);
}

void TouchUITimer::Activate() {
    isActive = true;
    for (Sprite* piece : pieces) {
        if (piece != nullptr) piece->enabled = true;
    }
}

void TouchUITimer::Deactivate() {
    isActive = false;
    for (Sprite* piece : pieces) {
        if (piece != nullptr) piece->enabled = false;
    }
}

// Walks the text from its end, since piece 0 is the rightmost. For "12.34", pieces 0 and 1 get 4
// and 3, piece 2 the point, pieces 3 and 4 get 2 and 1, and the rest are cleared. Two fixed
// decimals are what keep the point at dotIndex.
void TouchUITimer::SetSpritePieces(float seconds) {
    Text text{};
    const int length = static_cast<int>(Format(seconds, true, text));
    for (int i = 0; i < numberPieces; ++i) {
        if (i > length - 1) {
            ClearPiece(i);
        } else if (i == dotIndex) {
            SetDotPiece();
        } else {
            SetNumberToPiece(i, text[static_cast<std::size_t>(length - 1 - i)] - '0');
        }
    }
}

void TouchUITimer::ClearPiece(int pieceIndex) {
    Sprite* piece = pieces[static_cast<std::size_t>(pieceIndex)];
    if (piece == nullptr) return;
    piece->enabled = false;
    // Activate enables every piece, so the old digit's frame must go too or it would reappear
    // there.
    piece->SetSprite("none");
}

void TouchUITimer::SetDotPiece() {
    Sprite* piece = pieces[static_cast<std::size_t>(dotIndex)];
    if (piece == nullptr) return;
    piece->SetSprite("dot");
    ShowPiece(dotIndex);
}

void TouchUITimer::SetNumberToPiece(int pieceIndex, int number) {
    const int index = std::clamp(pieceIndex, 0, numberPieces - 1);
    Sprite* piece = pieces[static_cast<std::size_t>(index)];
    if (piece == nullptr) return;
    piece->SetSprite(kDigitFrames[static_cast<std::size_t>(std::clamp(number, 0, 9))]);
    ShowPiece(index);
}

// Needs a piece that is not null and already has its frame, as the measurement reads the sprite's
// bounds. The first one measured is normally piece 0, a digit and not the narrower-purposed point.
void TouchUITimer::ShowPiece(int pieceIndex) {
    Sprite& piece = *pieces[static_cast<std::size_t>(pieceIndex)];
    // Measured once, at the scale the piece was created with; the layout keeps that width.
    if (pieceSize < 0.0f) pieceSize = piece.GetBounds().extents.x * 2.0f;
    piece.transform().localScale = Vector3{spriteScale, spriteScale, 0.0f};
    piece.enabled = true;
}

// With the viewport centred at 0 and extents of 10 and 5, (0.5, 0.1) gives x = -10 + 10 = 0 and y
// = 5 - 1 = 4.
void TouchUITimer::SetPosition(Vector3 position) {
    const Box3& viewport = RatioAdjust::SafeUIViewport();
    const float cx = viewport.center.x;
    const float cy = viewport.center.y;
    const float ex = viewport.extents.x;
    const float ey = viewport.extents.y;
    transform().SetPosition({cx - ex + position.x * 2.0f * ex, cy + ey - position.y * 2.0f * ey, 0.0f});
}

void TouchUITimer::SetPiecesInPlace(float size) {
    const float total = 2.0f * RatioAdjust::SafeUIViewport().extents.x * size;
    const float n = static_cast<float>(numberPieces);
    const float s = pieceSize;
    // For a total of 11 and pieces 0.5 wide, the gap is (11 - 5.5) / 10 = 0.55. Piece 0 then sits
    // at 5.5 - 0.25 = 5.25 right of the origin and piece 10 at 5.25 - 10 * 1.05 = -5.25. A total
    // below the pieces' summed width makes the gap negative, and they overlap.
    const float gap = (total - s * n) / (n - 1.0f);
    const Vector3 origin = transform().position();
    for (int i = 0; i < numberPieces; ++i) {
        Sprite* piece = pieces[static_cast<std::size_t>(i)];
        if (piece == nullptr) continue;
        const float x = origin.x + total / 2.0f - s / 2.0f - static_cast<float>(i) * (s + gap);
        piece->transform().SetPosition({x, origin.y, 0.0f});
    }
}

}  // namespace twintilt

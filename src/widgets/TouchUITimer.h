#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "core/Vector3.h"
#include "platform/Component.h"

namespace twintilt {

class Sprite;
class SpriteCollection;
class Transform;

// Draws a time in seconds as a row of digit sprites with a decimal point ("0.00"), placed and
// sized as fractions of the safe UI viewport. The 11 pieces are created once, hidden, when the
// component is created; piece 0 is the rightmost, and a short time sits right-aligned in the
// field. Its digits-only form (hundredths of a second) is the leaderboard score.
class TouchUITimer : public Component {
public:
    static constexpr int numberPieces = 11;
    static constexpr int dotIndex = 2;  // the piece showing the point, and the number of decimals

    SpriteCollection* spriteCollectionData = nullptr;  // frames "0".."9", "dot", "none"
    Transform* pieceHolder = nullptr;                  // the pieces' parent
    float spriteScale = 1.0f;                          // scale of every displayed piece
    std::array<Sprite*, numberPieces> pieces{};
    float pieceSize = -1.0f;  // world width of one piece; negative until measured
    bool isActive = false;

    // Shows `seconds` at a width of `sizeAsViewportPercentage` of the safe viewport, centred at
    // `positionAsViewportPercentage` (x from the left edge, y from the top edge).
    void Display(float seconds, float sizeAsViewportPercentage, Vector3 positionAsViewportPercentage);
    void Activate();
    void Deactivate();
    // The time clamped into the displayable range, with exactly two decimals ("123.40").
    [[nodiscard]] std::string GetFormattedSeconds(float seconds) const;
    // The same without the point: hundredths of a second as digits ("12340").
    [[nodiscard]] std::string GetSecondsNoDecimal(float seconds) const;
    // Largest displayable value, computed in single precision.
    [[nodiscard]] static float GetMaxNumber();

    // Longest text: ten integer digits, the point and two decimals, plus the terminator.
    using Text = std::array<char, 16>;
    // Writes the formatted time (with or without the point) without allocating; returns its length.
    static std::size_t Format(float seconds, bool withPoint, Text& out);

    void Awake() override;

private:
    void SetSpritePieces(float seconds);
    void SetPosition(Vector3 position);
    void SetPiecesInPlace(float size);
    void ClearPiece(int pieceIndex);
    void SetDotPiece();
    void SetNumberToPiece(int pieceIndex, int number);
    // Measures the first framed piece, then scales and shows it.
    void ShowPiece(int pieceIndex);
};

}  // namespace twintilt

/*
 * Encodes pictures to PNG bytes and reads them back through StoredPng::Decode, so an encoding
 * mistake shows as a wrong size or pixel. The checksum and the failure path of Write are checked
 * directly, without decoding.
 */
#include <gtest/gtest.h>

#include "backends/procedural/PngWriter.h"
#include "support/StoredPng.h"

namespace twintilt {
namespace {

TEST(PngWriter, RoundTripsPixelsWithStraightAlpha) {
    Image image(3, 2);
    image.Set(0, 0, {255, 0, 0, 255});
    // Straight alpha divides the colour by alpha again: 64 * 255 / 128 = 127.5 becomes 128, and 32
    // * 255 / 128 = 63.75 becomes 64.
    image.Set(1, 0, {64, 32, 0, 128});  // premultiplied half-transparent orange
    image.Set(2, 1, {0, 0, 0, 0});
    const auto png = testing::StoredPng::Decode(PngWriter::Encode(image));
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->width, 3u);
    EXPECT_EQ(png->height, 2u);
    EXPECT_EQ(std::vector<std::uint8_t>(png->Pixel(0, 0), png->Pixel(0, 0) + 4),
              (std::vector<std::uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(std::vector<std::uint8_t>(png->Pixel(1, 0), png->Pixel(1, 0) + 4),
              (std::vector<std::uint8_t>{128, 64, 0, 128}));
    EXPECT_EQ(png->Pixel(2, 1)[3], 0);
}

TEST(PngWriter, SplitsLargePicturesIntoSeveralBlocks) {
    // 120 rows of 300 four-byte pixels are 144,000 bytes, more than two full blocks of 65,535.
    Image image(300, 120);  // more than 65535 bytes of rows
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x)
            image.Set(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255});
    }
    const auto png = testing::StoredPng::Decode(PngWriter::Encode(image));
    ASSERT_TRUE(png.has_value());
    // The last pixel depends on the blocks being joined in order; its red was cast to a byte, so
    // 299 is stored as 43.
    EXPECT_EQ(png->Pixel(299, 119)[0], 299 % 256);
    EXPECT_EQ(png->Pixel(299, 119)[1], 119);
}

TEST(PngWriter, Crc32MatchesTheKnownCheckValue) {
    const std::string text = "123456789";
    EXPECT_EQ(PngWriter::Crc32(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), 0xCBF43926u);
}

TEST(PngWriter, WriteReportsAnUnwritablePath) {
    std::string error;
    EXPECT_FALSE(PngWriter::Write(Image(1, 1), "/nonexistent-folder/x.png", error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace
}  // namespace twintilt

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Random.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Sprite.h"

namespace engine {
namespace {

// 1 x 2 RGB PNG written top row first: red above blue.
const std::vector<uint8_t> kRedOverBluePng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00,
    0x00, 0x16, 0xe3, 0x21, 0x70, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9c, 0x63, 0xf8, 0xcf, 0x00, 0x02, 0xff, 0x01, 0x08, 0x00, 0x01, 0xff, 0xd9, 0x90,
    0xbb, 0x35, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A smooth picture (JPEG keeps smooth areas well) with a corner marker.
Texture Gradient(int width, int height) {
  Texture t(width, height, PixelFormat::RGB8);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      t.SetPixel(x, y, Color(x / float(width), y / float(height), 0.5f));
  return t;
}

TEST(ImageCodec, JpegRoundTripStaysWithinTolerance) {
  Texture original = Gradient(60, 80);
  std::vector<uint8_t> file = EncodeJpeg(original, 95);
  ASSERT_GT(file.size(), 100u);
  DecodedImage decoded = DecodeImage(file);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  ASSERT_EQ(decoded.texture.width(), 60);
  ASSERT_EQ(decoded.texture.height(), 80);
  EXPECT_EQ(decoded.texture.format(), PixelFormat::RGB8);
  std::span<const uint8_t> a = original.pixels(), b = decoded.texture.pixels();
  ASSERT_EQ(a.size(), b.size());
  int worst = 0;
  double total = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    int d = std::abs(int(a[i]) - int(b[i]));
    worst = std::max(worst, d);
    total += d;
  }
  EXPECT_LE(worst, 16);
  EXPECT_LE(total / a.size(), 2.0);
}

TEST(ImageCodec, PngRoundTripIsExactWithAlpha) {
  Texture original(7, 5, PixelFormat::RGBA8);
  Random random(42);
  std::span<uint8_t> px = original.MutablePixels();
  for (uint8_t& v : px) v = static_cast<uint8_t>(random.Range(0, 256));
  DecodedImage decoded = DecodeImage(EncodePng(original));
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.texture.format(), PixelFormat::RGBA8);
  EXPECT_TRUE(std::ranges::equal(decoded.texture.pixels(), original.pixels()));
}

TEST(ImageCodec, RowZeroIsTheBottomOfThePicture) {
  DecodedImage decoded = DecodeImage(kRedOverBluePng);
  ASSERT_TRUE(decoded.ok) << decoded.error;
  EXPECT_EQ(decoded.texture.GetPixel(0, 0), Color(0, 0, 1, 1));
  EXPECT_EQ(decoded.texture.GetPixel(0, 1), Color(1, 0, 0, 1));
}

TEST(ImageCodec, CorruptFilesAreErrors) {
  std::vector<uint8_t> jpeg = EncodeJpeg(Gradient(16, 16));
  std::vector<std::vector<uint8_t>> bad = {
      {},
      {0x00, 0x01, 0x02},
      std::vector<uint8_t>(kRedOverBluePng.begin(), kRedOverBluePng.begin() + 40),  // cut short
      std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 20),
  };
  std::vector<uint8_t> badHeader = kRedOverBluePng;
  badHeader[25] = 5;  // no such colour type
  bad.push_back(badHeader);
  std::vector<uint8_t> huge = kRedOverBluePng;
  huge[16] = 0x7f;  // a width of two thousand million
  bad.push_back(huge);
  Random random(7);
  std::vector<uint8_t> noise(512);
  for (uint8_t& v : noise) v = static_cast<uint8_t>(random.Range(0, 256));
  bad.push_back(noise);
  for (size_t i = 0; i < bad.size(); ++i) {
    DecodedImage d = DecodeImage(bad[i]);
    EXPECT_FALSE(d.ok) << "case " << i;
    EXPECT_FALSE(d.error.empty()) << "case " << i;
  }
}

TEST(Texture, RectanglesOfPixelsAndSprites) {
  auto texture = std::make_shared<Texture>(Gradient(300, 200));
  std::vector<Color> block = texture->GetPixels(298, 10, 5, 2);  // clipped to 2 x 2
  ASSERT_EQ(block.size(), 4u);
  EXPECT_EQ(block[1], texture->GetPixel(299, 10));
  EXPECT_EQ(block[2], texture->GetPixel(298, 11));

  Texture corner = texture->Crop(0, 0, 128, 128);
  EXPECT_EQ(corner.GetPixel(5, 6), texture->GetPixel(5, 6));
  EXPECT_NE(corner.id(), texture->id());

  Sprite sprite = Sprite::Create(texture, {0, 0, 128, 128}, {0, 0});
  EXPECT_EQ(sprite.uvMax(), Vector2(128 / 300.0f, 128 / 200.0f));
  Sprite clipped = Sprite::Create(texture, {250, 150, 128, 128});
  EXPECT_EQ(clipped.rect, (PixelRect{250, 150, 50, 50}));

  uint64_t v = texture->version();
  texture->SetPixel(1, 1, Color::White());
  EXPECT_GT(texture->version(), v);
}

}  // namespace
}  // namespace engine

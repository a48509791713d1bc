#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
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

std::vector<uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// Formats the decoder library knows but the game never uses are refused by their first bytes,
// before any decoder runs; among them a 49-byte HDR file whose run count of 0 once kept the
// decoder looping for ever.
TEST(ImageCodec, OnlyPngAndJpegFilesAreDecoded) {
  const std::string_view hangingHdr(
      "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 8\n\x02\x02\x00\x08", 49);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"hdr with a run count of 0", Bytes(hangingHdr)},
      {"pnm", Bytes(std::string_view("P6\n1 1\n255\n\xff\x00\x00", 14))},
      {"gif", Bytes(std::string_view("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14))},
      {"bmp", Bytes(std::string_view("BM\x3a\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00", 14))},
      {"psd", Bytes(std::string_view("8BPS\x00\x01\x00\x00\x00\x00\x00\x00", 12))},
      {"png signature cut short", Bytes(std::string_view("\x89PNG\r\n", 6))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodedImage d = DecodeImage(c.bytes);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.error, "not a PNG or JPEG file");
  }
}

// A table definition whose 16 code counts add up to more than the 256 codes a table holds once
// made the decoder write past the table: 9 bytes were enough.
TEST(ImageCodec, JpegHuffmanTablesWithTooManyCodesAreRefused) {
  const std::vector<uint8_t> nineBytes = {0xff, 0xd8, 0xff, 0xc4, 0xef, 0xff, 0x00, 0xef, 0xff};
  std::vector<uint8_t> valid = EncodeJpeg(Gradient(16, 16));
  ASSERT_TRUE(DecodeImage(valid).ok);
  // The same bad table behind a valid file's first segment, and one after its first scan.
  std::vector<uint8_t> afterApp(valid.begin(), valid.begin() + 2);
  std::vector<uint8_t> table = {0xff, 0xc4, 0x00, 0x13, 0x00};
  for (int i = 0; i < 16; ++i) table.push_back(i < 2 ? 0xff : 0x00);
  afterApp.insert(afterApp.end(), table.begin(), table.end());
  afterApp.insert(afterApp.end(), valid.begin() + 2, valid.end());
  std::vector<uint8_t> afterScan(valid.begin(), valid.end() - 2);  // without its end marker
  afterScan.insert(afterScan.end(), table.begin(), table.end());
  afterScan.insert(afterScan.end(), {0xff, 0xd9});
  const std::vector<uint8_t>* bad[] = {&nineBytes, &afterApp, &afterScan};
  for (const std::vector<uint8_t>* bytes : bad) {
    DecodedImage d = DecodeImage(*bytes);
    EXPECT_FALSE(d.ok);
    EXPECT_FALSE(d.error.empty());
  }
}

// The PNG above with another size in its header (and the header's check value to match).
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = kRedOverBluePng;
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
  }
  uint32_t crc = 0xffffffffu;  // over the chunk's type and data, bytes 12 to 28
  for (size_t i = 12; i < 29; ++i) {
    crc ^= png[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xffffffffu;
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  return png;
}

// The size a header claims is checked before anything is allocated or decoded.
TEST(ImageCodec, SizesAreBoundedBeforeDecoding) {
  EXPECT_TRUE(DecodeImage(PngClaiming(1, 2)).ok);
  for (auto [width, height] :
       {std::pair{8192u, 8192u}, std::pair{8193u, 1u}, std::pair{1u, 100000u}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    EXPECT_EQ(DecodeImage(PngClaiming(width, height)).error, "picture too large");
  }
  std::vector<uint8_t> heavy = kRedOverBluePng;
  heavy.resize(kMaxPictureBytes + 1, 0);
  EXPECT_EQ(DecodeImage(heavy).error, "picture file too large");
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

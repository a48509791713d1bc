/*
 * Checks the geometry that images and labels hand to the renderer, by reading their meshes
 * directly without stepping a frame. A mesh is built when asked for and kept until something marks
 * the graphic dirty, so the tests change a property first and then call mesh() again. Mesh
 * modifiers run as part of that build and see the finished vertices. Positions are in rectangle
 * space, with the origin at the pivot, which is the centre here. A quad's vertices start at the
 * lower left, then go to the upper left and the upper right.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"

namespace engine::ui::testing {
namespace {

// Sums half the absolute cross product of two edges per triangle, so winding does not matter.
// Overlapping triangles count twice, which lets the fill test notice them. Writing the bound as i
// + 2 < size also keeps an empty index list from wrapping around, as size - 2 would.
float Area(const UiMesh& mesh) {
  float total = 0;
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    Vector2 a = mesh.vertices[mesh.indices[i]].position;
    Vector2 b = mesh.vertices[mesh.indices[i + 1]].position;
    Vector2 c = mesh.vertices[mesh.indices[i + 2]].position;
    total += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return total;
}

// The vertical blend of the interface gradient, as a game effect would write it.
class TestGradient : public Script<TestGradient, MeshModifier> {
 public:
  Color top = Color::White(), bottom = Color::Black();
  // Finds the lowest and highest vertex, then replaces the vertex colours by height between them.
  // An empty mesh has to leave early because the range starts from vertex 0. A mesh of no height
  // takes the top colour instead of dividing by zero.
  void ModifyMesh(UiMesh& mesh) override {
    if (mesh.vertices.empty()) return;
    float lo = mesh.vertices[0].position.y, hi = lo;
    for (const UiVertex& v : mesh.vertices)
      lo = std::min(lo, v.position.y), hi = std::max(hi, v.position.y);
    for (UiVertex& v : mesh.vertices)
      v.color = Color::Lerp(bottom, top, hi > lo ? (v.position.y - lo) / (hi - lo) : 1);
  }
  // The mesh is cached, so a new colour shows up only after the graphic is marked dirty. Writing
  // the field directly, as the test does with bottom, is enough before the first build.
  void SetTop(Color c) {
    top = c;
    SetGraphicDirty();
  }
};

class WidgetMeshTest : public UiFixture {
 protected:
  // Creates a new canvas on each call. With centred anchors and pivot, a size of 200 x 100 spans
  // -100..100 by -50..50.
  Image* MakeImage(Vector2 size) {
    RectTransform* rt =
        Place(*MakeCanvas(), "Image", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, {}});
    return AddWidget<Image>(rt->gameObject());
  }
};

TEST_F(WidgetMeshTest, FillsCoverTheirShareOfTheRectangle) {
  Image* image = MakeImage({200, 100});
  image->SetType(ImageType::Filled);
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float xMin, xMax, yMin, yMax;  // bounds of the drawn part (rectangle space)
  };
  // A straight fill takes its share of one side: 0.25 of 200 is 50 units, so x runs from -100 to
  // -50, or from 50 to 100 at the other origin. A radial fill is shared out by area, not by true
  // angle: an eighth from the top reaches exactly the corner (100, 50), a triangle of 100 * 50 / 2
  // = 2500, which is 0.125 of 20000.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.25f, -100, -50, -50, 50},
      {FillMethod::Horizontal, 1, true, 0.25f, 50, 100, -50, 50},
      {FillMethod::Vertical, 0, true, 0.5f, -100, 100, -50, 0},
      {FillMethod::Vertical, 1, true, 0.1f, -100, 100, 40, 50},
      // From the bottom, clockwise: the left half first.
      {FillMethod::Radial360, 0, true, 0.5f, -100, 0, -50, 50},
      {FillMethod::Radial360, 0, false, 0.5f, 0, 100, -50, 50},
      {FillMethod::Radial360, 2, true, 0.125f, 0, 100, 0, 50},  // from the top, towards the right
      {FillMethod::Radial360, 1, true, 0.75f, -100, 100, -50, 50},
  };
  for (const Case& k : cases) {
    image->SetFillMethod(k.method);
    image->SetFillOrigin(k.origin);
    image->SetFillClockwise(k.clockwise);
    image->SetFillAmount(k.amount);
    const UiMesh& mesh = image->mesh();
    ASSERT_FALSE(mesh.vertices.empty());
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const UiVertex& v : mesh.vertices) {
      x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    std::string what = std::to_string(static_cast<int>(k.method)) + "/" + std::to_string(k.origin);
    // Area and bounds are both needed: the area cannot tell which side is filled, and the bounds
    // of the 0.75 radial case are those of the whole rectangle.
    EXPECT_NEAR(Area(mesh), 200 * 100 * k.amount, 1e-2f) << what;
    EXPECT_NEAR(x0, k.xMin, 1e-3f) << what;
    EXPECT_NEAR(x1, k.xMax, 1e-3f) << what;
    EXPECT_NEAR(y0, k.yMin, 1e-3f) << what;
    EXPECT_NEAR(y1, k.yMax, 1e-3f) << what;
  }
  image->SetFillAmount(0);
  // An amount of zero gives no vertices at all, not a quad of no width.
  EXPECT_TRUE(image->mesh().vertices.empty());
}

TEST_F(WidgetMeshTest, SpriteRectanglesGiveTextureCoordinates) {
  Image* image = MakeImage({64, 64});
  auto texture = std::make_shared<Texture>(300, 200);
  // A 128 x 128 corner of a larger picture, pivot at that corner, as avatars are cut.
  image->SetSprite(Sprite::Create(texture, {0, 0, 128, 128}, {0, 0}));
  // Takes the size from the sprite's rectangle, replacing the 64 x 64 set above, and not from the
  // 300 x 200 texture.
  image->SetNativeSize();
  EXPECT_EQ(image->rectTransform().size(), Vector2(128, 128));
  const UiMesh& mesh = image->mesh();
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh.vertices[0].uv, Vector2(0, 0));
  // Coordinates are fractions of the whole texture, so the opposite corner of the cut is about
  // (0.427, 0.64), not (1, 1).
  EXPECT_EQ(mesh.vertices[2].uv, Vector2(128 / 300.0f, 128 / 200.0f));
  EXPECT_EQ(image->mainTexture(), texture.get());
}

TEST_F(WidgetMeshTest, ModifiersRecolourVerticesWhenTheGeometryIsRebuilt) {
  Image* image = MakeImage({100, 40});
  auto* gradient = image->gameObject().AddComponent<TestGradient>();
  gradient->bottom = {1, 0, 0, 1};
  const UiMesh& mesh = image->mesh();
  for (const UiVertex& v : mesh.vertices)
    EXPECT_EQ(v.color, v.position.y > 0 ? Color::White() : Color(1, 0, 0, 1));
  uint64_t builds = image->meshBuilds();
  image->mesh();
  EXPECT_EQ(image->meshBuilds(), builds);  // nothing changed: no rebuild
  gradient->SetTop({0, 1, 0, 1});
  EXPECT_EQ(image->mesh().vertices[1].color, Color(0, 1, 0, 1));  // upper-left
  // Switching the modifier off must cause a rebuild from the image's own white; the green of the
  // last build may not linger.
  gradient->SetEnabled(false);
  EXPECT_EQ(image->mesh().vertices[1].color, Color::White());
  // The button tint stays apart from the vertex colours.
  image->SetTint({0.5f, 0.5f, 0.5f, 1});
  EXPECT_EQ(image->mesh().vertices[1].color, Color::White());
}

TEST_F(WidgetMeshTest, LabelsLayOutTheirTextInTheRectangle) {
  RectTransform* rt =
      Place(*MakeCanvas(), "Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 60}, {}});
  Text* label = AddWidget<Text>(rt->gameObject());
  label->SetFontSize(20);  // fallback measurer: 10 units a character, lines of 24
  label->SetColor({1, 1, 1, 0.5f});
  label->SetText("GO <color=green>NOW</color> GO");
  label->SetAlignment(TextAnchor::MiddleCenter);
  // Tags take no room: "GO NOW GO" is measured, nine characters at 10.
  EXPECT_FLOAT_EQ(label->preferredWidth(), 90);  // nine characters
  EXPECT_FLOAT_EQ(label->preferredHeight(), 24);
  const UiMesh& mesh = label->mesh();
  ASSERT_EQ(label->glyphQuads().size(), 7u);  // spaces draw nothing
  ASSERT_EQ(mesh.vertices.size(), 28u);
  // Centred: the 24-unit line spans -12..12 of the 60-unit rectangle, the 90-unit line -45..45.
  EXPECT_FLOAT_EQ(mesh.vertices[1].position.y, 12);
  EXPECT_FLOAT_EQ(mesh.vertices[0].position.x, -45);
  EXPECT_EQ(mesh.vertices[0].color, Color(1, 1, 1, 0.5f));
  // The tag sets red, green and blue, while the label's alpha of 0.5 still applies to the coloured
  // word.
  EXPECT_EQ(mesh.vertices[3 * 4].color, Color(0, 1, 0, 0.5f));  // the N of NOW

  // Narrower: wraps onto three lines at the spaces.
  rt->SetSizeDelta({40, 60});
  // "GO NOW" would need 60 of the 40 units, so the lines are GO, NOW and GO: 3 * 24 = 72.
  EXPECT_FLOAT_EQ(label->preferredHeight(), 72);
  EXPECT_EQ(label->layout().lines.size(), 3u);
  EXPECT_FLOAT_EQ(label->preferredWidth(), 90);  // the unwrapped width is unchanged
  label->SetWrap(false);
  EXPECT_EQ(label->layout().lines.size(), 1u);
}

TEST_F(WidgetMeshTest, AnInstalledShaperTakesOverTheLabels) {
  struct Tall : TextShaper {
    int calls = 0;
    // Counts layouts and measurements alike, since both end up here. The factors 3 and 2 give 30 x
    // 20 at size 10, which cannot be mistaken for the built-in line height of 12.
    void LayoutInto(const TextLayoutRequest& r, TextLayout& l) override {
      ++calls;
      l = {};
      l.preferredSize = {r.fontSize * 3, r.fontSize * 2};
    }
  };
  RectTransform* rt = Place(*MakeCanvas(), "Label", {});
  Text* label = AddWidget<Text>(rt->gameObject());
  label->SetText("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7");  // Arabic
  label->SetFont("NotoSansArabic");
  label->SetFontSize(10);
  EXPECT_FLOAT_EQ(label->preferredHeight(), 12);  // built-in: one line of 1.2 em
  auto tall = std::make_shared<Tall>();
  SetTextShaper(tall);
  // The label itself has not changed since it cached 12, so the new shaper alone must make it lay
  // out again.
  EXPECT_FLOAT_EQ(label->preferredHeight(), 20);
  EXPECT_FLOAT_EQ(label->preferredWidth(), 30);
  label->preferredHeight();
  EXPECT_EQ(tall->calls, 2);  // one layout, one measure; cached after that
  // Tests that follow rely on the built-in advances, so the slot is emptied again.
  SetTextShaper(nullptr);
}

}  // namespace
}  // namespace engine::ui::testing

// The layout pass keeps what it found in earlier frames (the rectangles of children, screen
// matrices, the canvas scale, a widget's mesh modifiers); these edits each change one of those
// inputs, and the draw list must show the change in the next frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "UiTestSupport.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui::testing {
namespace {

// The matrix of an object relative to its parent, built from the transform's current values. It
// takes nothing from the layout pass, so the tests can work out what a kept matrix should be.
Matrix4x4 Local(const Transform& t) {
  return Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
}

// Paints every vertex one colour.
class TestPaint : public Script<TestPaint, MeshModifier> {
 public:
  // Blue, to stand out from the white that an image's vertices have without a modifier.
  Color paint{0, 0, 1, 1};
  void ModifyMesh(UiMesh& mesh) override {
    for (UiVertex& v : mesh.vertices) v.color = paint;
  }
};

class LayoutFollowTest : public UiFixture {
 protected:
  // Gives null when the graphic has no item. The pointer leads into the list itself, so it has to
  // be fetched again after each frame.
  const UiDrawItem* ItemOf(const Graphic* g) {
    for (const UiDrawItem& item : UiSystem::Of(world()).drawList())
      if (item.graphic == g) return &item;
    return nullptr;
  }
};

TEST_F(LayoutFollowTest, WidgetsFollowEditsOfTheirPlacementAndParents) {
  Canvas* canvas = MakeCanvas();
  // The two parents differ in corner, size and offset, so an item still using the matrix of its
  // former parent gives a wrong result.
  RectTransform* left = Place(*canvas, "Left", {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {20, 30}});
  RectTransform* right = Place(*canvas, "Right", {{1, 1}, {1, 1}, {1, 1}, {120, 80}, {-5, -7}});
  RectTransform* item =
      Place(*left, "Item", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {}});
  Image* image = AddWidget<Image>(item->gameObject());
  // The first frame fills the kept values; without it the edits would meet an empty store and
  // prove nothing.
  StepFrames(1);

  // The edits add up: each starts from the scene the ones before it left, and the order decides
  // which parent the item has when a parent is moved or scaled. The first changes nothing and
  // checks that an idle frame keeps the values right.
  const std::pair<const char*, std::function<void()>> edits[] = {
      {"nothing", [] {}},
      {"parent moved",
       [&] {
         left->transform().SetLocalPosition({-50, 12, 0});
       }},
      {"parent turned",
       [&] {
         left->transform().SetLocalEulerAngles({0, 0, 30});
       }},
      {"moved to the other parent",
       [&] { item->gameObject().SetParent(&right->gameObject(), false); }},
      {"new parent scaled",
       [&] {
         right->transform().SetLocalScale({2, 0.5f, 1});
       }},
      {"widget moved",
       [&] {
         item->transform().SetLocalPosition({3, 4, 0});
       }},
      {"back to the first parent", [&] { item->gameObject().SetParent(&left->gameObject()); }},
      {"screen resized", [&] { world().input().SetScreenSize(1080, 1920); }},
      {"canvas matched to the width", [&] { canvas->SetMatch(0); }},
      {"reference resolution",
       [&] {
         canvas->SetReferenceResolution({720, 1280});
       }},
  };
  for (const auto& [what, edit] : edits) {
    edit();
    StepFrames(1);
    // Asked for again after each edit, since some of them move the item from one parent to the
    // other.
    RectTransform* parent = item->parentRect();
    ASSERT_NE(parent, nullptr) << what;
    // Bit for bit, with no tolerance, so the expected matrix must be formed by the same product in
    // the same order: the parent's matrix times the local one.
    EXPECT_TRUE(SameBits(item->screenMatrix(), parent->screenMatrix() * Local(item->transform())))
        << what;
    const UiDrawItem* drawn = ItemOf(image);
    ASSERT_NE(drawn, nullptr) << what;
    // The draw item holds its own matrix, which could lag behind even when the rectangle's is
    // right.
    EXPECT_TRUE(SameBits(drawn->matrix, item->screenMatrix())) << what;
    const Input& input = world().input();
    float w = static_cast<float>(input.screenWidth()), h = static_cast<float>(input.screenHeight());
    Vector2 ref = canvas->referenceResolution();
    float logW = std::log2(w / ref.x), logH = std::log2(h / ref.y);
    // The scale blends the logarithms of the two ratios. Ratios of 1 and 4 with a match of 0.5
    // give logs 0 and 2, then 1, and so a scale of 2. A match of 0 takes the width's ratio alone,
    // and 1 the height's.
    float s = std::exp2(logW + (logH - logW) * canvas->match());
    EXPECT_EQ(canvas->scaleFactor(), s) << what;
    // The canvas root sits at the middle of the screen and scales x and y alike, while z stays at
    // 1.
    Matrix4x4 root = Matrix4x4::TRS({input.screenWidth() * 0.5f, input.screenHeight() * 0.5f, 0},
                                    Quaternion::Identity(), {s, s, 1});
    EXPECT_TRUE(SameBits(canvas->rectTransform().screenMatrix(), root)) << what;
  }
}

TEST_F(LayoutFollowTest, AReplacedRectangleIsTheOneLaidOut) {
  Canvas* canvas = MakeCanvas();
  RectTransform* old = Place(*canvas, "Badge", {{0, 0}, {0, 0}, {0, 0}, {40, 40}, {10, 10}});
  GameObject& badge = old->gameObject();
  Image* image = AddWidget<Image>(badge);
  StepFrames(1);
  ASSERT_NE(ItemOf(image), nullptr);
  // The size tells the rectangles apart: 40 by 40 is the old one, 64 by 32 the next, and 8 by 6
  // the last.
  EXPECT_EQ(ItemOf(image)->rect.size(), Vector2(40, 40));

  // The old rectangle goes at the frame's end; the new one, added after it, is laid out from the
  // same frame on, and alone once the old one is gone.
  world().Destroy(old);
  auto* fresh = badge.AddComponent<RectTransform>();
  // Anchored to another corner as well, so the matrix would also give away a layout that still
  // used the old rectangle.
  fresh->SetAnchors({1, 1}, {1, 1});
  fresh->SetSizeDelta({64, 32});
  // Frame 0 begins with both rectangles on the object and frame 1 with the new one alone. The
  // result must be the same in both.
  for (int frame = 0; frame < 2; ++frame) {
    StepFrames(1);
    ASSERT_NE(ItemOf(image), nullptr) << frame;
    EXPECT_EQ(ItemOf(image)->rect.size(), Vector2(64, 32)) << frame;
    EXPECT_TRUE(SameBits(ItemOf(image)->matrix, fresh->screenMatrix())) << frame;
    EXPECT_TRUE(SameBits(fresh->screenMatrix(),
                         canvas->rectTransform().screenMatrix() * Local(badge.transform())))
        << frame;
  }

  // Without a rectangle the object is placed by its transform alone, and a rectangle added later
  // is found.
  world().DestroyImmediate(fresh);
  StepFrames(1);
  ASSERT_NE(ItemOf(image), nullptr);
  // With no rectangle between them, the canvas matrix and the object's own transform make up the
  // whole placement.
  EXPECT_TRUE(SameBits(ItemOf(image)->matrix,
                       canvas->rectTransform().screenMatrix() * Local(badge.transform())));
  auto* last = badge.AddComponent<RectTransform>();
  last->SetSizeDelta({8, 6});
  StepFrames(1);
  ASSERT_NE(ItemOf(image), nullptr);
  EXPECT_EQ(ItemOf(image)->rect.size(), Vector2(8, 6));
}

TEST_F(LayoutFollowTest, AModifierTakingAnotherComponentsPlaceIsApplied) {
  RectTransform* rt =
      Place(*MakeCanvas(), "Image", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 30}, {}});
  Image* image = AddWidget<Image>(rt->gameObject());
  // Any component that is not a mesh modifier would do. It holds the place that the modifier takes
  // over below.
  CallLog* other = rt->gameObject().AddComponent<CallLog>();
  StepFrames(1);
  // The starting point: with no modifier on the object the vertices are white.
  EXPECT_EQ(image->mesh().vertices[0].color, Color::White());
  // The same number of components as before, one of them a modifier now.
  world().DestroyImmediate(other);
  // The other component is already gone, so the count is back where it was. Looking for modifiers
  // again only when the count changes would miss this one.
  rt->gameObject().AddComponent<TestPaint>();
  // Asks for a new mesh, as a modifier gets to work on the vertices when the mesh is built.
  image->SetVerticesDirty();
  StepFrames(1);
  for (const UiVertex& v : image->mesh().vertices) EXPECT_EQ(v.color, Color(0, 0, 1, 1));
}

// Field by field, bit for bit.
void ExpectSameDrawList(const std::vector<UiDrawItem>& kept, const std::vector<UiDrawItem>& fresh,
                        const char* what) {
  // A difference in length leaves the function here, which keeps the loop below within both lists.
  ASSERT_EQ(kept.size(), fresh.size()) << what;
  for (size_t i = 0; i < kept.size(); ++i) {
    const UiDrawItem &a = kept[i], &b = fresh[i];
    // Comparing the pointers by position checks the drawing order along with the set of widgets.
    EXPECT_EQ(a.graphic, b.graphic) << what << " item " << i;
    EXPECT_TRUE(SameBits(a.matrix, b.matrix)) << what << " item " << i;
    // A comparison of bytes tells 0 from -0 and takes a NaN as equal to itself, neither of which
    // == does.
    EXPECT_EQ(std::memcmp(&a.rect, &b.rect, sizeof(Rect)), 0) << what << " item " << i;
    EXPECT_EQ(std::memcmp(&a.clip, &b.clip, sizeof(Rect)), 0) << what << " item " << i;
    EXPECT_EQ(a.clipped, b.clipped) << what << " item " << i;
    EXPECT_EQ(a.visible, b.visible) << what << " item " << i;
    EXPECT_EQ(std::memcmp(&a.tint, &b.tint, sizeof(Color)), 0) << what << " item " << i;
  }
}

// After each kind of edit, the frame's draw list is the one a layout from scratch gives, also
// when the edit is the only thing that changed.
TEST_F(LayoutFollowTest, EveryKindOfEditReachesTheDrawList) {
  Canvas* canvas = MakeCanvas();
  // Anchors from 0 to 1 tie the panel to the canvas's size, so edits of the screen and the canvas
  // have to pass through it to all that lies below.
  RectTransform* panel = Place(*canvas, "Panel", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {}});
  Image* back = AddWidget<Image>(panel->gameObject());
  RectTransform* icon = Place(*panel, "Icon", {{0, 1}, {0, 1}, {0, 1}, {50, 50}, {10, -10}});
  Image* iconImage = AddWidget<Image>(icon->gameObject());
  RectTransform* hidden = Place(*panel, "Hidden", {{1, 0}, {1, 0}, {1, 0}, {30, 30}, {}});
  AddWidget<Image>(hidden->gameObject());
  // Hidden before the first frame, so this object and its child are first laid out when a later
  // edit shows them.
  hidden->gameObject().SetActive(false);
  RectTransform* deep =
      Place(*hidden, "Deep", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {8, 8}, {}});
  AddWidget<Image>(deep->gameObject());
  // No rectangle is added to this object here, so that a change of a bare transform between the
  // panel and a widget is covered too.
  GameObject* plain = world().CreateObject("Plain", &panel->gameObject());
  AddWidget<Image>(*world().CreateObject("Dot", plain));
  // The source for the copy that a later edit puts into the panel.
  GameObject* tmpl = world().CreateTemplate("Badge");
  tmpl->AddComponent<RectTransform>()->SetSizeDelta({12, 12});
  AddWidget<Image>(*tmpl);
  // Set by edits further down the table and used by the ones after them. The edits capture by
  // reference, so they see the new values, but the order must stay: "canvas on top" before
  // "sorting order", "group" before its spacing, "mask" before the edits of the mask.
  Canvas* top = nullptr;
  RectTransform* list = nullptr;
  RectTransform* masked = nullptr;
  // The frames before the first edit let the layout settle, so that each edit meets values kept
  // from earlier.
  StepFrames(2);

  // The edits build on one another in one scene. A new one has to go where its objects still
  // exist: back is gone after "graphic destroyed", and hidden and deep after "object destroyed".
  const std::pair<const char*, std::function<void()>> edits[] = {
      {"nothing", [] {}},
      {"screen size", [&] { world().input().SetScreenSize(1080, 1920); }},
      {"canvas match", [&] { canvas->SetMatch(1); }},
      {"canvas reference",
       [&] {
         canvas->SetReferenceResolution({600, 900});
       }},
      {"widget moved",
       [&] {
         icon->transform().SetLocalPosition({20, -30, 0});
       }},
      {"widget turned",
       [&] {
         icon->transform().SetLocalEulerAngles({0, 0, 15});
       }},
      {"widget scaled",
       [&] {
         panel->transform().SetLocalScale({0.5f, 2, 1});
       }},
      {"plain object moved",
       [&] {
         plain->transform().SetLocalPosition({5, 6, 0});
       }},
      {"anchors",
       [&] {
         icon->SetAnchors({0.5f, 0.5f}, {1, 1});
       }},
      {"pivot",
       [&] {
         icon->SetPivot({0, 0});
       }},
      {"size",
       [&] {
         icon->SetSizeDelta({70, 20});
       }},
      {"anchored position",
       [&] {
         icon->SetAnchoredPosition({-3, 4});
       }},
      {"stretched", [&] { icon->Stretch(); }},
      {"tint",
       [&] {
         iconImage->SetTint({0.5f, 0.5f, 0.5f, 1});
       }},
      {"graphic disabled", [&] { back->SetEnabled(false); }},
      {"graphic enabled", [&] { back->SetEnabled(true); }},
      {"child shown", [&] { hidden->gameObject().SetActive(true); }},
      {"grandchild hidden", [&] { deep->gameObject().SetActive(false); }},
      {"grandchild shown", [&] { deep->gameObject().SetActive(true); }},
      {"child hidden", [&] { hidden->gameObject().SetActive(false); }},
      {"sibling order", [&] { icon->gameObject().SetAsLastSibling(); }},
      {"graphic added", [&] { AddWidget<Image>(deep->gameObject()); }},
      {"graphic destroyed", [&] { world().Destroy(back); }},
      {"copy put in", [&] { world().Instantiate(*tmpl, &panel->gameObject()); }},
      {"object made inside", [&] { AddWidget<Image>(*world().CreateObject("New", plain)); }},
      {"object moved out", [&] { icon->gameObject().SetParent(nullptr); }},
      {"object moved back", [&] { icon->gameObject().SetParent(&panel->gameObject(), false); }},
      {"object destroyed", [&] { world().Destroy(&hidden->gameObject()); }},
      {"canvas on top",
       [&] {
         // This canvas appears while the scene is running, so the layout also has to notice a
         // canvas it has not met before.
         top = MakeCanvas("Top", 1);
         AddWidget<Image>(Place(*top, "Cover", {})->gameObject());
       }},
      {"sorting order", [&] { top->SetSortingOrder(-1); }},
      {"canvas disabled", [&] { top->SetEnabled(false); }},
      {"canvas enabled", [&] { top->SetEnabled(true); }},
      {"canvas object hidden", [&] { top->gameObject().SetActive(false); }},
      {"group",
       [&] {
         list = Place(*panel, "List", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {100, 0}, {}});
         // The later edits set the group's spacing and the mask's showGraphic by plain assignment,
         // with no call that announces a change, and the next frame must show them all the same.
         list->gameObject().AddComponent<VerticalLayoutGroup>();
         // Two rows are the fewest with a gap between them, without which the spacing edit would
         // move nothing.
         for (int i = 0; i < 2; ++i)
           AddWidget<Image>(
               Place(*list, "Row", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {100, 20}, {}})->gameObject());
       }},
      {"group spacing", [&] { list->GetComponent<VerticalLayoutGroup>()->spacing = 7; }},
      {"group gone", [&] { world().Destroy(&list->gameObject()); }},
      {"mask",
       [&] {
         masked = Place(*panel, "Masked", {{0, 0}, {0, 0}, {0, 0}, {40, 40}, {30, 30}});
         AddWidget<Image>(masked->gameObject());
         masked->gameObject().AddComponent<Mask>();
         // A child under the mask, so that the clip and clipped fields have something to differ in
         // when the mask goes.
         AddWidget<Image>(Place(*masked, "Inside", {})->gameObject());
       }},
      {"mask hides its graphic", [&] { masked->GetComponent<Mask>()->showGraphic = false; }},
      {"mask gone", [&] { world().Destroy(masked->GetComponent<Mask>()); }},
  };
  UiSystem& ui = UiSystem::Of(world());
  for (const auto& [what, edit] : edits) {
    edit();
    StepFrames(1);
    // A copy, because both the direct layout and the next frame renew the list it is compared
    // with.
    const std::vector<UiDrawItem> kept = ui.drawList();
    // Run outside a frame and with no edit in between, so a difference from the kept list means
    // the frame missed something.
    ui.Layout(world());
    ExpectSameDrawList(kept, ui.drawList(), what);
    // And the frame after, with nothing new.
    StepFrames(1);
    // An edit that shows for one frame and is then lost, or that shows a frame late, is caught
    // here.
    ExpectSameDrawList(kept, ui.drawList(), what);
  }
}

}  // namespace
}  // namespace engine::ui::testing

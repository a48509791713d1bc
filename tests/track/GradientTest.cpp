// The interface colour gradient over a widget's vertices.
#include "GameFixture.h"
#include "track/Gradient.h"

namespace {

using testing_support::GameFixture;

// Builds a white column of vertices at heights 0, 50 and 100 for ModifyMesh, which recolours the
// mesh it is given in place. The results are compared as Color32, so the cases pin down whole byte
// values at both ends and in the middle.
engine::ui::UiMesh Column() {
  engine::ui::UiMesh mesh;
  for (float y : {0.0f, 50.0f, 100.0f})
    mesh.vertices.push_back({{0, y}, {}, engine::Color::White()});
  return mesh;
}

TEST_F(GameFixture, AVerticalGradientRunsFromEndAtTheBottomToStartAtTheTop) {
  auto* g = world().CreateObject("Label")->AddComponent<Gradient>();
  g->StartColor = {255, 255, 255, 255};
  g->EndColor = {255, 150, 0, 255};
  engine::ui::UiMesh mesh = Column();
  g->ModifyMesh(mesh);
  EXPECT_EQ(Color32::From(mesh.vertices[0].color), g->EndColor);
  EXPECT_EQ(Color32::From(mesh.vertices[2].color), g->StartColor);
  // Halfway up, green averages to 202.5 and blue to 127.5; the expected bytes drop the fraction.
  EXPECT_EQ(Color32::From(mesh.vertices[1].color), (Color32{255, 202, 127, 255}));

  // With an offset of 1 every vertex takes the end colour.
  g->Offset = 1;
  mesh = Column();
  g->ModifyMesh(mesh);
  for (const auto& v : mesh.vertices) EXPECT_EQ(Color32::From(v.color), g->EndColor);

  // An inactive gradient leaves the geometry as it is.
  g->gameObject().SetActive(false);
  // The last call left the end colour in the vertices, so a fresh white column is needed to show
  // that nothing was written.
  mesh = Column();
  g->ModifyMesh(mesh);
  EXPECT_EQ(mesh.vertices[0].color, engine::Color::White());
}

TEST_F(GameFixture, AHorizontalGradientRunsFromEndAtTheLeftToStartAtTheRight) {
  auto* g = world().CreateObject("Label")->AddComponent<Gradient>();
  g->GradientType = Gradient::Type::Horizontal;
  engine::ui::UiMesh mesh;
  mesh.vertices = {{{-10, 0}, {}, {}}, {{10, 0}, {}, {}}};
  g->ModifyMesh(mesh);
  // Neither colour is set here, so black and white are the component's defaults.
  EXPECT_EQ(Color32::From(mesh.vertices[0].color), (Color32{0, 0, 0, 255}));
  EXPECT_EQ(Color32::From(mesh.vertices[1].color), (Color32{255, 255, 255, 255}));
}

}  // namespace

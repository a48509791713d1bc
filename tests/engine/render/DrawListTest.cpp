/*
 * Builds small scenes in a fixture world, extracts a draw list from them and checks which views,
 * batches and instances come out, and in what order. A batch names a run in the list's common
 * instance array by its first index and count, so the order tests read depths back through those
 * two numbers. Since every extraction fills a new list, a test can change its scene and extract
 * again. Three tests need no list: they check who owns a material, the formula of the curved world
 * and the projection to screen pixels.
 */
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace {

using namespace engine;

class DrawListTest : public testing_support::WorldFixture {
 protected:
  // A camera at the origin looking along +z.
  Camera* MakeCamera(const std::string& name = "Main Camera") {
    GameObject* o = world().CreateObject(name);
    // The tag marks this camera as the main one: the test with two cameras expects Camera::Main to
    // return it and not the untagged one.
    o->SetTag("MainCamera");
    return o->AddComponent<Camera>();
  }
  // The material may be null; the test with two cameras draws such a mesh.
  MeshRenderer* MakeMesh(MeshKind kind, Vector3 at, std::shared_ptr<Material> m) {
    GameObject* o = world().CreateObject("Mesh");
    o->transform().SetPosition(at);
    return o->AddComponent<MeshRenderer>(kind, std::move(m));
  }
  render::DrawList Extract() {
    render::DrawList list;
    render::ExtractDrawList(world(), list);
    return list;
  }
};

TEST_F(DrawListTest, ObjectsSharingMeshAndShaderBatchWhateverTheirColours) {
  MakeCamera();
  const Color colours[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  // A grid of 20 by 15 boxes, x from -10 to 9 and y from -7 to 7, all in view at depth 40. Each
  // box gets a material object of its own, so batching cannot rest on a shared material.
  for (int i = 0; i < 300; ++i)
    MakeMesh(MeshKind::Box, {static_cast<float>(i % 20) - 10, static_cast<float>(i / 20) - 7, 40},
             Material::Create("m", colours[i % 3]));
  auto sphere = Material::Create("s", Color::White());
  for (int i = 0; i < 10; ++i)
    MakeMesh(MeshKind::Sphere, {static_cast<float>(i) - 4, 0, 40}, sphere);

  render::DrawList list = Extract();
  ASSERT_EQ(list.views.size(), 1u);
  ASSERT_EQ(list.batches.size(), 2u);
  // The two batches lie at the same depth, so only their sum is checked and not which comes first.
  EXPECT_EQ(list.batches[0].instanceCount + list.batches[1].instanceCount, 310u);
  EXPECT_EQ(list.instances.size(), 310u);
  EXPECT_EQ(list.DrawCalls(), 2) << "no sky material set, so no sky draw";
}

TEST_F(DrawListTest, CullingMaskLayersAndFrustumDecideWhatIsDrawn) {
  Layers::Define(9, "PXR-Night");
  Camera* cam = MakeCamera();
  // Every layer but the one defined above stays visible to this camera.
  cam->SetCullingMask(~Layers::GetMask({"PXR-Night"}));
  auto m = Material::Create("m", Color::White());
  MakeMesh(MeshKind::Box, {0, 0, 10}, m);
  MakeMesh(MeshKind::Box, {0, 0, -10}, m);   // behind the camera
  MakeMesh(MeshKind::Box, {0, 0, 2000}, m);  // beyond the far plane
  MeshRenderer* night = MakeMesh(MeshKind::Box, {1, 0, 10}, m);
  night->gameObject().SetLayer(Layers::NameToLayer("PXR-Night"));
  MeshRenderer* hidden = MakeMesh(MeshKind::Box, {-1, 0, 10}, m);
  hidden->gameObject().SetActive(false);
  GameObject* tmpl = world().CreateTemplate("Template");
  tmpl->AddComponent<MeshRenderer>(MeshKind::Box, m);

  // Six renderers exist, but only the first box passes: the others are behind, too far, masked
  // out, inactive or part of a template.
  EXPECT_EQ(Extract().instances.size(), 1u);

  // An instance of the template is an ordinary object and is drawn. With it and the box switched
  // on again the count rises from 1 to 3.
  world().Instantiate(*tmpl)->transform().SetPosition({0, 1, 10});
  hidden->gameObject().SetActive(true);
  EXPECT_EQ(Extract().instances.size(), 3u);
}

TEST_F(DrawListTest, TextureCamerasComeFirstAndEachViewHasItsOwnBatches) {
  Camera* screen = MakeCamera();
  screen->SetDepth(-1);
  GameObject* o = world().CreateObject("LiveCamera");
  Camera* live = o->AddComponent<Camera>();
  // By depth alone the screen camera at -1 would come before this one at 5; the target texture has
  // to outweigh that.
  live->SetDepth(5);
  live->SetTargetTexture(std::make_shared<Texture>(64, 48));
  MakeMesh(MeshKind::Box, {0, 0, 10}, nullptr);

  render::DrawList list = Extract();
  ASSERT_EQ(list.views.size(), 2u);
  EXPECT_EQ(list.views[0].target, live->targetTexture());
  // The width of the view comes from the 64 by 48 texture, not from the screen.
  EXPECT_EQ(list.views[0].width, 64);
  EXPECT_EQ(list.views[1].target, nullptr);
  EXPECT_EQ(list.views[0].batchCount, 1u);
  EXPECT_EQ(list.views[1].batchCount, 1u);
  EXPECT_EQ(Camera::Main(world()), screen);
}

TEST_F(DrawListTest, BlendedObjectsComeLastFarthestFirst) {
  MakeCamera();
  auto opaque = Material::Create("o", Color::White());
  // The alpha of 0.5 is what makes this material count as blended.
  auto glass = Material::Create("g", Color(1, 1, 1, 0.5f));
  MakeMesh(MeshKind::Box, {0, 0, 10}, glass);
  MakeMesh(MeshKind::Sphere, {0, 0, 20}, glass);
  MakeMesh(MeshKind::Box, {0, 0, 30}, glass);
  MakeMesh(MeshKind::Box, {0, 0, 40}, glass);  // next to the one at 30 in drawing order: same batch
  MakeMesh(MeshKind::Box, {0, 0, 50}, opaque);

  render::DrawList list = Extract();
  ASSERT_EQ(list.batches.size(), 4u);
  EXPECT_FALSE(list.batches[0].blended);
  std::vector<float> depths;
  for (size_t b = 1; b < 4; ++b) {
    EXPECT_TRUE(list.batches[b].blended);
    for (uint32_t i = 0; i < list.batches[b].instanceCount; ++i)
      depths.push_back(list.instances[list.batches[b].firstInstance + i].model.Translation().z);
  }
  // Back to front the blended objects are box 40, box 30, sphere 20, box 10. The last box cannot
  // join the first two, because the sphere must be drawn in between; that makes three batches
  // after the opaque one.
  EXPECT_EQ(list.batches[1].instanceCount, 2u);
  EXPECT_EQ(depths, (std::vector<float>{40, 30, 20, 10}));
}

TEST_F(DrawListTest, OpaqueBatchesComeNearestFirstWithTheirInstancesNearToFar) {
  MakeCamera();
  auto white = Material::Create("o", Color::White());
  // The farther box is created first, so creation order cannot pass for sorting.
  MakeMesh(MeshKind::Box, {0, 0, 60}, white);
  MakeMesh(MeshKind::Box, {0, 0, 30}, white);
  MakeMesh(MeshKind::Sphere, {0, 0, 20}, white);
  MakeMesh(MeshKind::Cylinder, {0, 0, 45}, white);

  render::DrawList list = Extract();
  ASSERT_EQ(list.batches.size(), 3u);
  auto nearest = [&](const render::Batch& b) {
    return list.instances[b.firstInstance].model.Translation().z;
  };
  EXPECT_EQ(list.batches[0].mesh, MeshKind::Sphere);
  // The boxes at 30 and 60 go before the cylinder at 45 because a batch is placed by its nearest
  // instance; their farther box is then drawn ahead of the cylinder although it lies behind it.
  EXPECT_EQ(nearest(list.batches[1]), 30) << "the boxes, by their nearest";
  EXPECT_EQ(list.instances[list.batches[1].firstInstance + 1].model.Translation().z, 60);
  EXPECT_EQ(list.batches[2].mesh, MeshKind::Cylinder);
}

TEST_F(DrawListTest, ObjectsPastTheFogsEndAreLeftOutOnlyOverTheFogsOwnColour) {
  struct Case {
    const char* name;
    CameraClear clear;
    Color background;
    bool withSky;
    size_t drawn;  // of a box at 30 and boxes wholly and partly past the fog's end at 100
  };
  const Color fog{0.5f, 0.7f, 0.9f, 1};
  // A fully fogged object has the fog's colour, so leaving it out is invisible only where the
  // background is that same colour. Over another colour, a sky or the picture of an earlier camera
  // it would show as a shape and has to be drawn.
  const Case cases[] = {
      {"background of the fog's colour", CameraClear::SolidColor, fog, false, 2},
      {"another background", CameraClear::SolidColor, Color(0, 0, 0, 1), false, 3},
      {"a sky behind", CameraClear::Skybox, fog, true, 3},
      {"the colours of the camera before", CameraClear::DepthOnly, fog, false, 3},
  };
  Camera* camera = MakeCamera();
  RenderSettings& look = RenderSettings::Of(world());
  look.fog = true;
  look.fogColor = fog;
  look.fogStartDistance = 40;
  look.fogEndDistance = 100;
  auto white = Material::Create("o", Color::White());
  MakeMesh(MeshKind::Box, {0, 0, 30}, white);
  MakeMesh(MeshKind::Box, {0, 0, 110}, white);                            // wholly in the fog
  // Four units deep, it spans 98.5 to 102.5: its centre is past the fog's end, but its front is
  // not, so it has to be drawn in every case.
  MakeMesh(MeshKind::Box, {0, 0, 100.5f}, white)->transform().SetLocalScale({4, 4, 4});  // reaches out
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->SetClearFlags(c.clear);
    camera->SetBackgroundColor(c.background);
    // Set anew for each case, so the sky of one row does not carry over into the next.
    look.skybox = c.withSky ? std::make_shared<Material>("Sky", ShaderKind::Sky) : nullptr;
    EXPECT_EQ(Extract().instances.size(), c.drawn);
  }
}

TEST_F(DrawListTest, OwnMaterialsAreCopiesSharedOnesAreShared) {
  auto shared = Material::Create("shared", Color(1, 0, 0));
  MeshRenderer* a = MakeMesh(MeshKind::Box, {}, shared);
  MeshRenderer* b = MakeMesh(MeshKind::Box, {}, shared);
  shared->SetColor(Color(0, 1, 0));
  EXPECT_EQ(b->sharedMaterial()->color(), Color(0, 1, 0));
  // Asking for material() gives this renderer its own copy, which sharedMaterial() returns from
  // then on. The blue therefore reaches neither the shared material nor the other renderer.
  a->material().SetColor(Color(0, 0, 1));
  EXPECT_EQ(shared->color(), Color(0, 1, 0));
  EXPECT_NE(a->sharedMaterial(), shared);

  // The source already owns its material here. The copy must not write through to it, so the
  // source has to stay blue after the copy turns white.
  MeshRenderer* copy = world().Instantiate(*a);
  copy->material().SetColor(Color(1, 1, 1));
  EXPECT_EQ(a->sharedMaterial()->color(), Color(0, 0, 1)) << "a copy owns its own material";
}

TEST_F(DrawListTest, SceneLookCarriesLightFogSkyAndBend) {
  Camera* cam = MakeCamera();
  GameObject* sun = world().CreateObject("Sun");
  // A quarter turn about x points the object's forward axis straight down, hence the light
  // direction of y = -1.
  sun->transform().SetEulerAngles({90, 0, 0});
  Light* light = sun->AddComponent<Light>();
  light->SetIntensity(0.5f);
  RenderSettings& rs = RenderSettings::Of(world());
  rs.fog = true;
  rs.fogStartDistance = 70;
  rs.fogEndDistance = 130;
  rs.skybox = std::make_shared<Material>("Sky", ShaderKind::Sky);
  rs.skybox->SetFloat(Material::kRotation, 42);
  GameObject* curved = world().CreateObject("Curved");
  CurvedWorld* cw = curved->AddComponent<CurvedWorld>();
  cw->SetHorizontalBend(2);

  render::DrawList list = Extract();
  EXPECT_NEAR(list.lighting.direction.y, -1, 1e-5f);
  EXPECT_NEAR(list.lighting.light.r, 0.5f, 1e-6f);
  EXPECT_TRUE(list.fog.enabled);
  EXPECT_EQ(list.fog.start, 70);
  ASSERT_EQ(list.views.size(), 1u);
  EXPECT_TRUE(list.views[0].sky.visible);
  EXPECT_EQ(list.views[0].sky.rotationDegrees, 42);
  // The scene has no meshes, so the one draw call is the sky.
  EXPECT_EQ(list.DrawCalls(), 1);
  EXPECT_TRUE(list.bend.enabled);
  EXPECT_EQ(list.bend.horizontal, 2);

  curved->SetActive(false);
  EXPECT_FALSE(Extract().bend.enabled) << "curved world switched off";
  // The skybox is still set; the camera's way of clearing alone hides it.
  cam->SetClearFlags(CameraClear::SolidColor);
  EXPECT_FALSE(Extract().views[0].sky.visible);
}

TEST_F(DrawListTest, CurvedWorldBendsWithTheSquareOfTheDistanceBeyondTheBias) {
  GameObject* o = world().CreateObject("Curved");
  o->transform().SetPosition({0, 0, -10});
  CurvedWorld* cw = o->AddComponent<CurvedWorld>();
  cw->SetHorizontalBend(2);
  cw->SetVerticalBend(-1);
  cw->SetVerticalBias(50);
  // The expected values follow bend * d * d / 1000, with d measured from the object at z = -10
  // and, for y, less the bias of 50. At z = 90: x = 2 * 100 * 100 / 1000 = 20 and y = -1 * 50 * 50
  // / 1000 = -2.5. Points behind the start stay put; squaring their negative distance would
  // wrongly bend z = -20 by 0.2.
  struct Case {
    float z, x, y;
  } cases[] = {{-20, 0, 0}, {-10, 0, 0}, {40, 5, 0}, {90, 20, -2.5f}, {140, 45, -10}};
  for (const Case& c : cases) {
    Vector3 p = cw->Bend({0, 0, c.z});
    EXPECT_NEAR(p.x, c.x, 1e-3f) << c.z;
    EXPECT_NEAR(p.y, c.y, 1e-3f) << c.z;
    EXPECT_EQ(p.z, c.z);
  }
}

TEST_F(DrawListTest, WorldToScreenPointUsesBottomLeftPixels) {
  Camera* cam = MakeCamera();
  world().input().SetScreenSize(480, 800);
  Vector3 centre = cam->WorldToScreenPoint({0, 0, 10});
  EXPECT_NEAR(centre.x, 240, 1e-3f);
  EXPECT_NEAR(centre.y, 400, 1e-3f);
  // z is the distance from the camera in world units, not a depth between 0 and 1.
  EXPECT_NEAR(centre.z, 10, 1e-4f);
  EXPECT_GT(cam->WorldToScreenPoint({1, 1, 10}).x, 240);
  EXPECT_GT(cam->WorldToScreenPoint({1, 1, 10}).y, 400) << "up is up on the screen";
}

}  // namespace

/*
 * Builds a fixed scene out of engine objects, without game data. Registering only hands over a
 * builder, which fills whatever world it is given: render settings, main camera, sun and road bend
 * first, then the meshes, then a second camera whose texture the canvas shows beside two text
 * panels. Places and sizes on the canvas come from the header's constants, which also name pixels
 * to look at, so moving the camera or the red box can make those wrong.
 */
#include "TestScene.h"

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedWorld.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Widgets.h"

namespace app::test_scene {

namespace {

using namespace engine;

// Turns its object slowly, so a live window shows the lighting move.
class Turntable : public Script<Turntable> {
 public:
  // Scaled by the frame's time, so the speed is 20 degrees a second at any frame rate: a full turn
  // takes 18 s.
  void Update() override { transform().Rotate({0, 20.0f * world().time().deltaTime(), 0}); }
};

// Each call makes a material of its own, so a colour belongs to one object. The position is the
// mesh's middle, not its foot.
GameObject* Mesh(World& w, const char* name, MeshKind kind, Vector3 at, Vector3 scale, Color c,
                 ShaderKind shader = ShaderKind::Lit) {
  GameObject* o = w.CreateObject(name);
  o->transform().SetPosition(at);
  o->transform().SetLocalScale(scale);
  o->AddComponent<MeshRenderer>(kind, Material::Create(name, c, shader));
  return o;
}

// A text line on a dark panel, placed in canvas units from the lower-left corner.
void TextLine(World& w, GameObject& canvas, const char* name, const PanelRect& r, const char* text,
              const char* font) {
  GameObject* panel = w.CreateObject(std::string(name) + "Panel", &canvas);
  auto* image = ui::AddWidget<ui::Image>(*panel);
  image->SetColor(kPanelColor);
  // Neither panel nor label takes part in pointer hits.
  image->SetRaycastTarget(false);
  auto* rect = panel->GetComponent<ui::RectTransform>();
  // With anchors and pivot all at the lower-left corner, the position is the panel's own corner
  // and matches PanelRect: the Arabic panel runs from (40, 680) to (440, 750).
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot({0, 0});
  rect->SetSizeDelta({r.width, r.height});
  rect->SetAnchoredPosition({r.x, r.y});

  GameObject* label = w.CreateObject(name, panel);
  auto* t = ui::AddWidget<ui::Text>(*label);
  // The label fills its panel, so centring the text centres it on the panel.
  label->GetComponent<ui::RectTransform>()->Stretch();
  t->SetFont(font);
  t->SetFontSize(34);
  t->SetAlignment(ui::TextAnchor::MiddleCenter);
  t->SetWrap(false);
  t->SetColor(Color::White());
  t->SetText(text);
  t->SetRaycastTarget(false);
}

}  // namespace

void Register(World& world) {
  world.RegisterScene(kName, [](World& w) {
    RenderSettings& rs = RenderSettings::Of(w);
    rs.ambientLight = Color(0.35f, 0.37f, 0.42f);
    rs.fog = true;
    rs.fogColor = Color(0.80f, 0.86f, 0.93f);
    // Things nearer than 25 stay clear. From the camera at z -9 the sphere at z 10 is about 19
    // away and free of fog, while the posts, from z 24 on, stand in it.
    rs.fogStartDistance = 25;
    rs.fogEndDistance = 80;
    rs.skybox = std::make_shared<Material>("Sky", ShaderKind::Sky);
    rs.skybox->SetFloat(Material::kRotation, 30);

    GameObject* camera = w.CreateObject("MainCamera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0, 4, -9});
    camera->transform().SetEulerAngles({18, 0, 0});
    camera->AddComponent<Camera>()->SetClipPlanes(0.3f, 200);

    GameObject* sun = w.CreateObject("Sun");
    // From above and behind the camera (a little from the left), so the faces it sees are lit.
    sun->transform().SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>()->SetColor(Color(1.0f, 0.96f, 0.88f));

    // The road bends gently down and to the right with the distance.
    GameObject* curve = w.CreateObject("CurvedWorld");
    auto* cw = curve->AddComponent<CurvedWorld>();
    cw->SetHorizontalBend(1.2f);
    cw->SetVerticalBend(-1.0f);
    cw->SetHorizontalBias(10);
    cw->SetVerticalBias(10);

    Mesh(w, "Ground", MeshKind::Plane, {0, 0, 30}, {1.5f, 1, 8}, Color(0.42f, 0.45f, 0.40f));
    // Lifted 0.02 above the ground, since two surfaces at the same height would flicker through
    // each other.
    Mesh(w, "Shadow", MeshKind::Plane, {0, 0.02f, 0}, {0.22f, 1, 0.22f}, Color(0, 0, 0, 0.55f),
         ShaderKind::BlobShadow);
    // 1.6 high around y 1, so it reaches from 0.2 to 1.8 and hovers just above its shadow.
    GameObject* box =
        Mesh(w, "RedBox", MeshKind::Box, {0, 1, 0}, {1.6f, 1.6f, 1.6f}, Color(0.85f, 0.12f, 0.10f));
    box->transform().SetEulerAngles({0, 35, 0});
    box->AddComponent<Turntable>();
    Mesh(w, "BlueBox", MeshKind::Box, {-3.5f, 0.75f, 3}, {1.5f, 1.5f, 1.5f},
         Color(0.15f, 0.35f, 0.85f));
    Mesh(w, "Cylinder", MeshKind::Cylinder, {3.5f, 1, 3}, {1, 1, 1}, Color(0.20f, 0.70f, 0.30f));
    Mesh(w, "Sphere", MeshKind::Sphere, {-2, 0.6f, 10}, {1.2f, 1.2f, 1.2f},
         Color(0.95f, 0.80f, 0.15f));
    Mesh(w, "Capsule", MeshKind::Capsule, {2.2f, 1, 11}, {1, 1, 1}, Color(0.75f, 0.35f, 0.80f));
    Mesh(w, "Ramp", MeshKind::Wedge, {0, 0.75f, 18}, {3, 1.5f, 3}, Color(0.90f, 0.55f, 0.20f));
    // Odd posts stand right and even ones left; i / 2 drops the remainder, giving pairs at z 24,
    // 32 and 40. A height of 3 around y 1.5 puts their feet on the ground.
    for (int i = 0; i < 6; ++i)
      Mesh(w, "Post", MeshKind::Box, {i % 2 ? 5.5f : -5.5f, 1.5f, 24.0f + 8.0f * (i / 2)},
           {0.6f, 3, 0.6f}, Color(0.85f, 0.85f, 0.88f));
    // Unlit, so it keeps its colour whatever the sun does.
    Mesh(w, "Lamp", MeshKind::Sphere, {0, 4, 30}, {1, 1, 1}, Color(1.0f, 0.95f, 0.6f),
         ShaderKind::Unlit);

    GameObject* live = w.CreateObject("LiveCamera");
    live->transform().SetPosition({0, 30, 8});
    live->transform().SetEulerAngles({90, 0, 0});
    auto* liveCamera = live->AddComponent<Camera>();
    // A plain dark background in place of the sky the main camera shows.
    liveCamera->SetClearFlags(CameraClear::SolidColor);
    liveCamera->SetBackgroundColor(Color(0.1f, 0.1f, 0.1f));
    // This texture is the only link between the second camera, which draws into it, and the canvas
    // picture, which shows it. It has the size of its place on the canvas, 100 x 150, so it is not
    // stretched there.
    auto picture = std::make_shared<Texture>(static_cast<int>(kLivePicture.width),
                                             static_cast<int>(kLivePicture.height));
    liveCamera->SetTargetTexture(picture);

    GameObject* canvas = w.CreateObject("Canvas");
    ui::AddWidget<ui::Canvas>(*canvas);
    GameObject* frame = w.CreateObject("LivePicture", canvas);
    auto* raw = ui::AddWidget<ui::RawImage>(*frame);
    raw->SetTexture(picture);
    raw->SetRaycastTarget(false);
    auto* frameRect = frame->GetComponent<ui::RectTransform>();
    frameRect->SetAnchors({0, 0}, {0, 0});
    frameRect->SetPivot({0, 0});
    // From x 364 with a width of 100 it ends at 464, which leaves 16 free at the right of a 480
    // wide screen, as much as below it.
    frameRect->SetSizeDelta({kLivePicture.width, kLivePicture.height});
    frameRect->SetAnchoredPosition({kLivePicture.x, kLivePicture.y});
    // "Hello, world" in Arabic (read right to left, letters joined) and in Japanese.
    TextLine(w, *canvas, "ArabicLine", kArabicPanel, "مرحبا بالعالم", "NotoSansArabic");
    // Its top is at 660, 20 below the Arabic panel, so the two never overlap.
    TextLine(w, *canvas, "JapaneseLine", kJapanesePanel, "こんにちは世界", "NotoSansCJK");
  });
}

}  // namespace app::test_scene

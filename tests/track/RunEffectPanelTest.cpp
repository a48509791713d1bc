// The cover panel: a page's fade-in opens it and it goes by itself; the loading screen closes it.
#include "GameFixture.h"
#include "content/Controllers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "track/RunEffectPanel.h"

namespace {

using testing_support::GameFixture;

struct Cover {
  engine::GameObject* object;
  engine::ui::Image* image;
  RunEffectPanel* panel;
};

Cover MakeCover(engine::World& w, bool startOpen, float alpha) {
  engine::GameObject* canvas = w.CreateObject("Canvas");
  engine::ui::AddWidget<engine::ui::Canvas>(*canvas);
  engine::GameObject* o = w.CreateObject("EffectPanel", canvas);
  auto* image = engine::ui::AddWidget<engine::ui::Image>(*o);
  image->SetColor(engine::Color(0, 0, 0, alpha));
  content::AddAnimator(*o, "CoverPanel");
  auto* panel = o->AddComponent<RunEffectPanel>();
  panel->startOpen = startOpen;
  return {o, image, panel};
}

TEST_F(GameFixture, AnOpeningCoverFadesOutAndRemovesItself) {
  Cover c = MakeCover(world(), true, 1.0f);
  engine::Handle handle = c.object->handle();
  StepSeconds(0.5);
  EXPECT_NEAR(c.image->color().a, 0.5f, 0.05f);
  StepSeconds(0.55);
  EXPECT_EQ(c.image->color().a, 0.0f);
  EXPECT_NE(engine::Object::Resolve(handle), nullptr);  // until timeRun has passed
  StepSeconds(0.1);
  EXPECT_EQ(engine::Object::Resolve(handle), nullptr);
}

TEST_F(GameFixture, AClosedCoverWaitsForItsCallThenCoversTheScreen) {
  Cover c = MakeCover(world(), false, 0.0f);
  StepSeconds(2.0);
  EXPECT_EQ(c.image->color().a, 0.0f);  // startOpen off: nothing happens on its own
  c.panel->CallClose();
  StepSeconds(0.3);
  EXPECT_NEAR(c.image->color().a, 0.5f, 0.05f);
  StepSeconds(0.4);
  EXPECT_EQ(c.image->color().a, 1.0f);
  EXPECT_NE(world().Find("Canvas/EffectPanel"), nullptr);  // it stays
}

}  // namespace

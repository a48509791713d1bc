/*
 * Assembles a message box under a canvas from a filling root, a shade and an optional centred
 * panel, and returns it inactive, ready for the caller to open.
 */
#include "BoxBuild.h"

#include "Controllers.h"
#include "Palette.h"
#include "UiBuild.h"
#include "pages/DeactiveMessageBox.h"

namespace content {

engine::GameObject* ClosedBox(engine::GameObject& canvas, const std::string& name,
                              const BoxSpec& spec, engine::GameObject** panel) {
  engine::GameObject* box = ui::Panel(&canvas, name, ui::Place::Fill());
  box->AddComponent<DeactiveMessageBox>();
  engine::Animator* animator = AddAnimator(*box, "MessageBox");
  if (spec.realTime) animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  ui::Image(box, "Shade", ui::Place::Fill(), palette::kShade);
  engine::GameObject* inner = nullptr;
  // Both sides must be positive: a size of 300 by 0 builds no panel and leaves `inner` null.
  if (spec.panelSize.x > 0 && spec.panelSize.y > 0)
    inner = &ui::Image(box, "Panel", ui::Place::At({0.5f, 0.5f}, spec.panelSize), palette::kPanel)
                 ->gameObject();
  if (panel) *panel = inner;
  box->SetActive(false);
  return box;
}

}  // namespace content

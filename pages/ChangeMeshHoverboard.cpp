/*
 * Gives the spare board the shape of the board in use by swapping a named child under the parent.
 * The copy that AddChangeMesh places under its own node makes that node the parent whose shape is
 * changed.
 */
#include "ChangeMeshHoverboard.h"

#include "engine/render/MeshRenderer.h"

void ChangeMeshHoverboard::OnEnable() {
  engine::GameObject* parent = gameObject().parent();
  if (!parent) return;
  const SetupMeshHoverboard* skin = nullptr;
  for (const SetupMeshHoverboard& s : listHoverboard)
    if (s.id == Modules::codeSkisUse) {
      skin = &s;
      break;
    }
  // An unknown code, a missing template or the shape already shown leaves the parent as it is.
  if (!skin || !skin->mesh || skin->id == shown_) return;
  engine::World& w = world();
  // Counting down keeps the indexes still to be visited valid even if a child leaves the list.
  for (size_t i = parent->childCount(); i-- > 0;) {
    engine::GameObject* old = parent->GetChild(i);
    if (old->name() != kSkinName) continue;
    // Out of sight at once: the destroy itself waits for the end of the frame.
    old->SetActive(false);
    w.Destroy(old);
  }
  engine::GameObject* shape = w.Instantiate(*skin->mesh, parent);
  // The name is how the next change finds this copy to remove it.
  shape->SetName(kSkinName);
  if (skin->material)
    for (engine::MeshRenderer* part : shape->GetComponentsInChildren<engine::MeshRenderer>(true))
      part->SetSharedMaterial(skin->material);
  shown_ = skin->id;
}

void AddChangeMesh::Start() {
  if (!objectCheck) return;
  world().Instantiate(*objectCheck, &gameObject());
}

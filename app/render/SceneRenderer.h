// Draws the extracted draw list of a frame: for every view, clear, opaque batches, the sky,
// blended batches; views with a target texture into that texture, the others to the screen.
#pragma once

#include <array>
#include <string>

#include "engine/render/DrawList.h"
#include "render/GlProgram.h"
#include "render/MeshBuffers.h"
#include "render/RenderTargets.h"

namespace app {

class SceneRenderer {
 public:
  // Compiles every shader and uploads every mesh; false, with the reason, when the GL context
  // cannot run them.
  bool Prepare(std::string& error);
  // Draws each shader with each mesh, blended and not, once into a tiny target, so that the
  // driver has built all of its pipelines before the first real frame (software renderers build
  // them lazily, for each kind of framebuffer they draw into).
  void WarmUp();
  // The same into the corner of `framebuffer` (0: the screen), which is cleared after; for each
  // kind of framebuffer the screen's cameras draw into, before its first frame.
  void WarmUpInto(GLuint framebuffer, int width, int height);

  // Draws the list; views without a target texture go to `screen` (0: the default framebuffer),
  // of `screenWidth` x `screenHeight` pixels. Returns the number of draw calls made.
  int Draw(const engine::render::DrawList& list, GLuint screen, int screenWidth, int screenHeight);

 private:
  GlProgram& ProgramFor(engine::ShaderKind shader, engine::MeshKind mesh);
  void DrawWarmUp();
  void DrawView(const engine::render::DrawList& list, const engine::render::View& view, int& calls);
  void DrawSky(const engine::render::View& view);
  static uint32_t OpaqueInstances(const engine::render::DrawList& list,
                                  const engine::render::View& view);
  void SetShared(GlProgram& p, const engine::render::DrawList& list,
                 const engine::render::View& view);

  // flatLit_: lit meshes whose faces have one normal each, lit per vertex.
  GlProgram lit_, flatLit_, unlit_, blob_, sky_;
  GLuint emptyVao_ = 0;  // the sky's triangle comes from gl_VertexID alone
  MeshBuffers meshes_;
  RenderTargets targets_;
};

}  // namespace app

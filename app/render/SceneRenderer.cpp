/*
 * Turns a frame's draw list into OpenGL calls. The instances of the whole list are uploaded once,
 * then each view walks its own range of batches, picking a program per batch and setting the
 * shared uniforms again when the program changes. The sky goes between the opaque and the blended
 * batches, because it relies on the depths the former leave and has to lie under the latter.
 * Prepare has to succeed before anything is drawn. The warm-up sends a made-up list through the
 * same view drawing, so it meets the states a real frame uses.
 */
#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "render/Shaders.h"

namespace app {

using engine::render::Batch;
using engine::render::DrawList;
using engine::render::View;

// Stops at the first program that fails to build, before the meshes are uploaded or the sky's
// vertex array is made. The four mesh programs share one pair of sources and differ by their
// define alone.
bool SceneRenderer::Prepare(std::string& error) {
  if (!lit_.Build(shaders::kMeshVertex, shaders::kMeshFragment, "#define LIT 1\n", error) ||
      !flatLit_.Build(shaders::kMeshVertex, shaders::kMeshFragment, "#define FLAT 1\n", error) ||
      !unlit_.Build(shaders::kMeshVertex, shaders::kMeshFragment, "#define UNLIT 1\n", error) ||
      !blob_.Build(shaders::kMeshVertex, shaders::kMeshFragment, "#define BLOB 1\n", error) ||
      !sky_.Build(shaders::kSkyVertex, shaders::kSkyFragment, "", error))
    return false;
  meshes_.Upload();
  glGenVertexArrays(1, &emptyVao_);
  return true;
}

// Returns quietly when the scratch target cannot be bound: Draw does not depend on the warm-up
// having run.
void SceneRenderer::WarmUp() {
  engine::Texture scratch(4, 4);
  if (!targets_.Bind(scratch)) return;
  DrawWarmUp();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::WarmUpInto(GLuint framebuffer, int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // At most 4 x 4 pixels are filled, which keeps the many draws cheap. glClear ignores the
  // viewport, so the clear below still wipes the whole framebuffer.
  glViewport(0, 0, std::min(width, 4), std::min(height, 4));
  DrawWarmUp();
  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::DrawWarmUp() {
  DrawList list;
  View view;
  view.width = view.height = 4;
  view.sky.visible = true;
  engine::render::Instance instance;
  // Six batches per mesh kind (three shaders, blended or not), all drawing the same single
  // instance.
  for (int k = 0; k < engine::kMeshKindCount; ++k)
    for (auto shader :
         {engine::ShaderKind::Lit, engine::ShaderKind::Unlit, engine::ShaderKind::BlobShadow})
      for (bool blended : {false, true}) {
        Batch b;
        b.mesh = static_cast<engine::MeshKind>(k);
        b.shader = shader;
        b.blended = blended;
        b.firstInstance = 0;
        b.instanceCount = 1;
        list.batches.push_back(b);
      }
  list.instances.push_back(instance);
  view.batchCount = static_cast<uint32_t>(list.batches.size());
  meshes_.SetInstances(list.instances);
  int calls = 0;
  DrawView(list, view, calls);
  // Waits for the driver to finish, so that the cost falls here and not on a later frame.
  glFinish();
}

// Anything but unlit and blob shadow counts as lit; the mesh then decides between light per vertex
// and light per pixel.
GlProgram& SceneRenderer::ProgramFor(engine::ShaderKind shader, engine::MeshKind mesh) {
  switch (shader) {
    case engine::ShaderKind::Unlit:
      return unlit_;
    case engine::ShaderKind::BlobShadow:
      return blob_;
    default:
      return meshes_.FlatFaces(mesh) ? flatLit_ : lit_;
  }
}

// Uniform values belong to a program, so they are sent again whenever a view switches programs,
// and again for the next view with its own matrices.
void SceneRenderer::SetShared(GlProgram& p, const DrawList& list, const View& view) {
  p.Use();
  p.Set("uView", view.view);
  p.Set("uProjection", view.projection);
  const auto& b = list.bend;
  // A disabled bend sends zero strengths; the biases may stay, since the shader multiplies their
  // effect by the strength.
  glUniform4f(p.Location("uBend"), b.enabled ? b.horizontal : 0, b.enabled ? b.vertical : 0,
              b.horizontalBias, b.verticalBias);
  p.Set("uBendPivotZ", b.pivot.z);
  p.Set("uLightDirection", list.lighting.direction.Normalized());
  const engine::Color l = list.lighting.light, a = list.lighting.ambient;
  p.Set("uLightColor", engine::Vector3(l.r, l.g, l.b));
  p.Set("uAmbient", engine::Vector3(a.r, a.g, a.b));
  const auto& f = list.fog;
  p.Set("uFogColor", engine::Vector3(f.color.r, f.color.g, f.color.b));
  // Without fog the range begins a billion units away: at distance 100 the shader gets (2e9 - 100)
  // / 1e9, about 2, clamped to 1, which leaves the colour as it is.
  if (f.enabled)
    p.Set("uFog", engine::Vector2(f.start, f.end));
  else
    p.Set("uFog", engine::Vector2(1e9f, 2e9f));
}

int SceneRenderer::Draw(const DrawList& list, GLuint screen, int screenWidth, int screenHeight) {
  meshes_.SetInstances(list.instances);
  int calls = 0;
  for (const View& view : list.views) {
    if (view.target) {
      // A view whose target cannot be bound is skipped; the others are still drawn.
      if (!targets_.Bind(*view.target)) continue;
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, screen);
      glViewport(0, 0, screenWidth, screenHeight);
    }
    DrawView(list, view, calls);
    if (view.target) targets_.ReadBack(*view.target);
  }
  targets_.Sweep();
  // Ends on the default framebuffer even when `screen` was another one. The viewport then has that
  // other one's size, so whoever draws to the window next must set its own.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
  glBindVertexArray(0);
  return calls;
}

void SceneRenderer::DrawView(const DrawList& list, const View& view, int& calls) {
  // glClear obeys the depth mask: with depth writes off, the old depths would survive the clear.
  glDepthMask(GL_TRUE);
  GLbitfield clear = GL_DEPTH_BUFFER_BIT;
  // A sky fills every pixel that no opaque object covers, and opaque objects write every pixel
  // they cover, so clearing the colour first would only be written over.
  if (view.clear != engine::CameraClear::DepthOnly && !view.sky.visible) {
    const engine::Color c = view.background;
    // A texture keeps the background's transparency, so a picture of a few models can be laid
    // over the interface; the screen is always opaque.
    glClearColor(c.r, c.g, c.b, view.target ? c.a : 1);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  glClear(clear);
  glEnable(GL_DEPTH_TEST);
  // The sky lies at depth 1, the value a depth buffer is cleared to by default, so GL_LESS would
  // reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The engine's meshes turn their fronts clockwise (left-handed coordinates).
  glFrontFace(GL_CW);

  GlProgram* current = nullptr;
  bool skyDone = !view.sky.visible;
  // Halfway through the screen's opaque objects their drawing is handed to the driver, so that a
  // software renderer fills the nearer half while the farther half is still being set up; the
  // order of the objects stays the same.
  uint32_t handOverIn = view.target ? 0 : OpaqueInstances(list, view) / 2;
  for (uint32_t i = 0; i < view.batchCount; ++i) {
    const Batch& b = list.batches[view.firstBatch + i];
    // The first blended batch brings on the sky. It switches programs, so `current` is forgotten
    // and the batch sets up its own again.
    if (b.blended && !skyDone) {
      DrawSky(view);
      ++calls;
      skyDone = true;
      current = nullptr;
    }
    if (b.blended) {
      glEnable(GL_BLEND);
      // Alpha adds up as coverage: 0.5 drawn over an empty 0 gives 0.5, where the colour's factors
      // would give 0.25. This matters for textures laid over the interface later.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      // Blended surfaces are tested against depth but do not write it, so they cannot hide one
      // another.
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    GlProgram& p = ProgramFor(b.shader, b.mesh);
    if (&p != current) {
      SetShared(p, list, view);
      current = &p;
    }
    // Opaque batches of 6 and 10 instances hand over after 8: the first leaves 2 to go, the second
    // is split into 2 and 8 around the flush and counts as two calls. Batches of 8 and 8 need no
    // split, as the count reaches 0 at the end of the first.
    if (!b.blended && handOverIn > 0 && handOverIn < b.instanceCount) {
      meshes_.Draw(b.mesh, b.firstInstance, handOverIn);
      glFlush();
      meshes_.Draw(b.mesh, b.firstInstance + handOverIn, b.instanceCount - handOverIn);
      ++calls;
      handOverIn = 0;
    } else {
      meshes_.Draw(b.mesh, b.firstInstance, b.instanceCount);
      if (!b.blended && handOverIn > 0) {
        // Cannot wrap below zero: a batch larger than the remaining count took the split above.
        handOverIn -= b.instanceCount;
        if (handOverIn == 0) glFlush();
      }
    }
    ++calls;
  }
  // No blended batch came, so the sky is still due.
  if (!skyDone) {
    DrawSky(view);
    ++calls;
  }
  // Leaves depth writes on, which the clear after a warm-up needs.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

uint32_t SceneRenderer::OpaqueInstances(const DrawList& list, const View& view) {
  uint32_t count = 0;
  for (uint32_t i = 0; i < view.batchCount; ++i) {
    const Batch& b = list.batches[view.firstBatch + i];
    if (!b.blended) count += b.instanceCount;
  }
  return count;
}

void SceneRenderer::DrawSky(const View& view) {
  // Only the camera's rotation matters for directions.
  engine::Matrix4x4 rotation = view.view;
  // m[3] is the translation column; without it, the points the shader unprojects are directions
  // from the camera.
  rotation.m[3][0] = rotation.m[3][1] = rotation.m[3][2] = 0;
  const engine::render::SkyLook& s = view.sky;
  sky_.Use();
  sky_.Set("uInverseViewProjection", (view.projection * rotation).Inverse());
  sky_.Set("uTop", engine::Vector3(s.top.r, s.top.g, s.top.b));
  sky_.Set("uHorizon", engine::Vector3(s.horizon.r, s.horizon.g, s.horizon.b));
  sky_.Set("uBottom", engine::Vector3(s.bottom.r, s.bottom.g, s.bottom.b));
  sky_.Set("uSun", engine::Vector3(s.sun.r, s.sun.g, s.sun.b));
  // The sun sits straight ahead (+z) at its height; the sky's rotation turns it about y.
  float yaw = s.rotationDegrees * engine::Mathf::Deg2Rad;
  float pitch = s.sunHeightDegrees * engine::Mathf::Deg2Rad;
  // With a height of 0, a rotation of 0 gives (0, 0, 1) and one of 90 degrees gives (-1, 0, 0).
  // The result has length 1, as the sky shader expects, since it does not normalise it.
  sky_.Set("uSunDirection", engine::Vector3(std::cos(pitch) * std::sin(-yaw), std::sin(pitch),
                                            std::cos(pitch) * std::cos(-yaw)));
  // The sky's triangle runs anticlockwise, which counts as a back face under GL_CW and would be
  // culled.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glEnable(GL_CULL_FACE);
}

}  // namespace app

// The GLSL sources of the renderer. Mesh shaders come in variants chosen with defines
// (LIT, UNLIT, BLOB) so that no variant branches per pixel.
#pragma once

namespace app::shaders {

// Instanced meshes: placement and colour per instance; the curved-world bend, lighting and
// linear fog.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The sky: one triangle over the whole view at the far plane.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The scene drawn below the window's resolution, stretched over the window: one triangle over
// the whole screen reading the scene's colour texture (its filter says how).
extern const char* const kStretchVertex;
extern const char* const kStretchFragment;
// Widgets: screen-pixel triangles, textured and tinted; with UNTEXTURED, the vertex colours alone
// (a software renderer's texture fetch is its most costly part).
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace app::shaders

/*
 * Holds the GLSL programs as text, in vertex and fragment pairs whose outputs and inputs must
 * match by name, type and define. The mesh pair changes its interface under FLAT, so both halves
 * have to be built with the same define. Attribute locations and uniform names are the contract
 * with the C++ side: renaming one here means changing the code that sets it.
 */
#include "render/Shaders.h"

namespace app::shaders {

// The bend grows with the square of the distance past pivot plus bias: with strength 2, bias 10
// and pivot 0, a vertex at z 30 is 20 ahead and moves by 2 * 0.001 * 400 = 0.8. Normals do not
// follow the bend. They are divided by the squared scale because the model matrix multiplies by
// the scale once more; the 1e-8 keeps an axis scaled to zero from dividing by zero. The view looks
// along -z, hence the minus in vDistance.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;

uniform mat4 uView;
uniform mat4 uProjection;
// Curved world: horizontal and vertical bend, horizontal and vertical bias; the pivot's z.
uniform vec4 uBend;
uniform float uBendPivotZ;

#ifdef FLAT
// Every face of the mesh has a single normal, so its light is the same all over it: worked out
// once per vertex and handed on unchanged, which spares the software renderer the interpolation
// and the lighting of every pixel.
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
flat out vec4 vColor;
#else
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
#endif
out float vDistance;

void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec2 ahead = max(vec2(0.0), vec2(world.z - uBendPivotZ) - uBend.zw);
  world.xy += uBend.xy * 0.001 * ahead * ahead;
  // The inverse transpose of rotation times scale is rotation divided by scale.
  vec3 scale2 = vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                     dot(model[2].xyz, model[2].xyz));
  vec3 normal = mat3(model) * (aNormal / max(scale2, vec3(1e-8)));
  vec4 viewPosition = uView * world;
  vDistance = -viewPosition.z;
#ifdef FLAT
  float facing = max(dot(normalize(normal), -uLightDirection), 0.0);
  vColor = vec4(iColor.rgb * (uAmbient + uLightColor * facing), iColor.a);
#else
  vNormal = normal;
  vColor = iColor;
  vUv = aUv;
#endif
  gl_Position = uProjection * viewPosition;
}
)";

// Fog is a straight blend: with a range of 20 to 60, a pixel at distance 30 keeps (60 - 30) / 40 =
// 0.75 of its colour. The 1e-4 guards against a start equal to the end, and alpha is left out of
// the fog. A blob is at full strength up to 0.35 of the way from its centre to the edge and gone
// at 1, so the corners of its square, at about 1.41, stay clear.
const char* const kMeshFragment = R"(#version 330 core
#ifdef FLAT
flat in vec4 vColor;  // already lit
#else
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
#endif
in float vDistance;

uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
// Fog start and end distances; the start is far beyond everything when there is no fog.
uniform vec2 uFog;

out vec4 fragColor;

void main() {
  vec4 c = vColor;
#ifdef LIT
  float facing = max(dot(normalize(vNormal), -uLightDirection), 0.0);
  c.rgb *= uAmbient + uLightColor * facing;
#endif
#ifdef BLOB
  float r = length(vUv - vec2(0.5)) * 2.0;
  c.a *= 1.0 - smoothstep(0.35, 1.0, r);
#endif
  float clear = clamp((uFog.y - vDistance) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
  c.rgb = mix(uFogColor, c.rgb, clear);
  fragColor = c;
}
)";

// Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), a triangle that covers the whole view
// without a diagonal seam. With z equal to w the depth is 1, so the sky shows only where nothing
// nearer was drawn.
const char* const kSkyVertex = R"(#version 330 core
// The view's rotation and projection, inverted: from the corners of the screen to directions.
uniform mat4 uInverseViewProjection;
out vec3 vDirection;

void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
  vDirection = far.xyz / far.w;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The square root makes the colour leave the horizon quickly: at d.y = 0.25 it is already halfway
// to the top or bottom. The glow's exponent goes 3, 6, 12, 24, 48. As that power is even, toSun is
// first held at 0 or above, or a second glow would appear opposite the sun. The disc's edge fades
// between about 2.6 and 1.6 degrees from its centre.
const char* const kSkyFragment = R"(#version 330 core
in vec3 vDirection;

uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSun;
// The sun's direction, already turned by the sky's rotation.
uniform vec3 uSunDirection;

out vec4 fragColor;

void main() {
  vec3 d = normalize(vDirection);
  // One root and one blend for either half: a software renderer would run both branches.
  vec3 c = mix(uHorizon, d.y >= 0.0 ? uTop : uBottom, sqrt(abs(d.y)));
  float toSun = max(dot(d, uSunDirection), 0.0);
  // The glow's 48th power by squaring: a general power costs a logarithm and an exponential on
  // every pixel of the sky.
  float glow = toSun * toSun * toSun;
  glow *= glow;
  glow *= glow;
  glow *= glow;
  glow *= glow;
  c += uSun * (glow * 0.45 + smoothstep(0.9990, 0.9996, toSun));
  fragColor = vec4(c, 1.0);
}
)";

// The corner table fits a draw of exactly six vertices starting at 0. A corner serves as texture
// coordinate as it is and is spread from 0..1 to -1..1 for the position.
const char* const kStretchVertex = R"(#version 330 core
// Two triangles over the screen, so that a software renderer sees a rectangle it can fill by its
// fast path; the texture coordinate comes in from the corners, not from the fragment's position,
// for the same reason.
const vec2 kCorners[6] =
    vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 0.0), vec2(1.0, 1.0),
            vec2(0.0, 1.0));
out vec2 vUv;

void main() {
  vec2 corner = kCorners[gl_VertexID];
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Smooth or blocky depends on the filter set on the texture, not on this code.
const char* const kStretchFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;

void main() {
  fragColor = texture(uScene, vUv);
}
)";

// On a screen 1080 wide, x = 540 becomes 0 and x = 1080 becomes 1. The scale is applied at drawing
// time, so glyph coordinates gathered before the atlas grew stay right: pixel 256 of a 1024 atlas
// needs a scale of 1/1024 to give 0.25.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;  // screen pixels, origin at the bottom left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
// Glyph coordinates come in atlas pixels (the atlas may grow while a frame is built); other
// textures in 0..1.
uniform vec2 uUvScale;
out vec2 vUv;
out vec4 vColor;

void main() {
  vUv = aUv * uUvScale;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The tint multiplies alpha as well as colour, so a vertex alpha of 0.5 halves the texture's own.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;

void main() {
#ifdef UNTEXTURED
  fragColor = vColor;
#else
  fragColor = texture(uTexture, vUv) * vColor;
#endif
}
)";

}  // namespace app::shaders

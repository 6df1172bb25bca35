/*
 * Holds the GLSL text for two kinds of program: lit surfaces and the sky. A lit program joins
 * kSunAndSky, one of the two lit vertex shaders and the shared kLitFragment. The vertex stage
 * works out sun and ambient light, and the fragment stage adds local lights and fog. Both stages
 * need the same LOCAL_LIGHTS value, because it decides which varyings exist as well as the loop
 * length. The fog and the sky share one gradient, the square root of the upward part of the view
 * direction, so a change to one must be made in the other.
 */
#include "app/desktop/WorldShaders.h"

namespace desktop::shaders {

// The sun and the ambient light are worked out per vertex (the faces are flat anyway); only the local lights
// (LOCAL_LIGHTS of them, compiled in so the loop unrolls) are per pixel.
const char* const kSunAndSky = R"(
uniform mat4 uViewProjection;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
// Light from the sky (more from above than from the ground) and the sun, on a face of unit normal n.
vec3 SunAndSky(vec3 n) {
  return mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5) + uSunColor * max(dot(n, uToSun), 0.0);
}
)";

// The colour sent on is already lit, so the unlit albedo travels separately for the local lights
// to multiply. The normal is divided by each column's squared length: with an x scale of 2, an x
// normal of 1 becomes 2 * 1 / 4 = 0.5 before normalizing. The 1e-6 floor avoids a division by zero
// when one axis is scaled to nothing.
const char* const kLitVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
in vec4 iRow0;
in vec4 iRow1;
in vec4 iRow2;
in vec4 iColor;
out vec3 vWorld;
out vec4 vColor;
#if LOCAL_LIGHTS > 0
out vec3 vAlbedo;
out vec3 vNormal;
#endif
void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec3 world = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
  // The model's linear part is rotation x scale, so its inverse transpose is its columns over their squared
  // lengths: no matrix inverse per vertex.
  vec3 c0 = vec3(iRow0.x, iRow1.x, iRow2.x);
  vec3 c1 = vec3(iRow0.y, iRow1.y, iRow2.y);
  vec3 c2 = vec3(iRow0.z, iRow1.z, iRow2.z);
  vec3 n = c0 * (aNormal.x / max(dot(c0, c0), 1e-6)) + c1 * (aNormal.y / max(dot(c1, c1), 1e-6)) +
           c2 * (aNormal.z / max(dot(c2, c2), 1e-6));
  n = normalize(n);
  gl_Position = uViewProjection * vec4(world, 1.0);
  vec4 albedo = aColor * iColor;
  vWorld = world;
  vColor = vec4(albedo.rgb * SunAndSky(n), albedo.a);
#if LOCAL_LIGHTS > 0
  vAlbedo = albedo.rgb;
  vNormal = n;
#endif
}
)";

// FLAT_FACES must be defined with kTerrainVertex, whose outputs are flat, and left out with
// kLitVertex, since GLSL 3.30 wants the qualifiers of both stages to match. Local light falls to
// zero at its range: at half range fall is 1 - 0.25 = 0.75, squared to 0.5625. A cone cosine of -2
// keeps the cone difference at 1 or more, so a sharpness of at least 1 gives full light in every
// direction. Fog parameters 0, 1, 0, 0 give visibility 1, which is no fog.
const char* const kLitFragment = R"(
precision mediump float;
#ifdef FLAT_FACES
#define FACE flat
#else
#define FACE
#endif
in vec3 vWorld;
FACE in vec4 vColor;
#if LOCAL_LIGHTS > 0
FACE in vec3 vAlbedo;
FACE in vec3 vNormal;
uniform vec4 uLightPosition[LOCAL_LIGHTS];  // xyz, 1 / range^2
uniform vec4 uLightColor[LOCAL_LIGHTS];     // rgb x intensity, cone sharpness
uniform vec4 uLightSpot[LOCAL_LIGHTS];      // direction, cosine of the half cone (-2 for a point light)
#endif
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFogZenith;
uniform vec4 uFogParams;
out vec4 fragColor;
void main() {
  vec3 toPoint = vWorld - uEye;
  float d = length(toPoint);
  // The fog takes the colour of the sky behind the point, so a fogged tree top fades into the sky above the
  // horizon instead of standing out pale against it.
  vec3 fogColor = mix(uFogColor, uFogZenith, sqrt(clamp(toPoint.y / max(d, 1e-3), 0.0, 1.0)));
  vec3 color = vColor.rgb;
#if LOCAL_LIGHTS > 0
  vec3 n = normalize(vNormal);
  vec3 local = vec3(0.0);
  for (int i = 0; i < LOCAL_LIGHTS; ++i) {
    vec3 l = uLightPosition[i].xyz - vWorld;
    float dist2 = dot(l, l);
    float fall = clamp(1.0 - dist2 * uLightPosition[i].w, 0.0, 1.0);
    l *= inversesqrt(max(dist2, 1e-4));
    float cone = clamp((dot(-l, uLightSpot[i].xyz) - uLightSpot[i].w) * uLightColor[i].w, 0.0, 1.0);
    local += uLightColor[i].rgb * (fall * fall * cone * max(dot(n, l), 0.0));
  }
  color += vAlbedo * local;
#endif
  // The linear fade eases out, so what stands just inside the draw distance is gone, not a faint ghost.
  float fade = clamp(uFogParams.x * d + uFogParams.y, 0.0, 1.0);
  float visible = min(fade * fade, exp2(-(uFogParams.z * d + uFogParams.w * d * d)));
  fragColor = vec4(mix(fogColor, color, visible), vColor.a);
}
)";

// The terrain: world-space vertices, the face's normal and colour taken flat from its last corner.
const char* const kTerrainVertex = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
out vec3 vWorld;
flat out vec4 vColor;
#if LOCAL_LIGHTS > 0
flat out vec3 vAlbedo;
flat out vec3 vNormal;
#endif
void main() {
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  vWorld = aPosition;
  vColor = vec4(aColor.rgb * SunAndSky(aNormal), 1.0);
#if LOCAL_LIGHTS > 0
  vAlbedo = aColor.rgb;
  vNormal = aNormal;
#endif
}
)";

// Needs no vertex attributes: vertex ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3).
// The direction is uForward at the screen's centre and uForward + uRight at its right edge, so
// uRight and uUp must already be scaled to the field of view. Depth is a constant in mid-range,
// not the far plane, so draw order or depth state has to keep the sky behind the world.
const char* const kSkyVertex = R"(
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vDirection;
void main() {
  // One triangle covering the screen.
  vec2 ndc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vDirection = uForward + ndc.x * uRight + ndc.y * uUp;
  gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// Four squarings make glow the 16th power of s, a broad halo around the sun. A star cell must hash
// above 0.995, and the excess sets its brightness: 0.9975 gives bright 0.5 and a factor of 0.675.
// Hashing the whole-number cell rather than the raw direction gives all its pixels one value and
// keeps stars fixed in the sky as the camera turns.
const char* const kSkyFragment = R"(
precision mediump float;
in vec3 vDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uToSun;
uniform vec3 uSunColor;
uniform float uNight;  // 0 by day .. 1 on a dark night: the sun's disc turns into the moon, the stars come out
out vec4 fragColor;
float Hash(vec3 p) {
  p = fract(p * vec3(0.1031, 0.1030, 0.0973));
  p += dot(p, p.yxz + 33.33);
  return fract((p.x + p.y) * p.z);
}
void main() {
  vec3 dir = normalize(vDirection);
  vec3 color = mix(uHorizon, uZenith, sqrt(clamp(dir.y, 0.0, 1.0)));
  float s = max(dot(dir, uToSun), 0.0);
  float glow = s * s;
  glow *= glow;
  glow *= glow;
  glow *= glow;
  // By day a small hot disc; by night a larger, pale moon with a wide halo.
  float sunDisc = smoothstep(0.9986, 0.9992, s);
  float moonDisc = smoothstep(0.99935, 0.99955, s);
  float moonHalo = pow(s, 200.0) * 0.35 + glow * 0.25;
  vec3 moon = vec3(0.92, 0.94, 1.0) * moonDisc + uSunColor * moonHalo;
  color += mix(uSunColor * (0.22 * glow + sunDisc), moon, uNight);
  if (uNight > 0.0 && dir.y > 0.0) {
    // Stars: about one in two hundred cells of a fine grid of directions, each a point of its own brightness,
    // thinning towards the horizon haze and hidden by the moon's glow.
    vec3 cell = floor(dir * 260.0);
    float h = Hash(cell);
    if (h > 0.995) {
      vec3 centre = normalize((cell + 0.5) / 260.0);
      float point = smoothstep(0.99999, 0.999997, dot(dir, centre));
      float bright = (h - 0.995) / 0.005;
      color += vec3(0.85, 0.9, 1.0) * point * (0.35 + 0.65 * bright) * uNight *
               smoothstep(0.02, 0.25, dir.y) * (1.0 - moonDisc);
    }
  }
  fragColor = vec4(color, 1.0);
}
)";

}  // namespace desktop::shaders

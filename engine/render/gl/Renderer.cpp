/*
 * Records one frame of mesh and UI draws, then turns it into batched GL calls for the window or an
 * off-screen target. Between BeginFrame and EndFrame the draw methods only append to next_;
 * EndFrame swaps that recording into the shown state (params_, items_, ui_, textArena_), so a
 * recording in progress never disturbs the last finished frame. Prepare must then run first: it
 * culls, sorts and uploads instances, and decides whether there are shadows. RenderShadowMap and
 * Render follow, both reading the same batch lists and instance buffer. Because that state
 * outlives the frame, ReadLastFrame and CaptureToPng can call Render again without a new
 * recording.
 */
#include "engine/render/gl/Renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/gl/ShaderSources.h"
#include "engine/render/gl/SkyColors.h"

namespace eng::gl {

namespace {

constexpr int kShadowBack = 150;     // metres behind the shadowed area that may still cast into it
constexpr float kBigRadius = 50.0f;  // metres; meshes this large are drawn after the rest

// The longest of the three basis columns is the largest stretch along an axis: a scale of (1, 3,
// 2) gives 3. DrawMesh multiplies bounding radii by it, so a sphere still encloses a mesh that is
// stretched unevenly.
float MaxScale(const Mat4& m) {
  return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

// A point is inside clip space when -w <= x, y, z <= w, so each plane is the matrix's fourth row
// plus or minus another row, with its normal pointing inward. GLM stores columns first, which is
// why the row helper indexes m[column][i].
void ExtractFrustum(const Mat4& m, Vec4 planes[6]) {
  const auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  planes[0] = r3 + r0;
  planes[1] = r3 - r0;
  planes[2] = r3 + r1;
  planes[3] = r3 - r1;
  planes[4] = r3 + r2;
  planes[5] = r3 - r2;
  // Dividing by the normal's length makes dot(n, p) + w a distance in metres; without it the
  // comparison with a sphere's radius would mean nothing.
  for (int i = 0; i < 6; ++i) planes[i] /= glm::length(Vec3(planes[i]));
}

// Rejects a sphere only when it lies wholly behind a single plane. One near a corner of the
// frustum can pass while out of sight, which costs a draw but never loses a visible mesh.
bool SphereVisible(const Vec4 planes[6], const Vec3& c, float r) {
  for (int i = 0; i < 6; ++i) {
    if (glm::dot(Vec3(planes[i]), c) + planes[i].w < -r) return false;
  }
  return true;
}

}  // namespace

// The context is made current before anything else because the caches, programs and buffers
// created here all belong to it.
Renderer::Renderer(GlContext& context) : context_(context) {
  context_.MakeCurrent();
  meshes_ = std::make_unique<MeshCache>();
  textures_ = std::make_unique<TextureCache>();
  fonts_ = std::make_unique<FontAtlas>();
  IMG_Init(IMG_INIT_PNG);

  // One program for each pair of shadow mode and texturing. The first index is the value of
  // SHADOWS and must agree with SceneVariant: 0 none, 1 hard, 2 soft.
  for (int s = 0; s < 3; ++s) {
    for (int t = 0; t < 2; ++t) {
      std::string defines = "#define SHADOWS " + std::to_string(s) + "\n";
      if (t) defines += "#define TEXTURED 1\n";
      SceneProgram& p = scene_[s][t];
      p.program = ShaderProgram("scene", shaders::kSceneVertex, shaders::kSceneFragment, defines);
      p.viewProj = p.program.Uniform("uViewProj");
      p.cameraPos = p.program.Uniform("uCameraPos");
      p.toSun = p.program.Uniform("uToSun");
      p.sunColor = p.program.Uniform("uSunColor");
      p.ambientSky = p.program.Uniform("uAmbientSky");
      p.ambientGround = p.program.Uniform("uAmbientGround");
      p.fog = p.program.Uniform("uFog");
      p.fogColor = p.program.Uniform("uFogColor");
      p.shadowMatrix = p.program.Uniform("uShadowMatrix");
      p.shadowMap = p.program.Uniform("uShadowMap");
      p.shadowTexel = p.program.Uniform("uShadowTexel");
      p.shadowBias = p.program.Uniform("uShadowBias");
      p.texture = p.program.Uniform("uTexture");
      p.emissionScale = p.program.Uniform("uEmissionScale");
      p.spotCount = p.program.Uniform("uSpotCount");
      p.spotPosition = p.program.Uniform("uSpotPosition");
      p.spotDirection = p.program.Uniform("uSpotDirection");
      p.spotColor = p.program.Uniform("uSpotColor");
      // Sampler units are stored in the program, so they are set once here: unit 0 holds the
      // material texture and unit 1 the shadow map, the units that DrawBatches and Render bind to.
      glUseProgram(p.program.Id());
      glUniform1i(p.texture, 0);
      glUniform1i(p.shadowMap, 1);
    }
  }
  depthProgram_ = ShaderProgram("depth", shaders::kDepthVertex, shaders::kDepthFragment);
  depthViewProj_ = depthProgram_.Uniform("uViewProj");
  uiProgram_ = ShaderProgram("ui", shaders::kUiVertex, shaders::kUiFragment);
  uiScreen_ = uiProgram_.Uniform("uScreen");
  uiTexture_ = uiProgram_.Uniform("uTexture");
  glUseProgram(uiProgram_.Id());
  glUniform1i(uiTexture_, 0);
  skyProgram_ = ShaderProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment);
  skyInvViewProj_ = skyProgram_.Uniform("uInvViewProj");
  skyCameraPos_ = skyProgram_.Uniform("uCameraPos");
  skyZenith_ = skyProgram_.Uniform("uZenith");
  skyHorizon_ = skyProgram_.Uniform("uHorizon");
  skyToSun_ = skyProgram_.Uniform("uToSun");
  skySunColor_ = skyProgram_.Uniform("uSunColor");
  skyFogColor_ = skyProgram_.Uniform("uFogColor");
  fxaaProgram_ = ShaderProgram("fxaa", shaders::kFxaaVertex, shaders::kFxaaFragment);
  fxaaTexel_ = fxaaProgram_.Uniform("uTexel");
  glUseProgram(fxaaProgram_.Id());
  glUniform1i(fxaaProgram_.Uniform("uScene"), 0);
  glUseProgram(0);
  glGenVertexArrays(1, &emptyVao_);  // the full-screen triangle comes from gl_VertexID alone

  glGenBuffers(1, &instanceBuffer_);
  glGenBuffers(1, &uiBuffer_);
  glGenVertexArrays(1, &uiVao_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  // Normalised bytes: a channel of 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);

  // Texture filtering follows the quality level through sampler objects, whatever the texture.
  glGenSamplers(1, &trilinearSampler_);
  glGenSamplers(1, &bilinearSampler_);
  for (GLuint sampler : {trilinearSampler_, bilinearSampler_}) {
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  // Both minifying filters read mipmaps, so a texture sampled through these objects needs its full
  // mipmap chain. Render binds one of them for the scene only.
  glSamplerParameteri(trilinearSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(bilinearSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);

  // EndFrame swaps these lists with their twins in next_, so both sides are given room up front.
  for (auto* items : {&items_, &next_.items}) items->reserve(1024);
  for (auto* ui : {&ui_, &next_.ui}) ui->reserve(256);
  for (auto* text : {&textArena_, &next_.text}) text->reserve(4096);
  order_.reserve(1024);
  instances_.reserve(2048);
}

// Deletion acts on the current context, hence MakeCurrent first. The caches are members and go
// after this body, while the context is still current, so the GlContext must outlive the renderer.
Renderer::~Renderer() {
  context_.MakeCurrent();
  if (lastUnpresented_) glDeleteSync(lastUnpresented_);
  DestroyTarget(main_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  glDeleteSamplers(1, &trilinearSampler_);
  glDeleteSamplers(1, &bilinearSampler_);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &uiBuffer_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteVertexArrays(1, &emptyVao_);
}

// Starts a recording and settles its parameters: explicit quality settings win over the level, and
// sky colours derived from the hour win over those passed in. Changes stay in next_ until
// EndFrame, and any recording not yet ended is discarded.
void Renderer::BeginFrame(const FrameParams& params) {
  FrameParams& p = next_.params;
  p = params;
  next_.quality = params.qualitySettings ? *params.qualitySettings : QualityFor(params.quality);
  // Custom settings may ask for shadows without a map size. They get the top level's 2048 texels,
  // since Prepare divides by this size.
  if (next_.quality.shadows != ShadowMode::None && next_.quality.shadowMapSize <= 0) {
    next_.quality.shadowMapSize = QualityFor(kQualityLevels - 1).shadowMapSize;
  }
  if (p.skyHours) {
    const SkyState sky = SkyColors(*p.skyHours);
    p.clearColor = sky.sky;
    p.zenith = sky.zenith;
    p.horizon = sky.horizon;
    p.ambient = sky.ambient;
    p.sun.direction = sky.sunDirection;
    p.sun.color = sky.sunColor;
    // The hour replaces the sun's direction and colour but only scales its intensity, so the
    // caller's value still acts as a brightness control.
    p.sun.intensity *= sky.sunIntensity;
  }
  CameraParams& cam = p.camera;
  // The quality level can only shorten the view: a far plane of 1000 at level 0 becomes 250. The
  // near plane is then held to at most half of that, 125, so the two cannot meet or cross.
  cam.farPlane = std::min(cam.farPlane, next_.quality.drawDistance);
  cam.nearPlane = std::clamp(cam.nearPlane, 0.01f, cam.farPlane * 0.5f);
  // The conversion to a matrix in Prepare assumes a unit quaternion; any other length would add
  // scale or shear to the view.
  cam.rotation = glm::normalize(cam.rotation);
  next_.items.clear();
  next_.ui.clear();
  next_.text.clear();
  recording_ = true;
}

// Records one item for each part of the mesh, or a single one when it has no parts, so each piece
// of a large mesh is culled, sorted and shadowed by its own bounds. Calls outside a recording,
// unknown meshes and meshes without indices are dropped silently.
void Renderer::DrawMesh(MeshId mesh, const Mat4& model, const Material& material,
                        bool castShadows) {
  if (!recording_) return;
  const GpuMesh* m = meshes_->Get(mesh);
  if (!m || m->indexCount == 0) return;
  DrawItem item;
  item.model = model;
  item.color = material.Combined();
  item.uvTransform = Vec4(material.textureScale, material.textureOffset);
  item.emission = Vec4(material.emission, 0.0f);
  item.mesh = mesh;
  // A texture the cache does not have is recorded as 0, which later selects the untextured shader.
  // DrawBatches uses the result of its own lookup unchecked and depends on this.
  item.texture = textures_->Get(material.mainTexture) ? material.mainTexture : 0;
  item.transparent = material.Transparent();
  // Blended meshes never cast, whatever the caller asks: the depth map can only record a surface
  // that blocks light fully.
  item.castShadows = castShadows && !item.transparent;
  const float scale = MaxScale(model);
  // Completes the shared item with one range's bounds and appends a copy. The centre goes to world
  // space, the radius grows by the largest scale, and the distance to this frame's camera is kept
  // for sorting blended draws.
  const auto add = [&](const Vec3& centre, float radius, uint32_t firstIndex, uint32_t count) {
    item.centre = Vec3(model * Vec4(centre, 1.0f));
    item.radius = radius * scale;
    item.distance = glm::distance(item.centre, next_.params.camera.position);
    item.firstIndex = firstIndex;
    item.indexCount = count;
    next_.items.push_back(item);
  };
  if (m->parts.empty()) {
    add(m->boundsCentre, m->boundsRadius, 0, static_cast<uint32_t>(m->indexCount));
  } else {
    for (const GpuMeshPart& part : m->parts) {
      add(part.boundsCentre, part.boundsRadius, part.firstIndex, part.indexCount);
    }
  }
}

void Renderer::DrawMesh(std::string_view meshKey, const Mat4& model, const Material& material,
                        bool castShadows) {
  DrawMesh(meshes_->Find(meshKey), model, material, castShadows);
}

// Quads and text go into one list in call order, and that order decides what covers what. Vertices
// are built later in Render, where the UI scale is known.
void Renderer::DrawUiQuad(const UiQuad& quad) {
  if (!recording_) return;
  next_.ui.push_back({false, quad, UiText{}, 0, 0});
}

// The characters are copied into a shared arena, so the caller's string may go away at once. The
// command keeps an offset, not a pointer, because the arena may move as it grows: with 10 bytes
// stored, "Score" is recorded as begin 10, length 5.
void Renderer::DrawText(std::string_view utf8, const UiText& text) {
  if (!recording_ || utf8.empty()) return;
  next_.ui.push_back({true, UiQuad{}, text, static_cast<uint32_t>(next_.text.size()),
                      static_cast<uint32_t>(utf8.size())});
  next_.text.append(utf8);
}

// Does not check for a recording, so layout code may measure before BeginFrame.
Vec2 Renderer::MeasureText(std::string_view utf8, float fontSize, float wrapWidth) {
  return uiBatch_.MeasureText(utf8, fontSize, wrapWidth, *fonts_);
}

// Turns the recorded items into matrices, one instance array and three batch lists: opaque,
// transparent and shadow casters. It also has the last word on shadowsOn_, so it must run before
// RenderShadowMap and Render.
void Renderer::Prepare() {
  // The game's space has +X right, +Y up and +Z forward; GL's eye space looks down -Z, so the
  // view mirrors Z (and front faces wind clockwise on screen).
  const CameraParams& cam = params_.camera;
  const Mat4 camWorld = glm::translate(Mat4(1.0f), cam.position) * glm::mat4_cast(cam.rotation);
  // For an unrotated camera at the origin, a point 10 m ahead is (0, 0, 10); the mirror makes it
  // (0, 0, -10), which GL sees as in front.
  view_ = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(camWorld);
  const float aspect = params_.height > 0
                           ? static_cast<float>(params_.width) / static_cast<float>(params_.height)
                           : 1.0f;
  // The field of view is vertical and in degrees. It is kept off 0 and 180, where the projection
  // breaks down; a frame without height uses an aspect of 1 rather than dividing by zero.
  proj_ = glm::perspective(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)), aspect,
                           cam.nearPlane, cam.farPlane);
  viewProj_ = proj_ * view_;
  ExtractFrustum(viewProj_, frustum_);

  instances_.clear();
  opaque_.clear();
  transparent_.clear();
  shadowCasters_.clear();

  // Appends the item's instance and either extends the last batch or opens a new one. All three
  // lists share instances_, so a batch may grow only while its run ends at the array's end: first
  // 4 and count 3 can take another instance only when the array holds 7. Callers must pass items
  // already sorted, because only the last batch is compared.
  const auto push = [&](std::vector<Batch>& batches, const DrawItem& it, bool mergeByTexture) {
    if (!batches.empty() && batches.back().mesh == it.mesh &&
        batches.back().firstIndex == it.firstIndex &&
        (!mergeByTexture || batches.back().texture == it.texture) &&
        batches.back().shadowed == it.inShadowMap &&
        batches.back().first + batches.back().count == instances_.size()) {
      ++batches.back().count;
    } else {
      batches.push_back({it.mesh, it.texture, it.firstIndex, it.indexCount,
                         static_cast<uint32_t>(instances_.size()), 1, it.inShadowMap});
    }
    instances_.push_back({it.model, it.color, it.uvTransform, it.emission});
  };

  // Shadows: an orthographic sun view over a square ahead of the camera.
  shadowsOn_ = quality_.shadows != ShadowMode::None && quality_.shadowDistance > 0.0f &&
               params_.sun.intensity > 0.0f &&
               glm::length(params_.sun.direction) > 1e-6f;
  stats_.shadows = shadowsOn_;
  Mat4 lightView(1.0f);
  float radius = 0.0f;
  if (shadowsOn_) {
    const Vec3 toSun = -glm::normalize(params_.sun.direction);
    // The map is a square with sides of shadowDistance, pushed ahead of the camera. With 90 m the
    // radius is 45 and the centre 36 m ahead, so under an overhead sun it reaches from 9 m behind
    // the camera to 81 m in front.
    radius = quality_.shadowDistance * 0.5f;
    Vec3 forward = glm::normalize(params_.camera.rotation) * Vec3(0, 0, 1);
    forward.y = 0.0f;
    // Looking straight up or down leaves nothing after flattening, so +Z stands in rather than
    // normalising a zero vector.
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : Vec3(0, 0, 1);
    const Vec3 centre = params_.camera.position + forward * (radius * 0.8f);
    // lookAt needs an up vector that is not parallel to the view direction, so a sun almost
    // overhead switches to Z.
    const Vec3 up = std::abs(toSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // The light's eye is moved back so that tall or distant things between the sun and the square
    // are in the map. For a radius of 60 that is 210 m, and the depth range becomes 210 + 120 =
    // 330 m.
    const float back = radius + static_cast<float>(kShadowBack);
    lightView = glm::lookAt(centre + toSun * back, centre, up);
    shadowDepthRange_ = back + radius * 2.0f;
    Mat4 lightProj = glm::ortho(-radius, radius, -radius, radius, 0.0f, shadowDepthRange_);
    // Move the map in whole texels only, so shadow edges do not crawl as the camera moves.
    const Vec4 origin = lightProj * lightView * Vec4(0, 0, 0, 1);
    // Clip space spans 2 units across the map, so half the map's size converts it to texels. With
    // 2048 texels, an origin at x = 0.1003 lands on texel 102.707; rounding to 103 shifts the
    // projection by 0.293 / 1024, about 0.000286.
    const float half = static_cast<float>(quality_.shadowMapSize) * 0.5f;
    const Vec2 texel = Vec2(origin) * half;
    const Vec2 snap = (glm::round(texel) - texel) / half;
    // The projection is orthographic and leaves w at 1, so adding to its translation column moves
    // the result directly in clip units.
    lightProj[3][0] += snap.x;
    lightProj[3][1] += snap.y;
    lightViewProj_ = lightProj * lightView;
    // Maps clip coordinates from -1..1 to 0..1, the range of both texture coordinates and stored
    // depth.
    const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    shadowMatrix_ = bias * lightViewProj_;
    // Metres covered by one texel: 120 m over 2048 texels is about 0.059 m. It serves as the
    // margin below and as the shader's bias.
    shadowTexelWorld_ = 2.0f * radius / static_cast<float>(quality_.shadowMapSize);
  }
  // What lies wholly outside the shadowed area is drawn without the shadow lookups: a software
  // rasteriser runs them for every fragment of a draw, inside the map or not.
  const auto overMap = [&](const DrawItem& it) {
    if (!shadowsOn_) return false;
    const Vec3 p = Vec3(lightView * Vec4(it.centre, 1.0f));
    // Two texels of margin: the map moves in whole texels and lookups are pushed along the normal.
    const float reach = radius + it.radius + 2.0f * shadowTexelWorld_;
    // Only the sideways position in the light's view is tested, not depth, so an item high above
    // or far below the square still counts as over it.
    return std::abs(p.x) <= reach && std::abs(p.y) <= reach;
  };
  // Must come before the sorts and pushes below, since the sort key, the batch split and the
  // choice of casters all read this flag.
  for (DrawItem& it : items_) it.inShadowMap = overMap(it);

  // Opaque draws sorted by texture then mesh, so each run becomes one instanced call. Big
  // meshes (terrain, ground) go last: what stands on them is drawn first and hides their pixels
  // behind the depth test before they are shaded.
  order_.clear();
  for (uint32_t i = 0; i < items_.size(); ++i) {
    const DrawItem& it = items_[i];
    if (!it.transparent && SphereVisible(frustum_, it.centre, it.radius)) order_.push_back(i);
  }
  // Packs the sort order into one number: bit 63 for big meshes, bit 62 for shadowed ones, then
  // texture, then mesh in the low 32 bits. A small unshadowed item with texture 3 and mesh 7 gives
  // (3 << 32) | 7. Texture ids must stay below 2^30, or they would spill into the flag bits.
  const auto key = [&](uint32_t i) {
    const DrawItem& it = items_[i];
    const uint64_t big = it.radius > kBigRadius ? 1 : 0;
    const uint64_t shadowed = it.inShadowMap ? 1 : 0;
    return (big << 63) | (shadowed << 62) | (static_cast<uint64_t>(it.texture) << 32) | it.mesh;
  };
  // Equal keys are ordered by index range, so instances of the same mesh part sit together and
  // merge. The recording order settles the rest, because std::sort is not stable and the result
  // should not vary between runs.
  std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
    const uint64_t ka = key(a), kb = key(b);
    if (ka != kb) return ka < kb;
    if (items_[a].firstIndex != items_[b].firstIndex) {
      return items_[a].firstIndex < items_[b].firstIndex;
    }
    return a < b;
  });
  for (uint32_t i : order_) push(opaque_, items_[i], true);
  // Counts the items that passed culling, so a mesh in parts counts once for each visible part,
  // however few draw calls result.
  stats_.meshesDrawn = static_cast<int>(order_.size());

  // Blended draws back to front, one after another.
  order_.clear();
  for (uint32_t i = 0; i < items_.size(); ++i) {
    const DrawItem& it = items_[i];
    if (it.transparent && SphereVisible(frustum_, it.centre, it.radius)) order_.push_back(i);
  }
  // Farthest first by distance to the bounding centre, and recording order on a tie. Neighbours
  // that share mesh, texture and shadow flag can still merge in push, which keeps their order
  // because instances are drawn in sequence.
  std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
    return items_[a].distance != items_[b].distance ? items_[a].distance > items_[b].distance
                                                    : a < b;
  });
  for (uint32_t i : order_) push(transparent_, items_[i], true);
  stats_.meshesDrawn += static_cast<int>(order_.size());

  if (shadowsOn_) {
    const Vec3 toSun = -glm::normalize(params_.sun.direction);
    // A caster counts when it stands over the map and its shadow, swept down the sun's rays
    // across the map's depth, can reach something the camera sees: what casts only beside or
    // behind the view is left out of the map.
    const Vec3 ray = -toSun * shadowDepthRange_;
    // Tests a sphere swept along the ray: a is the centre's distance to the plane at the start and
    // b at the end, and only when both are beyond the radius is the caster dropped. With a = -30,
    // a radius of 5 and a ray that gains 50, b is 20 and the caster stays although it is off
    // screen itself.
    const auto shadowInView = [&](const DrawItem& it) {
      for (const Vec4& plane : frustum_) {
        const Vec3 n(plane);
        const float a = glm::dot(n, it.centre) + plane.w, b = a + glm::dot(n, ray);
        if (std::max(a, b) < -it.radius) return false;
      }
      return true;
    };
    order_.clear();
    for (uint32_t i = 0; i < items_.size(); ++i) {
      const DrawItem& it = items_[i];
      if (!it.castShadows) continue;
      if (it.inShadowMap && shadowInView(it)) order_.push_back(i);
    }
    // Texture plays no part in the depth pass, so sorting by mesh and range alone, with merging by
    // texture turned off, gives longer instanced runs.
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
      const DrawItem &x = items_[a], &y = items_[b];
      if (x.mesh != y.mesh) return x.mesh < y.mesh;
      return x.firstIndex != y.firstIndex ? x.firstIndex < y.firstIndex : a < b;
    });
    for (uint32_t i : order_) push(shadowCasters_, items_[i], false);
    stats_.shadowCasters = static_cast<int>(order_.size());
    // Nothing to cast: skip the map and its lookups altogether.
    shadowsOn_ = !order_.empty();
    // Items keep their inShadowMap flag even when shadows end up off here; SceneVariant checks
    // shadowsOn_ as well and falls back to the shader without shadows.
    stats_.shadows = shadowsOn_;
  }

  // One upload serves all three lists, since each batch's first is an index into this array. It
  // has to follow the last push.
  UploadStream(instanceBuffer_, instanceCapacity_, instances_.data(),
               instances_.size() * sizeof(Instance));
}

// Replaces a streaming buffer's contents and leaves the buffer bound to GL_ARRAY_BUFFER. Capacity
// never shrinks and at least doubles when exceeded: from 1000 bytes, a need of 1200 gives 2000 and
// a need of 5000 gives 5000.
void Renderer::UploadStream(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
  // A fresh store each frame (orphaning) lets the driver keep the old one for draws in flight.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// The instanced draw call used here cannot start at a given instance, so the attribute pointers
// are moved to the batch's first one instead. Enabling the attributes and setting their divisors
// is not done here; the mesh's VAO must already hold that.
void Renderer::BindInstances(const GpuMesh& mesh, uint32_t first) {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Instance));
  const size_t base = static_cast<size_t>(first) * sizeof(Instance);
  // A vertex attribute holds at most four floats, so the model matrix takes four consecutive
  // locations, one for each column.
  for (GLuint c = 0; c < 4; ++c) {
    glVertexAttribPointer(
        kAttribModel0 + c, 4, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<void*>(base + offsetof(Instance, model) + c * sizeof(Vec4)));
  }
  glVertexAttribPointer(kAttribColor, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(Instance, color)));
  glVertexAttribPointer(kAttribUvTransform, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(Instance, uvTransform)));
  glVertexAttribPointer(kAttribEmission, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(base + offsetof(Instance, emission)));
}

// Needs the VAO bound by BindInstances. The index offset is in bytes and indices are 32-bit, so
// firstIndex 300 becomes byte 1200.
void Renderer::DrawInstanced(const Batch& b) {
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<size_t>(b.firstIndex) * 4),
                          static_cast<GLsizei>(b.count));
  ++stats_.drawCalls;
}

// Picks the program for a batch. A draw outside the map, or a frame without a map, gets the
// variant without shadow lookups.
Renderer::SceneProgram& Renderer::SceneVariant(bool textured, bool shadowed) {
  int shadow = 0;
  if (shadowsOn_ && shadowed) shadow = quality_.shadows == ShadowMode::Soft ? 2 : 1;
  return scene_[shadow][textured ? 1 : 0];
}

// Draws the batches in list order and changes program only when the texturing or shadow bit
// changes. Render must have set the uniforms of all the variants beforehand, because none are set
// here.
void Renderer::DrawBatches(const std::vector<Batch>& batches) {
  int current = -1;
  for (const Batch& b : batches) {
    const GpuMesh* mesh = meshes_->Get(b.mesh);
    if (!mesh) continue;
    const bool textured = b.texture != 0;
    const int variant = (textured ? 1 : 0) | (b.shadowed ? 2 : 0);
    if (current != variant) {
      glUseProgram(SceneVariant(textured, b.shadowed).program.Id());
      current = variant;
    }
    if (textured) {
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, textures_->Get(b.texture)->id);
    }
    BindInstances(*mesh, b.first);
    DrawInstanced(b);
  }
}

// Fills the background with one full-screen triangle. Render calls it after the opaque draws, so
// pixels they cover are rejected by the depth test, and before the blended ones, which need the
// sky behind them.
void Renderer::DrawSky() {
  glUseProgram(skyProgram_.Id());
  const Mat4 inv = glm::inverse(viewProj_);
  glUniformMatrix4fv(skyInvViewProj_, 1, GL_FALSE, &inv[0][0]);
  glUniform3fv(skyCameraPos_, 1, &params_.camera.position[0]);
  glUniform3fv(skyZenith_, 1, &params_.zenith[0]);
  glUniform3fv(skyHorizon_, 1, &params_.horizon[0]);
  const Vec3 toSun = glm::length(params_.sun.direction) > 1e-6f ? -glm::normalize(params_.sun.direction) : Vec3(0, 1, 0);
  glUniform3fv(skyToSun_, 1, &toSun[0]);
  // The sun is capped at 1.5 for the sky, whereas the scene's lighting takes the full intensity.
  const Vec3 sun = Vec3(params_.sun.color) * std::clamp(params_.sun.intensity, 0.0f, 1.5f);
  glUniform3fv(skySunColor_, 1, &sun[0]);
  // Fog thick enough to hide the far plane hides the horizon too.
  const FogParams& f = params_.fog;
  float haze = 0.0f;
  const float far = params_.camera.farPlane;
  // The fog amount at the far plane. Linear fog from 50 to 250 with a far plane of 200 gives 150 /
  // 200 = 0.75. The lower bound on the divisor covers a start and end that coincide.
  if (f.mode == FogMode::Linear) haze = Clamp01((far - f.start) / std::max(f.end - f.start, 1e-3f));
  if (f.mode == FogMode::Exponential) haze = 1.0f - std::exp(-f.density * far);
  if (f.mode == FogMode::ExponentialSquared) haze = 1.0f - std::exp(-(f.density * far) * (f.density * far));
  glUniform4f(skyFogColor_, f.color.x, f.color.y, f.color.z, haze);
  // GL_LEQUAL lets a fragment at depth 1.0, the cleared value, pass where GL_LESS would refuse it.
  // Writes are off so the sky leaves the depth buffer as the scene made it.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// Keeps the map while its size is unchanged. A new size replaces the texture but reuses the
// framebuffer object.
void Renderer::EnsureShadowMap(int size) {
  if (shadowSize_ == size && shadowTexture_) return;
  if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  // 16 bits are millimetres over the map's few hundred metres of depth, far finer than the bias
  // of a texel; half the memory of 24 (stored in 32) and half the bytes to clear and read.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  // Linear filtering with a compare mode gives 2×2 filtered lookups for free.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // outside the map counts as lit
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  // A lookup passes, meaning lit, when the fragment is no farther from the sun than the stored
  // depth. The border depth of 1.0 therefore passes for any depth within the map's range.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // There is no colour attachment, so drawing to and reading from colour are both switched off;
  // otherwise desktop GL 3 may treat the framebuffer as incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  shadowSize_ = size;
}

// Draws the casters' depth as seen from the sun, using the matrices and instances from Prepare. It
// leaves its framebuffer bound and culling off; Render sets its own framebuffer, viewport and
// state at the start.
void Renderer::RenderShadowMap() {
  EnsureShadowMap(quality_.shadowMapSize);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // thin and open meshes cast from both sides
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths away from the sun, more on steep slopes, so a surface does not shadow
  // itself. Over a 330 m range one 16-bit step is about 5 mm, so the constant part is about 15 mm.
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(depthProgram_.Id());
  glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, &lightViewProj_[0][0]);
  for (const Batch& b : shadowCasters_) {
    const GpuMesh* mesh = meshes_->Get(b.mesh);
    if (!mesh) continue;
    BindInstances(*mesh, b.first);
    DrawInstanced(b);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// A zero name means the object was never made, so partly built and empty targets are accepted. The
// reset at the end clears the names, so a second call deletes nothing.
void Renderer::DestroyTarget(Target& t) {
  if (t.msFbo) glDeleteFramebuffers(1, &t.msFbo);
  if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
  if (t.aaFbo) glDeleteFramebuffers(1, &t.aaFbo);
  if (t.aaColor) glDeleteTextures(1, &t.aaColor);
  if (t.aaDepth) glDeleteRenderbuffers(1, &t.aaDepth);
  const GLuint rbs[4] = {t.msColor, t.msDepth, t.color, t.depth};
  for (GLuint rb : rbs) {
    if (rb) glDeleteRenderbuffers(1, &rb);
  }
  t = Target{};
}

// Makes the target match the request, rebuilding it only when something differs. A window target
// gets no framebuffer of its own: fbo stays 0, which is GL's name for the window, so Render can
// bind it like any other. The previously bound framebuffer is not restored; 0 is bound after a
// rebuild.
void Renderer::EnsureTarget(Target& t, int width, int height, int samples, bool fxaa, bool window) {
  if ((t.fbo || t.window) && t.window == window && t.width == width && t.height == height &&
      t.samples == samples && (t.aaFbo != 0) == fxaa)
    return;
  DestroyTarget(t);
  // Builds a framebuffer with colour and depth renderbuffers; 0 samples means single-sampled.
  // Names are written through the references even on failure, so the caller can delete them.
  const auto makeFbo = [&](GLuint& fbo, GLuint& color, GLuint& depth, int s) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  };
  t.width = width;
  t.height = height;
  t.samples = samples;
  t.window = window;
  if (!window && !makeFbo(t.fbo, t.color, t.depth, 0)) {
    Log::Error("renderer: cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
               " framebuffer");
  }
  if (samples > 0 && !makeFbo(t.msFbo, t.msColor, t.msDepth, samples)) {
    Log::Warning("renderer: no " + std::to_string(samples) + "x multisampling; drawing without it");
    glDeleteFramebuffers(1, &t.msFbo);
    glDeleteRenderbuffers(1, &t.msColor);
    glDeleteRenderbuffers(1, &t.msDepth);
    // Zero samples and names send Render to the plain framebuffer, and EndFrame reports the count
    // actually in use.
    t.msFbo = t.msColor = t.msDepth = 0;
    t.samples = 0;
  }
  // FXAA needs a texture to read from, and only colour: the scene's depth stays in the other
  // framebuffer. If this fails, aaFbo returns to 0 and Render leaves the pass out.
  if (fxaa) {
    glGenFramebuffers(1, &t.aaFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.aaFbo);
    glGenTextures(1, &t.aaColor);
    glBindTexture(GL_TEXTURE_2D, t.aaColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Filtering reads neighbouring pixels, and at the border a repeating texture would bring in
    // colours from the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.aaColor, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Log::Warning("renderer: no texture target for anti-aliasing; drawing without it");
      glDeleteFramebuffers(1, &t.aaFbo);
      glDeleteTextures(1, &t.aaColor);
      glDeleteRenderbuffers(1, &t.aaDepth);
      t.aaFbo = t.aaColor = t.aaDepth = 0;
    }
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws the prepared frame into a target: scene, anti-aliasing, then UI. It relies on the batches,
// instance buffer and shadow map of the last Prepare and does not change them, so it can run again
// for a capture. Only the UI takes uiScale; the scene follows the target's size.
void Renderer::Render(Target& target, float uiScale) {
  const GLuint sceneFbo = target.samples > 0 ? target.msFbo : target.fbo;
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  glViewport(0, 0, target.width, target.height);
  // glClear obeys the scissor rectangle and the depth mask, so both are reset before the clear; a
  // leftover clip would leave old pixels standing.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  const Color& clear = params_.clearColor;
  glClearColor(clear.x, clear.y, clear.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (!opaque_.empty() || !transparent_.empty()) {
    const Vec3 toSun = glm::length(params_.sun.direction) > 1e-6f
                           ? -glm::normalize(params_.sun.direction)
                           : Vec3(0, 1, 0);
    const Vec3 sun = Vec3(params_.sun.color) * std::max(params_.sun.intensity, 0.0f);
    const Vec3 sky = Vec3(params_.ambient);
    const Vec3 ground = sky * 0.55f;
    const FogParams& f = params_.fog;
    const Vec4 fog(static_cast<float>(f.mode), f.density, f.start, f.end);
    // Spot lights fade out with the sun's strength: none left in full daylight.
    const float spotFade = 1.0f - Clamp01(params_.sun.intensity);
    // A sun intensity of 0.3 leaves the spots at 0.7 of their strength, and from 1.0 on the count
    // is 0. The clamp keeps the loop within the fixed arrays.
    const int spotCount = spotFade > 0.0f ? std::clamp(params_.spotCount, 0, kMaxSpotLights) : 0;
    Vec4 spotPosition[kMaxSpotLights], spotDirection[kMaxSpotLights];
    Vec3 spotColor[kMaxSpotLights];
    for (int i = 0; i < spotCount; ++i) {
      const SpotLight& l = params_.spots[i];
      const float len = glm::length(l.direction);
      spotPosition[i] = Vec4(l.position, std::max(l.range, 1e-3f));
      // A direction without length falls back to +Z. The cone angle is stored as its cosine, so 60
      // degrees becomes 0.5.
      spotDirection[i] = Vec4(len > 1e-6f ? l.direction / len : Vec3(0, 0, 1),
                              std::cos(glm::radians(std::clamp(l.angle, 1.0f, 89.0f))));
      spotColor[i] = Vec3(l.color) * std::max(l.intensity, 0.0f) * spotFade;
    }
    // Uniform values belong to a program, so each variant DrawBatches might choose is filled in.
    // With shadows off, variants 2 and 3 resolve to the same programs as 0 and 1 and are simply
    // set twice.
    for (int variant = 0; variant < 4; ++variant) {
      SceneProgram& p = SceneVariant((variant & 1) != 0, (variant & 2) != 0);
      glUseProgram(p.program.Id());
      glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj_[0][0]);
      glUniform3fv(p.cameraPos, 1, &params_.camera.position[0]);
      glUniform3fv(p.toSun, 1, &toSun[0]);
      glUniform3fv(p.sunColor, 1, &sun[0]);
      glUniform3fv(p.ambientSky, 1, &sky[0]);
      glUniform3fv(p.ambientGround, 1, &ground[0]);
      glUniform4fv(p.fog, 1, &fog[0]);
      glUniform3fv(p.fogColor, 1, &f.color[0]);
      // Lamps glow fully in the dark and keep a third of it in full daylight.
      glUniform1f(p.emissionScale, 1.0f - 0.65f * Clamp01(params_.sun.intensity));
      glUniform1i(p.spotCount, spotCount);
      if (spotCount > 0) {
        glUniform4fv(p.spotPosition, spotCount, &spotPosition[0][0]);
        glUniform4fv(p.spotDirection, spotCount, &spotDirection[0][0]);
        glUniform3fv(p.spotColor, spotCount, &spotColor[0][0]);
      }
      if (shadowsOn_) {
        glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, &shadowMatrix_[0][0]);
        glUniform1f(p.shadowTexel, 0.5f / static_cast<float>(shadowSize_));
        // A texel's size in metres, and the factor that turns metres into map depth: over a 330 m
        // range, 1 m is about 0.003.
        glUniform2f(p.shadowBias, shadowTexelWorld_, 1.0f / shadowDepthRange_);
      }
    }
    if (shadowsOn_) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, shadowTexture_);
      // Unit 0 is made active again because later code binds its textures there, and DrawBatches
      // selects the unit only for textured batches.
      glActiveTexture(GL_TEXTURE0);
    }
    glBindSampler(0, quality_.trilinear ? trilinearSampler_ : bilinearSampler_);
    DrawBatches(opaque_);
    if (params_.skyGradient) DrawSky();
    if (!transparent_.empty()) {
      glEnable(GL_BLEND);
      // The scene shader writes premultiplied colour, so emission adds light at any alpha.
      glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      // Blended surfaces are still hidden by opaque ones but write no depth, so one cannot cut out
      // another drawn after it.
      glDepthMask(GL_FALSE);
      DrawBatches(transparent_);
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
  }

  // The block above is skipped when nothing is visible, and with it the sky, so an empty scene
  // draws it here.
  if (opaque_.empty() && transparent_.empty() && params_.skyGradient) DrawSky();
  // A bound sampler overrides the texture's own settings. The FXAA texture has no mipmaps and
  // needs edge clamping, so the scene's sampler must be gone before that pass, and UI textures use
  // their own filtering too.
  glBindSampler(0, 0);

  // Blitting between a multisampled and a plain framebuffer averages the samples. The UI and
  // ReadTarget use the plain one, so this must come before both.
  if (target.samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.fbo);
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else if (target.aaFbo) {
    // The scene is drawn into the plain target (a software rasteriser draws slower into a
    // texture) and copied into the texture FXAA reads.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.aaFbo);
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The filtered result goes back over the scene's own framebuffer. GL leaves reading and
    // writing the same image in one draw undefined, which is why the pass reads the copy.
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(fxaaProgram_.Id());
    glUniform2f(fxaaTexel_, 1.0f / static_cast<float>(target.width), 1.0f / static_cast<float>(target.height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target.aaColor);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glBindVertexArray(0);
  }

  // The UI over the finished scene, single-sampled.
  uiBatch_.Clear();
  // Vertices are rebuilt on every call because uiScale may differ: 1 for the frame, the multiplier
  // for an enlarged capture.
  for (const UiCommand& c : ui_) {
    if (c.text) {
      uiBatch_.AddText(std::string_view(textArena_).substr(c.textBegin, c.textLength), c.textStyle,
                       *fonts_, uiScale);
    } else {
      const GpuTexture* tex = textures_->Get(c.quad.texture);
      // A quad whose texture is not in the cache is drawn with the white one, so it still appears.
      uiBatch_.AddQuad(c.quad, tex ? tex->id : textures_->Get(textures_->White())->id, uiScale);
    }
  }
  stats_.uiVertices = static_cast<int>(uiBatch_.Vertices().size());
  if (!uiBatch_.Runs().empty()) {
    // Bound anew because the scene may have gone into the multisampled framebuffer and the blits
    // change the bindings.
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses GL_ONE for its source so that coverage adds up properly: 0.5 over an opaque pixel
    // gives 0.5 + 0.5 = 1, whereas weighting by source alpha would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_.Id());
    glUniform2f(uiScreen_, static_cast<float>(target.width), static_cast<float>(target.height));
    UploadStream(uiBuffer_, uiCapacity_, uiBatch_.Vertices().data(),
                 uiBatch_.Vertices().size() * sizeof(UiVertex));
    glBindVertexArray(uiVao_);
    glActiveTexture(GL_TEXTURE0);
    for (const UiRun& run : uiBatch_.Runs()) {
      if (run.clipped) {
        glEnable(GL_SCISSOR_TEST);
        // Clip rectangles count y from the top and glScissor from the bottom: in a target 720
        // high, y 100 with height 50 becomes 720 - 100 - 50 = 570. Negative sizes are a GL error,
        // so they become 0, which hides the run.
        const int x = static_cast<int>(std::floor(run.clip.x));
        const int y = static_cast<int>(
            std::floor(static_cast<float>(target.height) - run.clip.y - run.clip.height));
        glScissor(x, y, std::max(0, static_cast<int>(std::ceil(run.clip.width))),
                  std::max(0, static_cast<int>(std::ceil(run.clip.height))));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glBindTexture(GL_TEXTURE_2D, run.texture);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
      ++stats_.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
  glBindVertexArray(0);
}

// Ends the recording and draws it, then swaps the window or, when not presenting, leaves the
// result for ReadLastFrame. Without a matching BeginFrame it does nothing. A frame without size is
// dropped after recording stops, so the previous frame stays the one that captures see.
void Renderer::EndFrame(bool present) {
  if (!recording_) return;
  recording_ = false;
  if (next_.params.width <= 0 || next_.params.height <= 0) return;  // a minimised window
  // The recorded frame becomes the shown one; the lists swap so both keep their capacity.
  params_ = next_.params;
  quality_ = next_.quality;
  std::swap(items_, next_.items);
  std::swap(ui_, next_.ui);
  std::swap(textArena_, next_.text);
  stats_ = FrameStats{};
  stats_.meshesSubmitted = static_cast<int>(items_.size());
  // Software rendering uses multisampling only when softwareMsaa_ asks for it; otherwise the
  // request becomes 0, which also lets FXAA take over if the settings include it.
  const bool msaaAllowed = !context_.SoftwareRenderer() || softwareMsaa_;
  const int samples = msaaAllowed ? std::min(quality_.msaaSamples, context_.MaxSamples()) : 0;
  const glm::ivec2 drawable = present ? context_.DrawableSize() : glm::ivec2(0);
  // A window of the frame's size with a depth buffer takes the scene itself: no framebuffer of
  // our own to hold (colour and depth at the window's size) and no copy to present it.
  const bool direct = present && !context_.Offscreen() && samples == 0 && drawable.x == params_.width &&
                      drawable.y == params_.height && WindowHasDepth();
  EnsureTarget(main_, params_.width, params_.height, samples, quality_.fxaa && samples == 0, direct);
  // Read back from the target rather than the request, since EnsureTarget may have fallen back to
  // fewer features.
  stats_.msaaSamples = main_.samples;
  stats_.fxaa = main_.samples == 0 && main_.aaFbo != 0;
  Prepare();
  if (shadowsOn_) RenderShadowMap();
  Render(main_, 1.0f);
  haveFrame_ = true;
  if (present && direct) {
    context_.Swap();
  } else if (present) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, main_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes are copied pixel for pixel; otherwise the frame is stretched to the window with
    // smoothing.
    const bool same = drawable.x == main_.width && drawable.y == main_.height;
    glBlitFramebuffer(0, 0, main_.width, main_.height, 0, 0, drawable.x, drawable.y,
                      GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    context_.Swap();
  } else {
    // Nothing swaps an unpresented frame, and a swap is what paces a window's frames: without it
    // llvmpipe keeps queueing frames (and every buffer each frame refills) while its threads fall
    // behind, and the process grows frame after frame. So at most one frame waits: this one is
    // handed over, and the one before it finished first.
    if (lastUnpresented_) {
      // Waits at most 10 seconds for the previous frame. The flush flag makes sure its fence has
      // been submitted, as waiting on one still queued here might never end.
      glClientWaitSync(lastUnpresented_, GL_SYNC_FLUSH_COMMANDS_BIT, 10'000'000'000ull);
      glDeleteSync(lastUnpresented_);
    }
    lastUnpresented_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
  }
}

// Copies a target's colour into an image with the top row first. It reads the single-sampled
// framebuffer, because glReadPixels does not accept a multisampled one.
void Renderer::ReadTarget(const Target& t, Image& out) {
  out.width = t.width;
  out.height = t.height;
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's rows run bottom-up.
  const auto row = static_cast<std::ptrdiff_t>(out.width) * 4;
  // Swaps rows in pairs from the outside in. With 5 rows, 0 and 4 then 1 and 3 trade places, and
  // the middle one stays.
  for (int y = 0; y < out.height / 2; ++y) {
    const auto top = out.rgba.begin() + y * row;
    std::swap_ranges(top, top + row, out.rgba.begin() + (out.height - 1 - y) * row);
  }
}

// Asks GL for the window's depth bits once and keeps the answer; a negative windowDepth_ means not
// asked yet. Fewer than 16 bits, or a failed query, counts as no depth, and EndFrame then draws
// into its own target.
bool Renderer::WindowHasDepth() {
  if (windowDepth_ < 0) {
    GLint bits = 0;
    // Errors left over from earlier calls are drained first, so the check after the query reports
    // on the query alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    if (glGetError() != GL_NO_ERROR) bits = 0;
    windowDepth_ = bits;
  }
  return windowDepth_ >= 16;
}

// Gives the last finished frame, even while a new one is being recorded. It returns false, leaving
// the image untouched, when there is no frame or no target.
bool Renderer::ReadLastFrame(Image& out) {
  if (!haveFrame_ || !(main_.fbo || main_.window)) return false;
  if (!main_.window) {
    ReadTarget(main_, out);
    return true;
  }
  // The frame went into the window, whose pixels are gone after the swap: draw it again.
  Target copy;
  // The copy matches the frame's size and FXAA setting. Zero samples is right as well, because
  // EndFrame draws straight into the window only without multisampling.
  EnsureTarget(copy, main_.width, main_.height, 0, main_.aaFbo != 0);
  const FrameStats frameStats = stats_;
  Render(copy, 1.0f);
  // Render adds to the draw-call count, so the frame's own figures are put back.
  stats_ = frameStats;
  ReadTarget(copy, out);
  DestroyTarget(copy);
  return true;
}

// Saves the last frame as a PNG. A multiplier of 1 takes the frame as drawn; 2 to 8 draw it again
// at that many times the size, and other values are clamped. It returns false, with a logged
// reason, when there is no frame, the size is too large or the file cannot be written.
bool Renderer::CaptureToPng(const std::filesystem::path& path, int sizeMultiplier) {
  if (!haveFrame_) {
    Log::Error("capture: no frame has been drawn yet");
    return false;
  }
  const int n = std::clamp(sizeMultiplier, 1, 8);
  Image img;
  if (n == 1) {
    ReadLastFrame(img);
  } else {
    GLint maxRb = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRb);
    GLint maxViewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    const int w = main_.width * n, h = main_.height * n;
    // A target has to fit both the renderbuffer and the viewport limit. A 1920-wide frame at 8
    // times needs 15360 pixels.
    if (w > std::min(maxRb, maxViewport[0]) || h > std::min(maxRb, maxViewport[1])) {
      Log::Error("capture: " + std::to_string(w) + "x" + std::to_string(h) +
                 " is larger than the GPU allows");
      return false;
    }
    Target big;
    EnsureTarget(big, w, h, 0, false);     // the larger size already smooths edges
    const FrameStats frameStats = stats_;  // the figures stay those of the frame itself
    // Scaling the UI by the same factor keeps its proportions to the scene.
    Render(big, static_cast<float>(n));
    stats_ = frameStats;
    ReadTarget(big, img);
    DestroyTarget(big);
  }
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;  // a screenshot is opaque
  // The surface borrows the image's pixels instead of copying them, so img must stay alive and
  // unresized until the surface is freed.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      img.rgba.data(), img.width, img.height, 32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Error(std::string("capture: ") + SDL_GetError());
    return false;
  }
  const int rc = IMG_SavePNG(surface, path.string().c_str());
  SDL_FreeSurface(surface);
  if (rc != 0) {
    Log::Error("capture: cannot write " + path.string() + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace eng::gl

#pragma once
// The frame: BeginFrame, then meshes and UI recorded as plain draw calls, then EndFrame draws
// them (shadow map, lit scene sorted and instanced by mesh and texture, blended objects back to
// front, the UI on top) and presents. The recorded frame stays until the next BeginFrame so it
// can be captured again at a larger size.
#include <epoxy/gl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/FrameParams.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/Image.h"
#include "engine/render/gl/Material.h"
#include "engine/render/gl/MeshCache.h"
#include "engine/render/gl/QualitySettings.h"
#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/gl/TextureCache.h"
#include "engine/render/gl/UiBatch.h"
#include "engine/render/gl/UiTypes.h"

namespace eng::gl {

struct FrameStats {
  int meshesSubmitted = 0;  // a mesh made of parts counts each part
  int meshesDrawn = 0;      // after culling
  int shadowCasters = 0;
  int drawCalls = 0;  // scene, shadow and UI together
  int uiVertices = 0;
  int msaaSamples = 0;  // in effect for the frame
  bool fxaa = false;    // the post-process edge smoothing ran
  bool shadows = false;
};

class Renderer {
 public:
  /// Builds shaders, primitives, procedural textures and the font atlas on the context (which
  /// must outlive the renderer); throws std::runtime_error when a shader does not build.
  explicit Renderer(GlContext& context);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  MeshCache& Meshes() { return *meshes_; }
  TextureCache& Textures() { return *textures_; }
  FontAtlas& Fonts() { return *fonts_; }

  /// Starts recording a frame. The last drawn frame stays readable and capturable until the
  /// new one is drawn by EndFrame.
  void BeginFrame(const FrameParams& params);
  /// Records a mesh with a model matrix; unknown ids are ignored.
  void DrawMesh(MeshId mesh, const Mat4& model, const Material& material, bool castShadows = true);
  void DrawMesh(std::string_view meshKey, const Mat4& model, const Material& material,
                bool castShadows = true);
  /// Records a UI quad; UI draws stack in call order over the scene.
  void DrawUiQuad(const UiQuad& quad);
  /// Records UTF-8 text laid out inside text.rect.
  void DrawText(std::string_view utf8, const UiText& text);
  /// Size in pixels of text at a font size; wrapWidth > 0 breaks lines at that width.
  Vec2 MeasureText(std::string_view utf8, float fontSize, float wrapWidth = 0.0f);
  /// Draws the recorded frame; with present, copies it to the window and swaps buffers.
  void EndFrame(bool present = true);

  /// The last drawn frame at its own size, rows from the top; false before the first frame.
  bool ReadLastFrame(Image& out);
  /// Writes the last frame as a PNG, drawing it again at sizeMultiplier (1..8) times its size
  /// when above 1. False, with an error line in the log, when it cannot.
  bool CaptureToPng(const std::filesystem::path& path, int sizeMultiplier = 1);

  /// Allows multisampling on a software rasteriser. Off by default: there every sample costs CPU
  /// time, and 4× samples cost about as much as the rest of a game frame.
  void SetSoftwareMsaa(bool allow) { softwareMsaa_ = allow; }

  const FrameStats& Stats() const { return stats_; }
  /// The last drawn frame's parameters with sky and quality resolved (clear colour, sun, far
  /// plane).
  const FrameParams& Resolved() const { return params_; }

 private:
  struct DrawItem {
    Mat4 model;
    Color color;
    Vec4 uvTransform;  // scale xy, offset zw
    Vec4 emission;
    Vec3 centre;       // world bounding sphere
    float radius;
    float distance;  // from the camera
    MeshId mesh;
    TextureId texture;
    uint32_t firstIndex;  // the whole mesh or one of its parts
    uint32_t indexCount;
    bool transparent;
    bool castShadows;
    bool inShadowMap;  // its bounds reach the shadowed area (set when the frame is prepared)
  };
  struct Instance {
    Mat4 model;
    Color color;
    Vec4 uvTransform;
    Vec4 emission;
  };
  struct Batch {
    MeshId mesh;
    TextureId texture;
    uint32_t firstIndex;
    uint32_t indexCount;
    uint32_t first;  // instances
    uint32_t count;
    bool shadowed;  // drawn with the shadow lookups
  };
  struct UiCommand {
    bool text;
    UiQuad quad;
    UiText textStyle;
    uint32_t textBegin;
    uint32_t textLength;
  };
  struct Target {
    int width = 0, height = 0, samples = 0;
    bool window = false;  // the scene is drawn into the window's own framebuffer (fbo 0)
    GLuint msFbo = 0, msColor = 0, msDepth = 0;  // multisampled scene, when samples > 0
    GLuint fbo = 0, color = 0, depth = 0;        // the finished frame
    GLuint aaFbo = 0, aaColor = 0, aaDepth = 0;  // the scene before FXAA (aaColor is a texture)
  };
  struct SceneProgram {
    ShaderProgram program;
    GLint viewProj, cameraPos, toSun, sunColor, ambientSky, ambientGround, fog, fogColor,
        shadowMatrix, shadowMap, shadowTexel, shadowBias, texture, emissionScale, spotCount,
        spotPosition, spotDirection, spotColor;
  };

  void Prepare();
  void Render(Target& target, float uiScale);
  void RenderShadowMap();
  void DrawBatches(const std::vector<Batch>& batches);
  void DrawSky();
  void ReadTarget(const Target& t, Image& out);
  void BindInstances(const GpuMesh& mesh, uint32_t first);
  void DrawInstanced(const Batch& b);
  void EnsureTarget(Target& t, int width, int height, int samples, bool fxaa, bool window = false);
  bool WindowHasDepth();
  void DestroyTarget(Target& t);
  void EnsureShadowMap(int size);
  SceneProgram& SceneVariant(bool textured, bool shadowed = true);
  void UploadStream(GLuint buffer, size_t& capacity, const void* data, size_t bytes);

  GlContext& context_;
  std::unique_ptr<MeshCache> meshes_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<FontAtlas> fonts_;
  SceneProgram scene_[3][2];  // [shadow mode][textured]
  ShaderProgram depthProgram_;
  GLint depthViewProj_ = -1;
  ShaderProgram uiProgram_;
  GLint uiScreen_ = -1, uiTexture_ = -1;
  ShaderProgram skyProgram_;
  GLint skyInvViewProj_ = -1, skyCameraPos_ = -1, skyZenith_ = -1, skyHorizon_ = -1, skyToSun_ = -1,
        skySunColor_ = -1, skyFogColor_ = -1;
  ShaderProgram fxaaProgram_;
  GLint fxaaTexel_ = -1;
  GLuint emptyVao_ = 0;
  GLuint instanceBuffer_ = 0, uiBuffer_ = 0, uiVao_ = 0;
  size_t instanceCapacity_ = 0, uiCapacity_ = 0;
  GLuint shadowFbo_ = 0, shadowTexture_ = 0;
  GLuint trilinearSampler_ = 0, bilinearSampler_ = 0;
  int shadowSize_ = 0;

  // The frame being recorded; EndFrame makes it the shown one below.
  struct Recording {
    FrameParams params;
    QualitySettings quality;
    std::vector<DrawItem> items;
    std::vector<UiCommand> ui;
    std::string text;
  } next_;

  // The last drawn frame.
  FrameParams params_;
  QualitySettings quality_;
  Mat4 view_{1.0f}, proj_{1.0f}, viewProj_{1.0f}, shadowMatrix_{1.0f}, lightViewProj_{1.0f};
  Vec4 frustum_[6];
  float shadowTexelWorld_ = 0.0f;
  float shadowDepthRange_ = 1.0f;  // metres from the map's near plane to its far one
  bool recording_ = false;
  bool haveFrame_ = false;
  bool shadowsOn_ = false;
  bool softwareMsaa_ = false;
  int windowDepth_ = -1;  // depth bits of the window's framebuffer; -1 until asked
  GLsync lastUnpresented_ = nullptr;  // the end of the last frame that no swap paced

  std::vector<DrawItem> items_;
  std::vector<uint32_t> order_;
  std::vector<Instance> instances_;
  std::vector<Batch> opaque_, transparent_, shadowCasters_;
  std::vector<UiCommand> ui_;
  std::string textArena_;
  UiBatch uiBatch_;
  Target main_;
  FrameStats stats_;
};

}  // namespace eng::gl

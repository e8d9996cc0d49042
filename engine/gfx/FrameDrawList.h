#pragma once
// One frame as plain renderer calls: what the scene walk and the UI produce, before any GL work.
// The backend fills it every frame (its vectors keep their capacity) and submits it.
#include <string_view>
#include <vector>

#include "engine/render/gl/FrameParams.h"
#include "engine/render/gl/Material.h"
#include "engine/render/gl/MeshCache.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/UiTypes.h"

namespace eng {

struct MeshDraw {
  gl::MeshId mesh = 0;
  Mat4 model{1.0f};
  gl::Material material;
  bool castShadows = true;
};

struct UiDraw {
  bool text = false;
  gl::UiQuad quad;
  gl::UiText style;
  std::string_view utf8;  // texts: a view into the Text component, valid while the UI is unchanged
};

struct FrameDrawList {
  gl::FrameParams params;
  std::vector<MeshDraw> meshes;
  std::vector<UiDraw> ui;

  /// Empties the lists, keeping their storage.
  void Clear() {
    meshes.clear();
    ui.clear();
  }
  /// Records the frame into the renderer (BeginFrame and every draw); EndFrame is the caller's.
  void Submit(gl::Renderer& renderer) const {
    renderer.BeginFrame(params);
    for (const MeshDraw& m : meshes) renderer.DrawMesh(m.mesh, m.model, m.material, m.castShadows);
    for (const UiDraw& u : ui) {
      if (u.text) {
        renderer.DrawText(u.utf8, u.style);
      } else {
        renderer.DrawUiQuad(u.quad);
      }
    }
  }
};

}  // namespace eng

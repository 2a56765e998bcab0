// GlBackend: draws CameraFrames and the overlay with OpenGL 3.3 core (through libepoxy)
// into an off-window frame buffer, then copies it to the window. Needs a current context.
#pragma once

#include <memory>

#include "platform/render/backend/RenderBackend.h"

namespace dj {

/// Creates the GL backend for the current context; null (one error line) when the
/// context is too old or the shaders do not compile.
std::unique_ptr<RenderBackend> CreateGlBackend();

}  // namespace dj

// GlShaders: GLSL 3.30 core sources of the GL backend's programs.
#pragma once

namespace dj::gl {

// Declares shader source texts as extern constants. A namespace-scope const is otherwise private
// to each file that includes it; extern makes these names refer to one shared definition, so
// including this header adds no shader text.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kUnlitVertex;
extern const char* const kUnlitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSkySpriteVertex;
extern const char* const kSkySpriteFragment;
extern const char* const kPostVertex;
extern const char* const kBloomDownFragment;
extern const char* const kBlurFragment;
extern const char* const kCompositeFragment;
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace dj::gl

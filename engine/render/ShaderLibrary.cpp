/*
 * Holds a fixed table of shaders and assembles their GLSL from a version header and a stage body.
 * A shader's index in the table is its identity: find() turns a name into it, and the other
 * methods take it back. All shaders share one vertex stage, and the opaque flag picks between two
 * fragment stages.
 */
#include "engine/render/ShaderLibrary.hpp"

namespace tw {

namespace {

struct Entry {
    std::string_view name;
    BlendMode blend;
    bool opaque;
};
// The order must match the index constants in the class, such as kStrataOpaque = 2 for the third
// row. A new row also needs kCount raised.
constexpr std::array<Entry, ShaderLibrary::kCount> kShaders{{
    {"Sprite", BlendMode::Alpha, false},
    {"UI", BlendMode::Alpha, false},
    {"Strata/Opaque", BlendMode::Opaque, true},
    {"Strata/Transparent", BlendMode::Alpha, false},
}};

// GLSL requires the version directive ahead of the code, so a header always comes first and the
// bodies carry none.
constexpr std::string_view kDesktopHeader = "#version 330 core\n";
constexpr std::string_view kEsHeader = "#version 300 es\n"
                                       "#define TW_GLES 1\n"
                                       "precision highp float;\n"
                                       "precision mediump sampler2D;\n";

// One vertex stage for all: position, texture coordinate and colour, placed by model and view.
constexpr std::string_view kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform mat4 u_model;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProjection * u_model * vec4(a_position, 1.0);
}
)";

// Textures hold premultiplied colour; vertex colour and tint are straight and get premultiplied here.
constexpr std::string_view kBlended = R"(
uniform sampler2D u_mainTexture;
uniform vec4 u_tint;
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 c = v_color * u_tint;
    o_color = texture(u_mainTexture, v_uv) * vec4(c.rgb * c.a, c.a);
}
)";

// Ignores texture and tint alpha and writes 1. As textures hold premultiplied colour, a fully
// transparent texel has rgb 0 and comes out as opaque black.
constexpr std::string_view kOpaque = R"(
uniform sampler2D u_mainTexture;
uniform vec4 u_tint;
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 c = v_color * u_tint;
    o_color = vec4(texture(u_mainTexture, v_uv).rgb * c.rgb, 1.0);
}
)";

} // namespace

// Names match exactly, including case.
int ShaderLibrary::find(std::string_view name) {
    for (std::size_t i = 0; i < kShaders.size(); ++i)
        if (kShaders[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string_view ShaderLibrary::name(int shader) {
    // A result of -1 from find() must not be passed on unchecked: the cast makes it a huge index
    // and at() throws std::out_of_range.
    return kShaders.at(static_cast<std::size_t>(shader)).name;
}

BlendMode ShaderLibrary::blend(int shader) {
    return kShaders.at(static_cast<std::size_t>(shader)).blend;
}

std::string ShaderLibrary::source(int shader, Stage stage, bool gles) {
    std::string s(gles ? kEsHeader : kDesktopHeader);
    // The vertex stage does not look at the shader index, so a bad index throws only for the
    // fragment stage.
    if (stage == Stage::Vertex)
        s += kVertex;
    else
        s += kShaders.at(static_cast<std::size_t>(shader)).opaque ? kOpaque : kBlended;
    return s;
}

} // namespace tw

#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tw {

enum class BlendMode { Opaque, Alpha };

/// The shaders materials are made from, found by name: "Sprite", "UI", "Strata/Opaque" (texture ×
/// vertex colour, opaque) and "Strata/Transparent" (the same, blended over what lies beneath).
/// Sources are written once for desktop GL 3.3 core and GLSL ES 3.00; only the header differs.
class ShaderLibrary {
public:
    static constexpr int kSprite = 0;
    static constexpr int kUi = 1;
    static constexpr int kStrataOpaque = 2;
    static constexpr int kStrataTransparent = 3;
    static constexpr int kCount = 4;

    /// Index of a shader name, or -1 when the library has none of that name.
    static int find(std::string_view name);
    static std::string_view name(int shader);
    static BlendMode blend(int shader);

    enum class Stage { Vertex, Fragment };
    /// Full source of one stage; `gles` picks the GLSL ES 3.00 header (and defines TW_GLES).
    static std::string source(int shader, Stage stage, bool gles);
};

} // namespace tw

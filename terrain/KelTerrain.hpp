#pragma once

#include "terrain/KelSkinCollection.hpp"

#include "engine/core/Component.hpp"
#include "engine/core/EnumNames.hpp"
#include "engine/core/FieldsFwd.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics3d/Plane.hpp"
#include "engine/physics3d/Ray.hpp"
#include "engine/render/Mesh.hpp"

#include <glm/glm.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace tw {

class MeshCollider3D;
class MeshFilter;
class MeshRenderer;
class PolygonCollider2D;

/// Level ground from an editable closed polyline: a filled, textured polygon mesh with outline
/// strips along its edges by their facing, and a matching 2D or 3D collider. The ring `Vertices`
/// lies in the object's local x-y plane; with `Smooth` it is first refined into a closed
/// Catmull-Rom curve (`SmothedVertices`). Its object carries a mesh holder (MeshFilter) and a
/// MeshRenderer; the terrain adds them when they are missing.
///
/// The terrain rebuilds when its object is created and when Color, SkinIndex or SetSkin change
/// it; edits of the points and the other fields show at the next Rebuild().
class KelTerrain : public Component {
public:
    enum class ColliderOption : int { None = 0, Collider_3D = 1, Collider_2D = 2 };
    static constexpr int ActualVersion = 1;
    /// Most control points a ring may have.
    static constexpr std::size_t kMaxControlPoints = 10000;
    /// Most copies of its main image one outline may lay around a ring.
    static constexpr float kMaxOutlineTiles = 20000.0f;

    /// One side of the ring, from ring point i to i + 1.
    struct Edge {
        glm::vec2 StartPosition{0.0f};
        glm::vec2 EndPosition{0.0f};
        /// Outward unit normal.
        glm::vec2 Normal{0.0f};
        float Length = 0.0f;
    };
    /// One cross-section of an outline strip.
    struct Vertex {
        /// On the strip's centre line.
        glm::vec2 Position{0.0f};
        /// Across the segment image: 0 its left edge, 1 its right edge.
        float TextureCoordX = 0.0f;
        /// Across the strip; the outer side lies along +Normal.
        glm::vec2 Normal{0.0f};
        /// A quad joins this cross-section to the next one.
        bool LinkToNext = false;
        /// Whose image it samples; the skin's outline keeps the segment alive while strips are built.
        const tw::Segment* Segment = nullptr;
    };
    /// One strip.
    struct VertexSequence {
        std::vector<Vertex> Vertices;
        /// Length of the strip's main part along its centre line.
        float Length = 0.0f;
    };

    float ColliderWidth = 1.0f;
    float ColliderOffset = 0.0f;
    bool Smooth = true;
    float Smoothness = 70.0f;
    /// Kept for editing tools; not read at run time.
    int CurrentVertex = 0;
    /// The control ring, local coordinates; closes from the last point to the first.
    std::vector<glm::vec2> Vertices;
    /// The refined ring, rewritten by every rebuild; empty when Smooth is false.
    std::vector<glm::vec2> SmothedVertices;

    KelTerrain();
    ~KelTerrain() override;

    static void describe(Fields<KelTerrain>& f);
    /// Refuses a ring whose outlines would need more than kMaxOutlineTiles images each.
    void checkFields() const;
    void onCreate() override;

    // Properties.
    int Version() const { return _version; }
    const std::shared_ptr<KelSkinCollection>& Collection() const { return _collection; }
    const glm::vec4& Color() const { return _color; }
    /// Stores a colour that differs (squared channel distance 1e-10 or more) and rebuilds.
    void SetColor(const glm::vec4& value);
    ColliderOption ColliderType() const { return _colliderType; }
    /// A different value first destroys the collider of the current kind; the new one is made by
    /// the next rebuild.
    void SetColliderType(ColliderOption value);
    /// The mesh collider of the object, added on first use.
    MeshCollider3D& Collider3D();
    /// The polygon collider of the object, added on first use.
    PolygonCollider2D& Collider2D();
    /// -1 without a collection; otherwise the stored index clamped into the skin list (and stored so).
    int SkinIndex();
    /// A different index updates the materials and rebuilds.
    void SetSkinIndex(int value);
    /// The control point at `index` taken cyclically: -1 is the last point, count the first.
    /// Writing through it does not rebuild. Throws std::out_of_range when there are no points.
    glm::vec2& operator[](int index);
    const glm::vec2& operator[](int index) const;
    /// The plane through the object's world position whose normal is the object's forward axis.
    tw::Plane Plane() const;

    // Operations.
    void SetSkin(int skinIndex) { SetSkinIndex(skinIndex); }
    /// Selects the first skin of that name; logs an error and changes nothing when there is none.
    bool SetSkin(std::string_view skinName);
    /// Another collection resets the index first, so that the terrain always rebuilds.
    void SetSkin(std::shared_ptr<KelSkinCollection> newCollection, int skinIndex);
    bool SetSkin(std::shared_ptr<KelSkinCollection> newCollection, std::string_view skinName);
    /// Where the ray meets Plane(): x and y of the world-space hit; false (pos 0, 0) for a ray
    /// parallel to the plane or meeting it at or behind its origin.
    bool RaycastToPlane(const Ray& value, glm::vec2& pos) const;
    /// The renderer's materials from the selected skin: fill, then outline when there are strips.
    void UpdateMaterials();
    /// Rebuilds the mesh and the collider from the ring.
    void Rebuild();

    static float GetLineProjectionLength(glm::vec2 a, glm::vec2 dir, glm::vec2 point);
    /// The outward normal of an edge along `dir` of a ring whose triangulator flag is `clockWise`.
    static glm::vec3 GetNormal(glm::vec3 dir, bool clockWise);
    /// Texture scale for an image of that many pixels at the collection's reference density:
    /// 1 / x is the world width one copy covers, 1 / y its world height.
    glm::vec3 GetTextureScale(float width, float height) const;
    glm::vec3 GetTextureScale(const TerrainTexture& texture) const;
    /// For a segment of the outline atlas; (0, 0, 0) for a null segment.
    glm::vec3 GetTextureScale(const TerrainTexture& atlas, const tw::Segment* segment) const;
    /// One step of the adaptive subdivision of curve segment `index` between the placed points
    /// `left` and `right` (curve parameters x - dist and x + dist); appends to SmothedVertices.
    bool SmoothInterpolate(int index, glm::vec2 left, glm::vec2 right, float len, float x, float dist);

    /// The mesh the terrain last gave its holder (null before the first rebuild).
    std::shared_ptr<Mesh> mesh() const;

private:
    void Interpolate(int index, float x, glm::vec2& pos, glm::vec2& tangent) const;
    std::shared_ptr<Mesh> BuildOutline(const std::vector<glm::vec3>& meshVertecies, bool clockwise,
                                       const Skin& skin);
    MeshFilter& holder();
    MeshRenderer& renderer();
    MeshCollider3D* existingCollider3D();
    PolygonCollider2D* existingCollider2D();

    int _version = ActualVersion;
    int _skinIndex = 0;
    std::shared_ptr<KelSkinCollection> _collection;
    glm::vec4 _color{1.0f, 1.0f, 1.0f, 1.0f};
    ColliderOption _colliderType = ColliderOption::None;
    Ref<MeshCollider3D> _collider3D;
    Ref<PolygonCollider2D> _collider2D;
};

template <> struct EnumNames<KelTerrain::ColliderOption> {
    static constexpr std::array<std::string_view, 3> names{"None", "Collider_3D", "Collider_2D"};
};

} // namespace tw

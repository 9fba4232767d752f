/*
 * Turns a ring of 2D control points and a skin into a mesh for the object's MeshFilter, with
 * materials on its MeshRenderer and, if chosen, a collider. Rebuild is the hub: it smooths the
 * ring if asked, triangulates the fill, has BuildOutline lay atlas images along the edges that
 * face each outline's way, and then shapes the collider. The skin setters and SetColor call it
 * themselves, whereas code that writes Vertices, Smooth or the collider settings must call Rebuild
 * afterwards. UpdateMaterials and Rebuild test for an outline in the same way, which keeps
 * materials and submeshes paired.
 */
#include "terrain/KelTerrain.hpp"

#include "engine/core/ComponentRegistry.hpp"

#include "terrain/KelSkinCollectionField.hpp"
#include "terrain/KelTriangulator.hpp"
#include "terrain/TerrainMath.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics2d/PolygonCollider2D.hpp"
#include "engine/physics3d/MeshCollider3D.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace tw {

using terrain_math::angleDegrees;

KelTerrain::KelTerrain() = default;
KelTerrain::~KelTerrain() = default;

// The geometry leans on some of these limits. Smoothness from 0 to 100 keeps the flatness
// threshold of SmoothInterpolate between 5.05 and 0.05, so above zero, and a ColliderWidth of zero
// or more keeps the band's second rim on the +z side that its winding assumes.
void KelTerrain::describe(Fields<KelTerrain>& f) {
    f.field("_version", &KelTerrain::_version)
        .field("_skinIndex", &KelTerrain::_skinIndex)
        .field("_collection", &KelTerrain::_collection)
        .field("_color", &KelTerrain::_color, limit::unit())
        .field("_colliderType", &KelTerrain::_colliderType)
        .field("ColliderWidth", &KelTerrain::ColliderWidth, limit::nonNegative(kObjectSizeLimit))
        .field("ColliderOffset", &KelTerrain::ColliderOffset,
               limit::range(-kObjectSizeLimit, kObjectSizeLimit))
        .field("Smooth", &KelTerrain::Smooth)
        .field("Smoothness", &KelTerrain::Smoothness, limit::range(0.0, 100.0))
        .field("CurrentVertex", &KelTerrain::CurrentVertex)
        .field("Vertices", &KelTerrain::Vertices, limit::coordinates(kMaxControlPoints))
        .field("SmothedVertices", &KelTerrain::SmothedVertices, limit::coordinates(kMaxControlPoints))
        .operation("Rebuild", &KelTerrain::Rebuild)
        .operation("UpdateMaterials", &KelTerrain::UpdateMaterials);
}

// Refuses a ring whose outline would need too many images, because BuildOutline leaves out a strip
// over the same limit without a message. The estimate is 1.5 times perimeter times images per
// unit: a perimeter of 100 at 0.5 images per unit gives 75. With no skin, outline, atlas or second
// point there is nothing to measure and the check passes.
void KelTerrain::checkFields() const {
    if (!_collection || _collection->Skins.empty() || Vertices.size() < 2) return;
    const int last = static_cast<int>(_collection->Skins.size()) - 1;
    // Clamped locally because this method is const, while SkinIndex() writes the clamped value
    // back. The test for empty Skins above keeps the upper bound from falling below the lower one.
    const Skin& skin = _collection->Skins[static_cast<std::size_t>(std::clamp(_skinIndex, 0, last))];
    if (skin.Outlines.empty() || !skin.OutlineAtlasTexture()) return;
    double perimeter = 0.0;
    for (std::size_t i = 0; i < Vertices.size(); ++i)
        perimeter += glm::length(Vertices[(i + 1) % Vertices.size()] - Vertices[i]);
    for (const Outline& outline : skin.Outlines) {
        const glm::vec3 scale = GetTextureScale(*skin.OutlineAtlasTexture(), outline.MainSegment().get());
        // A missing segment has scale 0 and a zero-sized one a non-finite scale; BuildOutline
        // draws nothing for either, so they need no images.
        if (!std::isfinite(scale.x) || scale.x <= 0.0f) continue;
        // A smoothed ring runs a little longer than its control polygon.
        const double tiles = 1.5 * perimeter * static_cast<double>(scale.x);
        if (tiles > static_cast<double>(kMaxOutlineTiles))
            throw FieldError("the ring is too long for its skin: an outline would need about " +
                                 std::to_string(static_cast<long long>(tiles)) + " images, at most " +
                                 std::to_string(static_cast<int>(kMaxOutlineTiles)) + " are allowed",
                             "/Vertices");
    }
}

void KelTerrain::onCreate() {
    renderer();
    // Rebuild clears the held mesh in place, so the terrain starts with a mesh of its own. One
    // shared with another MeshFilter would be emptied along with it.
    holder().mesh = std::make_shared<Mesh>();
    Rebuild();
}

MeshFilter& KelTerrain::holder() {
    if (auto* h = getComponent<MeshFilter>()) return *h;
    return object().addComponent<MeshFilter>();
}

MeshRenderer& KelTerrain::renderer() {
    if (auto* r = getComponent<MeshRenderer>()) return *r;
    return object().addComponent<MeshRenderer>();
}

std::shared_ptr<Mesh> KelTerrain::mesh() const {
    const auto* h = getComponent<MeshFilter>();
    return h ? h->mesh : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Properties

void KelTerrain::SetColor(const glm::vec4& value) {
    const glm::vec4 d = value - _color;
    // This is the squared distance, so 1e-10 stands for a change of about 0.00001; anything
    // smaller is dropped and not stored. A larger change needs a full Rebuild, because the colour
    // is written into the mesh's vertices.
    if (d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f) return;
    _color = value;
    Rebuild();
}

// Searches the object only while the cached handle is empty, so a collider that is already there
// is adopted and not doubled. SetColliderType uses this form to avoid creating a component just to
// destroy it.
MeshCollider3D* KelTerrain::existingCollider3D() {
    if (!_collider3D) _collider3D.reset(getComponent<MeshCollider3D>());
    return _collider3D.get();
}

PolygonCollider2D* KelTerrain::existingCollider2D() {
    if (!_collider2D) _collider2D.reset(getComponent<PolygonCollider2D>());
    return _collider2D.get();
}

MeshCollider3D& KelTerrain::Collider3D() {
    if (auto* c = existingCollider3D()) return *c;
    auto& c = object().addComponent<MeshCollider3D>();
    _collider3D.reset(&c);
    return c;
}

PolygonCollider2D& KelTerrain::Collider2D() {
    if (auto* c = existingCollider2D()) return *c;
    auto& c = object().addComponent<PolygonCollider2D>();
    _collider2D.reset(&c);
    return c;
}

// Destroys the collider of the old kind and empties its handle, so that a later lookup starts
// afresh. The new kind is not made here: the next Rebuild adds and shapes it.
void KelTerrain::SetColliderType(ColliderOption value) {
    if (value == _colliderType) return;
    if (_colliderType == ColliderOption::Collider_2D) {
        if (auto* c = existingCollider2D()) object().destroyComponent(*c);
        _collider2D.reset();
    } else if (_colliderType == ColliderOption::Collider_3D) {
        if (auto* c = existingCollider3D()) object().destroyComponent(*c);
        _collider3D.reset();
    }
    _colliderType = value;
}

// Writes the clamped index back, so an index left too high by a shorter collection is corrected on
// first use. Without a collection it returns -1 and leaves the stored value alone.
int KelTerrain::SkinIndex() {
    if (!_collection) return -1;
    // Clamp in the order low bound, then high bound: with no skins the index reads -1.
    const int last = static_cast<int>(_collection->Skins.size()) - 1;
    if (_skinIndex < 0)
        _skinIndex = 0;
    else if (_skinIndex > last)
        _skinIndex = last;
    return _skinIndex;
}

void KelTerrain::SetSkinIndex(int value) {
    if (value == _skinIndex) return;
    _skinIndex = value;
    UpdateMaterials();
    Rebuild();
}

glm::vec2& KelTerrain::operator[](int index) {
    // Shares the wrapping of the const overload; the cast only gives back the write access that
    // this non-const object already grants.
    return const_cast<glm::vec2&>(static_cast<const KelTerrain&>(*this)[index]);
}

const glm::vec2& KelTerrain::operator[](int index) const {
    const int count = static_cast<int>(Vertices.size());
    if (count == 0) throw std::out_of_range("KelTerrain has no control points");
    // Wraps the index round the ring: with 4 points, 4 gives 0, -1 gives 3, and -6 leaves a
    // remainder of -2, which the next line lifts to 2. The smoothing code relies on this to read
    // across the seam.
    int i = (index + count) % count;
    if (i < 0) i += count;
    return Vertices[static_cast<std::size_t>(i)];
}

tw::Plane KelTerrain::Plane() const {
    return tw::Plane(transform().forward(), transform().position());
}

// ---------------------------------------------------------------------------------------------
// Operations

bool KelTerrain::SetSkin(std::string_view skinName) {
    int index = 0;
    if (!_collection || !_collection->GetSkinIndex(skinName, index)) {
        runtime().log().error("SetSkin - Skin not found in collection: " + std::string(skinName), &object());
        return false;
    }
    SetSkinIndex(index);
    return true;
}

void KelTerrain::SetSkin(std::shared_ptr<KelSkinCollection> newCollection, int skinIndex) {
    if (newCollection != _collection) {
        _collection = std::move(newCollection);
        // Differs from every valid index, so SetSkinIndex does not return early when the new
        // collection is used at the same index as the old one.
        _skinIndex = -1;
    }
    SetSkinIndex(skinIndex);
}

bool KelTerrain::SetSkin(std::shared_ptr<KelSkinCollection> newCollection, std::string_view skinName) {
    int index = 0;
    // The name is looked up before anything is stored, so a failed lookup leaves the terrain with
    // its old collection and skin.
    if (!newCollection || !newCollection->GetSkinIndex(skinName, index)) {
        runtime().log().error("SetSkin - Skin not found in collection: " + std::string(skinName), &object());
        return false;
    }
    SetSkin(std::move(newCollection), index);
    return true;
}

// Gives the x and y of the point where the ray meets the terrain's plane, in the ray's own space.
// A miss sets pos to zero, which a hit can also give, so callers must test the result.
bool KelTerrain::RaycastToPlane(const Ray& value, glm::vec2& pos) const {
    float enter = 0.0f;
    if (!Plane().raycast(value, enter)) {
        pos = glm::vec2(0.0f);
        return false;
    }
    const glm::vec3 hit = value.point(enter);
    pos = glm::vec2(hit.x, hit.y);
    return true;
}

// The fill material comes first and the outline material second, in the order in which Rebuild
// appends the two meshes. The condition has to match the one in Rebuild, or the renderer would
// hold a material without a submesh or the reverse.
void KelTerrain::UpdateMaterials() {
    if (!_collection || _collection->Skins.empty()) return;
    const Skin& skin = _collection->Skins[static_cast<std::size_t>(SkinIndex())];
    if (!skin.Outlines.empty() && skin.OutlineAtlasTexture())
        renderer().setMaterials({skin.Material(), skin.OutlineMaterial()});
    else
        renderer().setMaterials({skin.Material()});
}

// ---------------------------------------------------------------------------------------------
// Geometry helpers

float KelTerrain::GetLineProjectionLength(glm::vec2 a, glm::vec2 dir, glm::vec2 point) {
    // t marks the foot of the perpendicular on the endless line through a. For a = (0, 0), dir =
    // (4, 0) and point = (1, 3), t is 0.25 and the distance 3. dir need not have unit length, but
    // it must not be zero, as its squared length is the divisor.
    const float t = glm::dot(dir, point - a) / glm::dot(dir, dir);
    const glm::vec2 d = point - (a + dir * t);
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// Turns dir by a quarter circle and ignores its z: (1, 0, 0) gives (0, -1, 0) with the flag set
// and (0, 1, 0) without it.
glm::vec3 KelTerrain::GetNormal(glm::vec3 dir, bool clockWise) {
    const glm::vec3 n = terrain_math::normalizedOrZero(glm::vec3(dir.y, -dir.x, 0.0f));
    return clockWise ? n : -n;
}

glm::vec3 KelTerrain::GetTextureScale(float width, float height) const {
    const KelSkinCollection defaults;
    const KelSkinCollection& c = _collection ? *_collection : defaults;
    // The result counts image copies per unit, so its inverse is the image's size in units. With
    // ScreenHeight 1000 and CameraOrthoSize 5 a unit holds 100 pixels; an image 200 wide and 50
    // high then gives a = 2 and the scale (0.5, 2), which means 2 units by 0.5.
    const float a = static_cast<float>(c.ScreenHeight) / height / (c.CameraOrthoSize + c.CameraOrthoSize);
    return {height / width * a, a, 0.0f};
}

glm::vec3 KelTerrain::GetTextureScale(const TerrainTexture& texture) const {
    return GetTextureScale(static_cast<float>(texture.width), static_cast<float>(texture.height));
}

glm::vec3 KelTerrain::GetTextureScale(const TerrainTexture& atlas, const tw::Segment* segment) const {
    // A zero scale means there is nothing to lay out; callers must test for it before they divide
    // by it.
    if (!segment) return glm::vec3(0.0f);
    return GetTextureScale(segment->TextureRect.width * static_cast<float>(atlas.width),
                           segment->TextureRect.height * static_cast<float>(atlas.height));
}

// ---------------------------------------------------------------------------------------------
// Smoothing

void KelTerrain::Interpolate(int index, float x, glm::vec2& pos, glm::vec2& tangent) const {
    // this[index - 1] .. this[index + 2], taken cyclically with one division.
    const int count = static_cast<int>(Vertices.size());
    // operator[] does the wrapping, and the address it returns is turned back into a position.
    // From there each neighbour needs one comparison to cross the seam. An empty ring throws here,
    // before any neighbour is read.
    const int i1 = &(*this)[index] - Vertices.data();
    const int i2 = i1 + 1 == count ? 0 : i1 + 1;
    const glm::vec2 p0 = Vertices[static_cast<std::size_t>(i1 == 0 ? count - 1 : i1 - 1)];
    const glm::vec2 p1 = Vertices[static_cast<std::size_t>(i1)];
    const glm::vec2 p2 = Vertices[static_cast<std::size_t>(i2)];
    const glm::vec2 p3 = Vertices[static_cast<std::size_t>(i2 + 1 == count ? 0 : i2 + 1)];
    // A Catmull-Rom curve: x = 0 gives p1 and x = 1 gives p2, so the smoothed ring still passes
    // through the control points, while p0 and p3 shape the bend.
    pos = p1 +
          x * 0.5f *
              ((p2 - p0) + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3 + (p3 + 3.0f * (p1 - p2) - p0) * x) * x);
    // The derivative of pos by x, not normalized: half of p2 - p0 at x = 0 and half of p3 - p1 at
    // x = 1, so neighbouring pieces meet without a kink.
    tangent = -0.5f * ((p0 - 3.0f * p1 + 3.0f * p2 - p3) * (3.0f * x * x) -
                       (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * (2.0f * x) + p0 - p2);
}

// Adds the points between left and right by halving the stretch until it is flat enough. dist is
// half the stretch's width in x: it starts at 0.5 and halves at each level until 0.0078 ends the
// descent, so one control edge gains at most six levels, or 63 points. The end points themselves
// are left to the caller.
bool KelTerrain::SmoothInterpolate(int index, glm::vec2 left, glm::vec2 right, float len, float x,
                                   float dist) {
    // The tests in an order that skips work whose result cannot matter: below the finest step
    // nothing else counts, and an offset term that alone reaches the threshold already fails it
    // (the angle is never negative), and the angle is compared through its cosine where that decides.
    if (dist < 0.01f) return false;
    glm::vec2 pos, tangent;
    Interpolate(index, x, pos, tangent);
    const float off = GetLineProjectionLength(left, right - left, pos);
    // The offset as a percentage of the whole control edge, since len is passed down unchanged.
    // With Smoothness 50 the threshold is 2.55, so an offset of 3 percent splits the stretch
    // whatever the angle.
    const float offTerm = off * 100.0f / len;
    const float threshold = (101.0f - Smoothness) * 0.05f;
    if (!(offTerm >= threshold) && terrain_math::angleSumBelow(right - left, tangent, offTerm, threshold))
        return false; // flat enough
    // h is both the shift to the middle of each half and the new half-width. Left half, middle
    // point, right half: this order appends the points with rising x, which the ring needs.
    const float h = dist * 0.5f;
    SmoothInterpolate(index, left, pos, len, x - h, h);
    SmothedVertices.push_back(pos);
    SmoothInterpolate(index, pos, right, len, x + h, h);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Rebuild

void KelTerrain::Rebuild() {
    // Without a skin nothing is touched, so the last mesh and collider stay in place.
    if (!_collection || _collection->Skins.empty()) return;
    const Skin& skin = _collection->Skins[static_cast<std::size_t>(SkinIndex())];
    UpdateMaterials();

    SmothedVertices.clear();
    if (Smooth) {
        const int count = static_cast<int>(Vertices.size());
        for (int i = 0; i < count; ++i) {
            // Pushes only the start of each edge, as its end is pushed by the next turn. For the
            // last edge, i + 1 wraps to point 0.
            SmothedVertices.push_back((*this)[i]);
            const glm::vec2 a = (*this)[i], b = (*this)[i + 1];
            SmoothInterpolate(i, a, b, glm::length(a - b), 0.5f, 0.5f);
        }
    }
    const std::vector<glm::vec2>& ring2D = Smooth ? SmothedVertices : Vertices;
    std::vector<glm::vec3> ring;
    ring.reserve(ring2D.size());
    for (glm::vec2 p : ring2D)
        ring.emplace_back(p, 0.0f);

    MeshFilter& h = holder();
    std::shared_ptr<Mesh> held = h.mesh ? h.mesh : std::make_shared<Mesh>();
    held->clear();
    // Fewer than three points enclose no area; the filter keeps the mesh just cleared, so the old
    // shape disappears.
    if (ring.size() < 3) {
        h.mesh = held;
        return;
    }

    // The fill: the ring itself, tiled in local space at the reference pixel density.
    auto fill = std::make_shared<Mesh>();
    // Texture coordinates come from a point's position and not from its place in the ring, so
    // moving one point leaves the pattern still elsewhere. Without a texture, one unit counts as
    // one copy.
    const glm::vec3 s = skin.Texture() ? GetTextureScale(*skin.Texture()) : glm::vec3(1.0f);
    fill->vertices = ring;
    fill->uv.reserve(ring.size());
    for (const auto& p : ring)
        fill->uv.emplace_back(s.x * p.x, s.y * p.y);
    fill->colors.assign(ring.size(), _color);
    fill->normals.assign(ring.size(), glm::vec3(0.0f, 0.0f, -1.0f));
    bool clockwise = true;
    // BuildOutline and the collider band below take the same flag, so that normals and winding
    // follow one answer about the ring's turn.
    const std::vector<std::int32_t> triangles = KelTriangulator::Triangulate(ring, clockwise);
    fill->submeshes.emplace_back(triangles.begin(), triangles.end());
    fill->touch();

    std::shared_ptr<Mesh> result = fill;
    if (!skin.Outlines.empty() && skin.OutlineAtlasTexture()) {
        held->append(*fill); // into the held mesh's lists, whose room lasts from one rebuild to the next
        held->append(*BuildOutline(ring, clockwise, skin));
        result = held;
    }

    if (_colliderType == ColliderOption::Collider_2D) Collider2D().setPoints(ring2D);

    if (_colliderType == ColliderOption::Collider_3D) {
        // A band around the ring, extruded along z; the last pair of vertices repeats the first.
        auto band = std::make_shared<Mesh>();
        const std::size_t n = ring.size();
        band->vertices.reserve(2 * n + 2);
        // Running to k = n repeats the first pair, so each quad can use b to b + 3 without
        // wrapping. A ring of 4 points gives 10 vertices, and the last quad uses 6 to 9.
        for (std::size_t k = 0; k <= n; ++k) {
            const glm::vec3 p = ring[k % n];
            band->vertices.emplace_back(p.x, p.y, p.z + ColliderOffset);
            band->vertices.emplace_back(p.x, p.y, p.z + ColliderOffset + ColliderWidth);
        }
        auto& tris = band->submeshes.emplace_back();
        tris.reserve(6 * n);
        for (std::uint32_t k = 0; k < n; ++k) {
            const std::uint32_t b = 2 * k;
            if (!clockwise)
                tris.insert(tris.end(), {b, b + 1, b + 2, b + 3, b + 2, b + 1});
            else
                tris.insert(tris.end(), {b + 2, b + 1, b, b + 1, b + 2, b + 3});
        }
        Collider3D().setSharedMesh(band);
    }

    h.mesh = result;
}

// ---------------------------------------------------------------------------------------------
// Outline strips

namespace {
// Turns away the zero scale of a missing segment and the infinite or NaN scale of an empty image
// rectangle, before 1 / scale is used as a length.
bool usableScale(glm::vec3 s) {
    return std::isfinite(s.x) && std::isfinite(s.y) && s.x > 0.0f && s.y > 0.0f;
}
} // namespace

// Handles each outline in four passes: it groups suitable edges into runs, turns each run into
// cross-sections, cuts these so that a whole number of images fits, and emits two vertices per
// cross-section. The skin must have an outline atlas, which Rebuild checks before the call.
std::shared_ptr<Mesh> KelTerrain::BuildOutline(const std::vector<glm::vec3>& meshVertecies, bool clockwise,
                                               const Skin& skin) {
    using terrain_math::normalizedOrZero;
    const int n = static_cast<int>(meshVertecies.size());
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> triangles;
    vertices.reserve(static_cast<std::size_t>(2 * n + 2));
    uvs.reserve(static_cast<std::size_t>(2 * n + 2));
    triangles.reserve(static_cast<std::size_t>(6 * n));

    std::vector<Edge> edges(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const glm::vec3 a = meshVertecies[static_cast<std::size_t>(i)];
        const glm::vec3 b = meshVertecies[static_cast<std::size_t>((i + 1) % n)];
        Edge& e = edges[static_cast<std::size_t>(i)];
        e.StartPosition = {a.x, a.y};
        e.EndPosition = {b.x, b.y};
        e.Normal = glm::vec2(GetNormal(b - a, clockwise));
        e.Length = glm::length(b - a);
    }
    auto edge = [&](int i) -> const Edge& {
        return edges[static_cast<std::size_t>(i < 0 ? i + n : i >= n ? i - n : i)]; // i is within one lap
    };
    const TerrainTexture& atlas = *skin.OutlineAtlasTexture();

    // The strips all lie at z = 0 in one index list, so this order settles which covers which: the
    // first outline's triangles come last.
    for (auto it = skin.Outlines.rbegin(); it != skin.Outlines.rend(); ++it) {
        const Outline& outline = *it;
        // Keeps the segments alive for this pass, as the cross-sections store raw pointers to them
        // until the triangles are written.
        const std::shared_ptr<tw::Segment> mainHeld = outline.MainSegment();
        const std::shared_ptr<tw::Segment> leftHeld = outline.LeftCapSegment();
        const std::shared_ptr<tw::Segment> rightHeld = outline.RightCapSegment();
        const tw::Segment* main = mainHeld.get();
        const tw::Segment* leftCap = leftHeld.get();
        const tw::Segment* rightCap = rightHeld.get();
        const glm::vec3 mainScale = GetTextureScale(atlas, main);
        const glm::vec3 leftScale = GetTextureScale(atlas, leftCap);
        const glm::vec3 rightScale = GetTextureScale(atlas, rightCap);
        // A missing or zero-sized main image has no size to lay out: nothing to draw.
        if (!usableScale(mainScale)) continue;

        // Runs of consecutive edges facing this outline's way; short gaps are bridged.
        const terrain_math::WithinAngle belongs(outline.Direction, outline.Variation);
        // A run that reaches the ring's seam goes on across it: it is measured together with the
        // belonging edges on the seam's other side, wherever the ring happens to start.
        float lead = 0.0f, trail = 0.0f;
        int leading = 0;
        while (leading < n && belongs(edge(leading).Normal))
            lead += edge(leading++).Length;
        // Stops at leading so that no edge is counted on both sides of the seam; if every edge
        // belongs, trail stays 0.
        for (int i = n - 1; i >= leading && belongs(edge(i).Normal); --i)
            trail += edge(i).Length;
        const bool everyEdge = leading == n;
        std::vector<std::vector<int>> runs;
        std::vector<int> run;
        float runLength = 0.0f, gapLength = 0.0f;
        for (int i = 0; i < n; ++i) {
            const Edge& e = edge(i);
            if (belongs(e.Normal)) {
                if (gapLength > 0.0f) {
                    gapLength = 0.0f;
                    // The gap was too short to close the run, so its edges join the strip although
                    // they face another way.
                    if (!run.empty() && run.back() < i)
                        for (int g = run.back() + 1; g < i; ++g) {
                            run.push_back(g);
                            runLength += edge(g).Length;
                        }
                }
                run.push_back(i);
                runLength += e.Length;
                // At the ring's end: shorter than the strip is thick, even with what follows the
                // seam, and it is dropped like any other short run.
                if (i == n - 1 && !everyEdge && run.front() != 0 && mainScale.y * (runLength + lead) < 1.0f) {
                    run.clear();
                    runLength = 0.0f;
                }
            } else {
                const float across = !run.empty() && run.front() == 0 ? trail : 0.0f;
                // 1 / mainScale.y is the strip's thickness. With a scale of 2 that is 0.5, so a
                // run of 0.4 gives 0.8 and is dropped, unless it starts at edge 0 and trail makes
                // up the difference.
                if (mainScale.y * (runLength + across) < 1.0f) { // shorter than the strip is thick
                    run.clear();
                    runLength = 0.0f;
                }
                gapLength += e.Length;
                // At the same scale a gap of 0.6 gives 1.2 and ends the run, while one of 0.3
                // leaves it open to be bridged. The gap adds up over consecutive edges.
                if (mainScale.y * gapLength > 1.0f && !run.empty()) {
                    runs.push_back(run);
                    run.clear();
                    runLength = 0.0f;
                }
            }
            if (i == n - 1 && !run.empty()) {
                runs.push_back(run);
                run.clear();
            }
        }
        if (runs.empty()) continue;
        auto holds = [&](int index) {
            for (const auto& r : runs)
                if (std::find(r.begin(), r.end(), index) != r.end()) return true;
            return false;
        };
        // A strip over the seam is stored as two runs, such as {6, 7} and {0, 1} in a ring of 8.
        // Both then use the same averaged normal where they meet and get no caps there, so no
        // break shows.
        const bool seamJoined = holds(0) && holds(n - 1);

        // Cross-sections, mitred where two edges of a strip meet, with caps at the strip's ends.
        const float halfThickness = (1.0f / mainScale.y) * 0.5f;
        std::vector<VertexSequence> sequences;
        for (const auto& r : runs) {
            std::vector<Vertex> list;
            // One cross-section per edge, one for the final end, and two for each of the two caps.
            list.reserve(r.size() + 5);
            float stripLength = 0.0f;
            glm::vec2 previous(0.0f);
            for (std::size_t j = 0; j < r.size(); ++j) {
                const int e = r[j];
                const Edge& ed = edge(e);
                const bool first = j == 0, last = j + 1 == r.size();
                const bool capAtStart = first && (!seamJoined || e != 0);
                const bool capAtEnd = last && (!seamJoined || e != n - 1);
                // The averaged normal keeps unit length and is not stretched, so at a right-angled
                // corner the strip measures about 0.71 of its thickness across the edge.
                const glm::vec2 startNormal =
                    capAtStart ? ed.Normal : normalizedOrZero(ed.Normal + edge(e - 1).Normal);
                const glm::vec2 endNormal =
                    capAtEnd ? ed.Normal : normalizedOrZero(ed.Normal + edge(e + 1).Normal);
                // Displacement counts in half thicknesses: 0 centres the strip on the ring and 1
                // puts its inner side on it.
                const float d = halfThickness * outline.Displacement;
                const glm::vec2 start = ed.StartPosition + startNormal * d;
                const glm::vec2 end = ed.EndPosition + endNormal * d;
                const glm::vec2 dir = normalizedOrZero(end - start);
                if (capAtStart && leftCap->Valid()) {
                    // The cap reaches out beyond the run by its own image width, 1 / leftScale.x.
                    // Its second cross-section is not linked, since the main image starts anew at
                    // the same place.
                    list.push_back({start - dir / leftScale.x, 0.0f, startNormal, true, leftCap});
                    list.push_back({start, 1.0f, startNormal, false, leftCap});
                }
                list.push_back({start, 0.0f, startNormal, true, main});
                if (!first) stripLength += glm::distance(previous, start);
                previous = start;
                if (last) {
                    list.push_back({end, 0.0f, endNormal, false, main});
                    stripLength += glm::distance(previous, end);
                    if (capAtEnd && rightCap->Valid()) {
                        list.push_back({end, 0.0f, endNormal, true, rightCap});
                        list.push_back({end + dir / rightScale.x, 1.0f, endNormal, false, rightCap});
                    }
                }
            }
            sequences.push_back({std::move(list), stripLength});
        }

        // A whole number of main-image copies along each strip, each stretched alike; a copy that
        // would end just short of or past a cross-section is snapped to it while enough remains.
        float tileBudget = kMaxOutlineTiles; // bounds the vertices one outline may add
        for (VertexSequence& seq : sequences) {
            const float exact = mainScale.x * seq.Length;
            if (!(exact > 0.0f) || !std::isfinite(exact)) {
                seq.Vertices.clear(); // no length to lay images along
                continue;
            }
            // A strip 4.6 images long gets 5, and ratio 1.087 makes each copy slightly shorter.
            // Even the shortest strip gets one whole copy.
            const float tiles = std::max(1.0f, terrain_math::roundHalfEven(exact));
            if (tiles > tileBudget) {
                seq.Vertices.clear(); // a strip longer than any level needs is left out
                continue;
            }
            tileBudget -= tiles;
            const float ratio = tiles / exact;
            float consumed = 0.0f, correction = 0.0f, u = 0.0f;
            // Walks the cross-sections in order; what is inserted after one goes out right after it.
            std::vector<Vertex>& in = seq.Vertices;
            std::vector<Vertex> out;
            out.reserve(in.size() + static_cast<std::size_t>(2.0f * tiles) + 2);
            for (std::size_t i = 0; i < in.size(); ++i) {
                Vertex here = std::move(in[i]); // only positions and normals of later ones are read
                if (here.Segment != main) {
                    out.push_back(std::move(here));
                    continue;
                }
                here.TextureCoordX = u;
                if (!here.LinkToNext) {
                    // The strip's last cross-section is set to exactly 1, which absorbs any
                    // rounding left over from the walk.
                    here.TextureCoordX = 1.0f;
                    u = 0.0f;
                    out.push_back(std::move(here));
                    continue;
                }
                // A linked main cross-section has a successor in the list, because each run closes
                // with an unlinked one.
                const Vertex& next = in[i + 1];
                float step = ratio * (mainScale.x * glm::distance(next.Position, here.Position));
                consumed += step;
                step = step + correction * step;
                const float remaining = tiles - consumed;
                const float target = u + step;
                const glm::vec2 herePosition = here.Position, hereNormal = here.Normal;
                out.push_back(std::move(here));
                // Snapping avoids a sliver of image beside a corner. If target is 1.03 with 3
                // images remaining, correction grows by 0.01, so later steps make up the lost
                // 0.03. Near the strip's end too little remains to spread it over.
                if (remaining > 0.5f && std::fabs(target - 1.0f) < 0.05f) {
                    out.push_back({next.Position, 1.0f, next.Normal, false, main}); // this copy ends at next
                    correction += (target - 1.0f) / remaining;
                    u = 0.0f;
                    continue;
                }
                if (target <= 1.0f) {
                    u = target;
                    continue;
                }
                int cuts = 0;
                // The image is only a part of the atlas and cannot repeat by wrapping, so each
                // crossing gets two cross-sections at one point, ending at 1 and restarting at 0.
                // From u = 0.7 with step 1.6, target is 2.3: cuts fall at t = 0.1875 and 0.8125,
                // and u goes on from 0.3.
                for (float c = 1.0f; c < target; c += 1.0f) {
                    const float t = (c - u) / step;
                    const glm::vec2 p = herePosition + (next.Position - herePosition) * t;
                    const glm::vec2 nrm = hereNormal + (next.Normal - hereNormal) * std::clamp(t, 0.0f, 1.0f);
                    out.push_back({p, 1.0f, nrm, false, main});
                    out.push_back({p, 0.0f, nrm, true, main});
                    ++cuts;
                }
                u = target - static_cast<float>(cuts);
            }
            seq.Vertices = std::move(out);
        }

        // Two triangles per linked cross-section, turning clockwise like the fill; the outer
        // point shows the top of the image.
        for (const VertexSequence& seq : sequences)
            for (const Vertex& v : seq.Vertices) {
                if (v.LinkToNext) {
                    // b is the outer vertex about to be added below; b + 2 and b + 3 belong to the
                    // next cross-section, which must therefore follow directly.
                    const auto b = static_cast<std::uint32_t>(vertices.size());
                    if (clockwise)
                        triangles.insert(triangles.end(), {b, b + 1, b + 2, b + 3, b + 2, b + 1});
                    else
                        triangles.insert(triangles.end(), {b + 2, b + 1, b, b + 1, b + 2, b + 3});
                }
                const AtlasRect& r = v.Segment->TextureRect;
                const float x = r.xMin() + v.TextureCoordX * r.width;
                uvs.emplace_back(x, r.yMax());
                uvs.emplace_back(x, r.yMin());
                const glm::vec2 outer = v.Position + halfThickness * v.Normal;
                const glm::vec2 inner = v.Position - halfThickness * v.Normal;
                vertices.emplace_back(outer, 0.0f);
                vertices.emplace_back(inner, 0.0f);
            }
    }

    auto strips = std::make_shared<Mesh>();
    strips->colors.assign(vertices.size(), _color);
    strips->vertices = std::move(vertices);
    strips->uv = std::move(uvs);
    // Added even when no strip was drawn, so the outline material still has its submesh.
    strips->submeshes.push_back(std::move(triangles));
    strips->touch();
    return strips;
}

} // namespace tw

/*
 * Replays a DrawList through OpenGL and keeps the GPU copies that this needs: one program per
 * library shader, textures by id and meshes by address. The constructor builds the programs and
 * the stream buffers; draw refills those buffers, then walks the commands, and texture() and
 * mesh() upload whatever is new or has changed version. pace() limits how far the CPU runs ahead
 * of the GPU, and readPixels fetches the finished picture. OpenGL is called directly throughout,
 * so a context must be current, in the destructor too.
 */
#include "engine/render/GlDevice.hpp"

#include "engine/render/Mesh.hpp"
#include "engine/render/ShaderLibrary.hpp"
#include "engine/render/TextureLibrary.hpp"

#include <epoxy/gl.h>

#include <cstring>
#include <stdexcept>

namespace tw {

namespace {

// Returns a shader object that the caller has to delete. On failure the driver's message is copied
// out before the object is deleted, since it is lost with it, and is thrown with the shader's
// name.
unsigned compile(GLenum stage, const std::string& source, std::string_view name) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error("shader \"" + std::string(name) + "\" does not compile: " + log);
    }
    return s;
}

constexpr int kMeshIdleFrames = 120; // GPU copies of meshes not drawn for this long are dropped

// Describes DrawVertex to the bound vertex array. Each pointer call records the buffer bound to
// GL_ARRAY_BUFFER at that moment, so both must be bound beforehand. Locations 0, 1 and 2 are
// position, texture coordinate and colour, and the shaders must use the same numbers. Colour bytes
// are normalised, so 255 arrives as 1.0.
void setStreamLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                          reinterpret_cast<const void*>(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex),
                          reinterpret_cast<const void*>(offsetof(DrawVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DrawVertex),
                          reinterpret_cast<const void*>(offsetof(DrawVertex, color)));
}

} // namespace

GlDevice::GlDevice(TextureLibrary& textures, bool gles) : textures_(textures), gles_(gles) {
    for (int i = 0; i < ShaderLibrary::kCount; ++i) {
        const std::string_view name = ShaderLibrary::name(i);
        GLuint vs =
            compile(GL_VERTEX_SHADER, ShaderLibrary::source(i, ShaderLibrary::Stage::Vertex, gles_), name);
        GLuint fs = compile(GL_FRAGMENT_SHADER,
                            ShaderLibrary::source(i, ShaderLibrary::Stage::Fragment, gles_), name);
        GLuint p = glCreateProgram();
        glAttachShader(p, vs);
        glAttachShader(p, fs);
        glLinkProgram(p);
        // The linked program no longer needs the shader objects; OpenGL keeps them until the
        // program they are attached to is deleted.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(p, sizeof log, nullptr, log);
            glDeleteProgram(p);
            throw std::runtime_error("shader \"" + std::string(name) + "\" does not link: " + log);
        }
        Program& prog = programs_[static_cast<std::size_t>(i)];
        prog.id = p;
        // A uniform that a shader does not use has location -1, and OpenGL ignores writes to it,
        // so draw can set the same uniforms for all programs.
        prog.viewProjection = glGetUniformLocation(p, "u_viewProjection");
        prog.model = glGetUniformLocation(p, "u_model");
        prog.tint = glGetUniformLocation(p, "u_tint");
        prog.texture = glGetUniformLocation(p, "u_mainTexture");
        // glUniform calls act on the current program, so it must be in use before its sampler is
        // pointed at texture unit 0. That setting stays with the program and is not repeated in
        // draw.
        glUseProgram(p);
        glUniform1i(prog.texture, 0);
    }
    glUseProgram(0);

    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamVbo_);
    glGenBuffers(1, &streamEbo_);
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    // The index buffer binding is stored in the vertex array, so it must be made while that array
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamEbo_);
    setStreamLayout();
    glBindVertexArray(0);
}

GlDevice::~GlDevice() {
    for (void* fence : inFlight_)
        glDeleteSync(static_cast<GLsync>(fence));
    for (auto& [key, g] : meshes_)
        release(g);
    for (auto& t : gpuTextures_)
        if (t.id) glDeleteTextures(1, &t.id);
    glDeleteBuffers(1, &streamVbo_);
    glDeleteBuffers(1, &streamEbo_);
    glDeleteVertexArrays(1, &streamVao_);
    for (auto& p : programs_)
        if (p.id) glDeleteProgram(p.id);
}

// Returns the GPU texture for `id`, uploading it on first use or when the library's version has
// moved on. An upload leaves the texture bound to the active unit.
unsigned GlDevice::texture(TextureId id) {
    // Ids index the vector directly: asking for id 7 when it holds 3 entries grows it to 8, and
    // the new ones stay without a texture until they are used.
    if (gpuTextures_.size() <= id) gpuTextures_.resize(id + 1);
    GpuTexture& g = gpuTextures_[id];
    if (g.id && g.version == textures_.version(id)) return g.id;
    const Image& img = textures_.pixels(id);
    // A texture without pixels is shown as white, so its quads still appear in their own colour.
    // The version is stored all the same, so the upload is not repeated every frame.
    const Image& src = img.empty() ? textures_.pixels(TextureLibrary::kWhite) : img;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Rows go up bottom first, so that v = 0 is the bottom of the image as texture coordinates expect.
    std::vector<std::uint8_t> flipped(src.rgba.size());
    const std::size_t row = static_cast<std::size_t>(src.width) * 4;
    // With a height of 3, rows 0, 1, 2 land in rows 2, 1, 0.
    for (int y = 0; y < src.height; ++y)
        std::memcpy(flipped.data() + static_cast<std::size_t>(src.height - 1 - y) * row,
                    src.rgba.data() + static_cast<std::size_t>(y) * row, row);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, src.width, src.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    const bool repeat = textures_.repeats(id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Mipmaps are made for repeating textures only. The others need a filter without mipmaps,
    // because the OpenGL default expects them and a texture lacking them counts as incomplete and
    // does not sample properly.
    if (repeat) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    g.version = textures_.version(id);
    ++stats_.textureUploads;
    return g.id;
}

// Zeroing the names marks the entry as not uploaded, which is what mesh() tests.
void GlDevice::release(GpuMesh& g) {
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ebo);
    glDeleteVertexArrays(1, &g.vao);
    g.vao = g.vbo = g.ebo = 0;
}

// Returns the GPU copy of `m`, creating or refreshing it when needed. The map is keyed by address,
// and a weak reference tells whether the entry still belongs to this mesh without keeping the mesh
// alive.
GlDevice::GpuMesh& GlDevice::mesh(const std::shared_ptr<const Mesh>& m) {
    GpuMesh& g = meshes_[m.get()];
    // Set before the early return, so that a mesh drawn without a new upload also counts as used.
    g.lastUsed = frame_;
    // A mesh freed and another made at the same address must not reuse the old upload.
    const bool same = !g.source.expired() && g.source.lock() == m;
    if (g.vao && same && g.version == m->version) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        setStreamLayout();
    } else {
        // Binding the vertex array brings back its index buffer but not GL_ARRAY_BUFFER, so the
        // vertex buffer is bound by hand. The layout is already recorded and stays valid, because
        // the buffer names do not change.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    std::vector<DrawVertex> verts(m->vertices.size());
    // Texture coordinates and colours may be shorter than the positions: missing ones become (0,
    // 0) and opaque white.
    for (std::size_t i = 0; i < verts.size(); ++i)
        verts[i] = {m->vertices[i], i < m->uv.size() ? m->uv[i] : glm::vec2(0.0f),
                    i < m->colors.size() ? DrawList::pack(m->colors[i]) : 0xffffffffu};
    std::vector<std::uint32_t> idx;
    // All submeshes share one index buffer, and this records where each begins. Sizes of 36, 6 and
    // 12 give starts of 0, 36 and 42.
    g.submeshStart.clear();
    for (const auto& s : m->submeshes) {
        g.submeshStart.push_back(static_cast<std::uint32_t>(idx.size()));
        idx.insert(idx.end(), s.begin(), s.end());
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(DrawVertex)), verts.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
    // Unbound so that later buffer calls cannot alter this mesh's vertex array. The caller has to
    // bind it again to draw.
    glBindVertexArray(0);
    g.source = m;
    g.version = m->version;
    ++stats_.meshUploads;
    return g;
}

// Adds a fence after the commands issued so far and, once more than kFramesInFlight are waiting,
// blocks until the oldest has passed. It is meant to run once per frame, as each call counts as
// one frame.
void GlDevice::pace() {
#ifdef __EMSCRIPTEN__
    return; // the browser paces frames itself, and WebGL may not wait on a fence
#endif
    inFlight_.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
    if (inFlight_.size() <= kFramesInFlight) return;
    auto oldest = static_cast<GLsync>(inFlight_.front());
    // The flush bit makes sure the fence has been sent to the GPU; without it the wait might not
    // end before the timeout. That timeout is in nanoseconds, so a stalled GPU holds the program
    // for ten seconds at most.
    glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64{10'000'000'000});
    glDeleteSync(oldest);
    inFlight_.erase(inFlight_.begin());
}

void GlDevice::draw(const DrawList& list, glm::ivec2 viewport) {
    // Advanced before any mesh is looked up, so that meshes used now carry this frame's number in
    // the clean-up at the end.
    ++frame_;
    stats_ = FrameStats{};
    glViewport(0, 0, viewport.x, viewport.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    const glm::vec4 c = list.clearColor();
    // Colour is multiplied by alpha to match the blending below, while the target itself stays
    // opaque: (1, 0.5, 0, 0.5) clears to (0.5, 0.25, 0, 1).
    glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    // This also selects the stream's index buffer, which the second upload below writes to.
    // Replacing both stores whole lets the driver hand out new memory while the GPU still reads
    // the last frame's.
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(DrawVertex)),
                 list.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.indices().size() * sizeof(std::uint32_t)),
                 list.indices().data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);

    // Program and blend state are remembered so that they change only when a command differs; -1
    // matches no shader, so the first command always binds one.
    int boundProgram = -1;
    bool blending = false;
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // premultiplied colour throughout
    const glm::mat4 identity(1.0f);
    for (const DrawCommand& cmd : list.commands()) {
        const Program& p = programs_[static_cast<std::size_t>(cmd.shader)];
        if (boundProgram != cmd.shader) {
            glUseProgram(p.id);
            boundProgram = cmd.shader;
        }
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE,
                           &list.passes()[static_cast<std::size_t>(cmd.pass)][0][0]);
        // Stream vertices are already in the space of their pass, so they get the identity; a mesh
        // brings its own matrix.
        glUniformMatrix4fv(p.model, 1, GL_FALSE, cmd.mesh ? &cmd.model[0][0] : &identity[0][0]);
        glUniform4f(p.tint, cmd.tint.r, cmd.tint.g, cmd.tint.b, cmd.tint.a);
        const bool wantBlend = ShaderLibrary::blend(cmd.shader) == BlendMode::Alpha;
        if (wantBlend != blending) {
            if (wantBlend)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            blending = wantBlend;
        }
        glBindTexture(GL_TEXTURE_2D, texture(cmd.texture));
        if (cmd.mesh) {
            // May upload, and then leaves no vertex array bound, so the mesh's own is bound after
            // it. The start offset is in bytes: a submesh starting at index 36 begins at byte 144.
            GpuMesh& g = mesh(cmd.mesh);
            glBindVertexArray(g.vao);
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(cmd.count), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(g.submeshStart[cmd.submesh]) *
                                              sizeof(std::uint32_t)));
            // Puts the stream back for the next command, which may be a range of quads.
            glBindVertexArray(streamVao_);
        } else {
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(cmd.first) *
                                                         sizeof(std::uint32_t)));
        }
        ++stats_.drawCalls;
        stats_.triangles += static_cast<int>(cmd.count / 3);
    }
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);

    // Runs after the draw calls, so nothing in this list still needs an entry that goes. A mesh
    // last drawn in frame 10 is dropped in frame 131, and one whose source is gone is dropped at
    // once.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > kMeshIdleFrames || it->second.source.expired()) {
            release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Copies the bound framebuffer into an image, so it has to run while the drawn picture is still
// there. Reading waits for the GPU to finish, which makes it slow for use in every frame.
Image GlDevice::readPixels(glm::ivec2 viewport) const {
    Image out;
    out.width = viewport.x;
    out.height = viewport.y;
    out.rgba.resize(static_cast<std::size_t>(viewport.x) * viewport.y * 4);
    std::vector<std::uint8_t> raw(out.rgba.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, viewport.x, viewport.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const std::size_t row = static_cast<std::size_t>(viewport.x) * 4;
    // OpenGL returns the bottom row first and Image keeps the top row first, so the rows are
    // reversed, as in texture().
    for (int y = 0; y < viewport.y; ++y)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * row,
                    raw.data() + static_cast<std::size_t>(viewport.y - 1 - y) * row, row);
    // Alpha is every fourth byte, starting at 3. It is set to opaque whatever the shaders left in
    // the framebuffer.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
    return out;
}

} // namespace tw

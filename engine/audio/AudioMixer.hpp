#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace tw {

/// The sound output: an SDL_mixer device, the decoded clips and the mixer channels. When no device
/// can be opened at all it stays closed and every call is a no-op, so the game runs silently.
class AudioMixer {
public:
    AudioMixer() = default;
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// Opens the device. `dummyOnly` uses SDL's dummy driver (headless runs); otherwise the system's
    /// driver is tried first and the dummy driver after it. Returns whether a device is open.
    bool open(bool dummyOnly);
    bool isOpen() const { return open_; }
    /// The SDL audio driver in use ("dummy", "pulseaudio", ...), empty when closed.
    const std::string& driver() const { return driver_; }

    /// A decoded clip: null when the device is closed or the file cannot be decoded (see lastError).
    Mix_Chunk* load(const std::filesystem::path& file);
    /// Playing time of a decoded clip in seconds.
    double length(const Mix_Chunk* chunk) const;
    const std::string& lastError() const { return lastError_; }

    /// Starts a clip on a free channel; returns the channel, or -1 when none could be had.
    int play(Mix_Chunk* chunk, bool loop, float volume);
    /// Whether `channel` is still playing `chunk` (a channel may have been given to another clip since).
    bool owns(int channel, const Mix_Chunk* chunk) const;
    void halt(int channel);
    void setPaused(int channel, bool paused);
    void setVolume(int channel, float volume);
    void setMasterVolume(float volume);

private:
    void close();
    struct ChunkFree {
        void operator()(Mix_Chunk* c) const;
    };
    bool open_ = false;
    bool sdlAudio_ = false;
    int frequency_ = 0;
    int channels_ = 0;
    int bytesPerSample_ = 2;
    std::string driver_;
    std::string lastError_;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;
};

} // namespace tw

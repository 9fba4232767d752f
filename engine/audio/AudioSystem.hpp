#pragma once

#include "engine/audio/AudioClipRef.hpp"
#include "engine/audio/AudioListener.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/System.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace tw {

class AudioMixer;
class AudioSource;
class Runtime;

/// Plays the clips of audio sources. Each sound playing is a voice with its own clock: voices advance
/// with real frame time (sound goes on at time scale 0) and hold while the listener is paused, so
/// "is it still playing" has the same answer on every run, device or not. The output device opens
/// on the first sound: SDL's dummy driver when there is no window, the system's driver otherwise;
/// with no device at all the game runs silently. Headless runs open no device at all: clip lengths
/// come from the files and sounds are only traced. Every clip played is a `sound` event in the trace.
class AudioSystem : public System {
public:
    SystemPhase phase() const override { return SystemPhase::Sound; }
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;

    AudioListener& listener() { return listener_; }
    const AudioListener& listener() const { return listener_; }

    /// Headless runs: no output device, no mixer; voices keep their clocks. Must be set before the
    /// first sound.
    void setHeadless(bool headless) { headless_ = headless; }
    /// The file a clip path names (found by the asset service; without an extension .wav, then
    /// .ogg), or nothing when there is none.
    std::optional<std::filesystem::path> resolve(const AudioClipRef& clip) const;

    /// Opens the output now (otherwise done on the first sound, never in headless runs); returns whether
    /// a device is open.
    bool openDevice();
    bool deviceOpen() const;
    /// Playing time of a clip in seconds (0 when it cannot be decoded or no device is open).
    double clipLength(const AudioClipRef& clip);

    /// Starts `clip` on `source`. The main voice is the source's own clip (play()); one-shots add
    /// voices beside it.
    void play(AudioSource& source, const AudioClipRef& clip, bool loop, bool mainVoice);
    /// Stops the voices of `source` (only its main voice when `mainOnly`).
    void stop(const AudioSource& source, bool mainOnly = false);
    bool isPlaying(const AudioSource& source) const;
    /// Voices playing or held, over all sources.
    std::size_t voiceCount() const { return voices_.size(); }

    void frameEnd(Runtime& rt) override;

private:
    struct Voice {
        Ref<AudioSource> source;
        const AudioSource* owner; // identity for stop() when the handle has gone empty
        Mix_Chunk* chunk;
        double length;
        double position;
        bool loop;
        bool main;
        int channel;
        float volume; // source volume last sent to the channel
    };
    struct LoadedClip {
        Mix_Chunk* chunk = nullptr;
        double length = 0.0;
    };
    const LoadedClip& load(const AudioClipRef& clip);
    void applyListener();
    void halt(Voice& v);

    Runtime& runtime_;
    AudioListener listener_;
    std::unique_ptr<AudioMixer> mixer_;
    bool headless_ = false;
    bool triedOpen_ = false;
    std::map<std::string, LoadedClip> clips_;
    std::vector<Voice> voices_;
};

} // namespace tw

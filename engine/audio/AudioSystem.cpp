/*
 * Tracks each sound as a voice with its own clock, whether or not a mixer channel is sounding it.
 * play loads the clip through a cache and adds a voice; frameEnd advances the clocks and removes
 * voices that have ended or lost their source; isPlaying looks at the voices alone. Listener
 * changes reach the mixer through applyListener.
 */
#include "engine/audio/AudioSystem.hpp"

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/content/AssetService.hpp"
#include "engine/core/Runtime.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace tw {

AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime), mixer_(std::make_unique<AudioMixer>()) {
    listener_.setChangeHandler([this] { applyListener(); });
}

AudioSystem::~AudioSystem() {
    // Voices and clips hold pointers to chunks the mixer owns, so the mixer goes last.
    voices_.clear();
    clips_.clear();
    mixer_.reset();
}

std::optional<std::filesystem::path> AudioSystem::resolve(const AudioClipRef& clip) const {
    static const std::vector<std::string> kExtensions{".wav", ".ogg"};
    return assets(runtime_).resolve(clip.path, kExtensions);
}

bool AudioSystem::openDevice() {
    if (mixer_->isOpen()) return true;
    if (headless_) return false;
    // load checks this flag, so a failed device is not tried again for each new clip.
    triedOpen_ = true;
    // Without a window there is nobody to listen: the dummy driver keeps timing without sound.
    const bool dummy = headless_ || SDL_WasInit(SDL_INIT_VIDEO) == 0;
    if (!mixer_->open(dummy)) {
        runtime_.log().info("No audio device (" + mixer_->lastError() + "): running silently");
        return false;
    }
    // Listener values set while the mixer was closed never reached it, so they are applied now.
    applyListener();
    return true;
}

bool AudioSystem::deviceOpen() const {
    return mixer_->isOpen();
}

namespace {
// Playing time of a sound file read without any audio device, 0 when it cannot be read.
double fileLength(const std::filesystem::path& file) {
    SDL_AudioSpec format{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &format, &data, &bytes)) return 0.0;
    SDL_FreeWAV(data);
    // Uses the format SDL reports for the data: 44100 bytes of 16-bit mono at 22050 Hz last one
    // second.
    const double perSecond = double(format.freq) * format.channels * (SDL_AUDIO_BITSIZE(format.format) / 8);
    return perSecond > 0 ? bytes / perSecond : 0.0;
}
} // namespace

const AudioSystem::LoadedClip& AudioSystem::load(const AudioClipRef& clip) {
    // Failures are cached too: a missing clip is logged once and then keeps a null chunk and
    // length 0.
    if (auto it = clips_.find(clip.path); it != clips_.end()) return it->second;
    LoadedClip loaded;
    if (headless_) {
        if (auto file = resolve(clip))
            loaded.length = fileLength(*file);
        else
            runtime_.log().error("Sound clip not found: " + clip.path);
        return clips_.emplace(clip.path, loaded).first->second;
    }
    if (!triedOpen_) openDevice();
    if (auto file = resolve(clip)) {
        loaded.chunk = mixer_->load(*file);
        loaded.length = mixer_->length(loaded.chunk);
        // With the mixer closed a null chunk is expected, so only an open one makes this an error.
        if (!loaded.chunk && mixer_->isOpen())
            runtime_.log().error("Sound clip " + clip.path + " cannot be read: " + mixer_->lastError());
    } else {
        runtime_.log().error("Sound clip not found: " + clip.path);
    }
    return clips_.emplace(clip.path, loaded).first->second;
}

double AudioSystem::clipLength(const AudioClipRef& clip) {
    return clip.empty() ? 0.0 : load(clip).length;
}

void AudioSystem::play(AudioSource& source, const AudioClipRef& clip, bool loop, bool mainVoice) {
    EventTrace& trace = runtime_.trace();
    // Emitted before loading, so the trace records the request even if the clip is missing or no
    // device is open.
    if (trace.enabled()) trace.emit("sound", {{"clip", clip.name()}, {"source", source.object().name()}});
    const LoadedClip& c = load(clip);
    // The Ref tells whether the source still exists; the plain pointer serves stop and isPlaying
    // as an identity to compare.
    Voice v{Ref<AudioSource>(&source), &source, c.chunk, c.length, 0.0, loop, mainVoice, -1, source.volume};
    v.channel = mixer_->play(c.chunk, loop, source.volume);
    // Clearing a reused channel matters when both voices play the same chunk: owns could not tell
    // them apart, and stopping the old voice would silence the new one.
    if (v.channel >= 0) {
        // The mixer hands out free channels only: a voice that had this one has finished there.
        for (auto& other : voices_)
            if (other.channel == v.channel) other.channel = -1;
        if (listener_.paused()) mixer_->setPaused(v.channel, true);
    }
    // A voice without a channel is kept as well, so its clock still runs and isPlaying still
    // reports it.
    voices_.push_back(v);
}

void AudioSystem::halt(Voice& v) {
    // The sound may have ended by itself and the channel gone to another clip, which must not be
    // cut off.
    if (v.channel >= 0 && mixer_->owns(v.channel, v.chunk)) mixer_->halt(v.channel);
    v.channel = -1;
}

void AudioSystem::stop(const AudioSource& source, bool mainOnly) {
    std::erase_if(voices_, [&](Voice& v) {
        if (v.owner != &source || (mainOnly && !v.main)) return false;
        halt(v);
        return true;
    });
}

bool AudioSystem::isPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.owner == &source; });
}

void AudioSystem::applyListener() {
    mixer_->setMasterVolume(listener_.volume());
    for (auto& v : voices_)
        if (v.channel >= 0 && mixer_->owns(v.channel, v.chunk))
            mixer_->setPaused(v.channel, listener_.paused());
}

void AudioSystem::frameEnd(Runtime& rt) {
    // The mixer plays in real time whatever the game's time scale, so the voice clocks do too.
    const double dt = rt.unscaledDeltaTime();
    std::erase_if(voices_, [&](Voice& v) {
        AudioSource* src = v.source.get();
        if (!src) {
            halt(v);
            return true;
        }
        if (src->volume != v.volume && v.channel >= 0) {
            v.volume = src->volume;
            mixer_->setVolume(v.channel, v.volume);
        }
        // Clocks stand still during a pause, but voices of vanished sources and volume changes
        // were already handled above.
        if (listener_.paused()) return false;
        v.position += dt;
        if (v.loop) {
            // Wraps the clock: at length 2.0, position 2.1 becomes 0.1. A looping voice ends only
            // by stop or the loss of its source.
            if (v.length > 0.0) v.position = std::fmod(v.position, v.length);
            return false;
        }
        // A voice of length 0 therefore goes at the first frameEnd that is not paused.
        return v.position >= v.length;
    });
}

} // namespace tw

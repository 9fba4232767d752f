/*
 * Wraps one SDL_mixer device: open picks a driver and reads back the real output format, load
 * decodes files into a cache keyed by path, and play puts a cached chunk on a free channel.
 * Channel numbers are reused once a sound ends, so a caller that remembers one should ask owns
 * before acting on it. While the device is closed, load, play and the channel calls do nothing.
 */
#include "engine/audio/AudioMixer.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>

namespace tw {

namespace {
constexpr int kChannels = 32;
// Clamps, then rounds to the nearest SDL_mixer step: 0.7 of 128 is 89.6, which gives 90 instead of
// 89.
int mixVolume(float v) {
    return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
} // namespace

void AudioMixer::ChunkFree::operator()(Mix_Chunk* c) const {
    Mix_FreeChunk(c);
}

AudioMixer::~AudioMixer() {
    close();
}

bool AudioMixer::open(bool dummyOnly) {
    if (open_) return true;
    auto tryDriver = [this](const char* driver) {
        if (driver)
            SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
        else
            SDL_ResetHint(SDL_HINT_AUDIODRIVER); // back to SDL_AUDIODRIVER or the system's choice
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            lastError_ = SDL_GetError();
            return false;
        }
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            lastError_ = Mix_GetError();
            // SDL counts subsystem starts, so this undoes the one above and lets the next attempt
            // come up with another driver.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        return true;
    };
    // An explicit SDL_AUDIODRIVER in the environment wins over our choice.
    const bool envDriver = std::getenv("SDL_AUDIODRIVER") != nullptr;
    bool ok = false;
    if (dummyOnly && !envDriver)
        ok = tryDriver("dummy");
    else
        ok = tryDriver(nullptr) || tryDriver("dummy");
    if (!ok) return false;
    sdlAudio_ = true;
    open_ = true;
    Mix_Init(MIX_INIT_OGG);
    // This caps the sounds heard at once: with all channels busy, play returns -1.
    Mix_AllocateChannels(kChannels);
    Uint16 format = 0;
    // The device may not run in the format asked for, and length needs the one that chunks are
    // converted to.
    Mix_QuerySpec(&frequency_, &format, &channels_);
    bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
    if (const char* d = SDL_GetCurrentAudioDriver()) driver_ = d;
    return true;
}

void AudioMixer::close() {
    if (!open_) return;
    // Channels stop before their chunks are freed, and the chunks go while SDL_mixer is still
    // open. Pointers handed out by load are dead after this.
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    sdlAudio_ = false;
    driver_.clear();
}

Mix_Chunk* AudioMixer::load(const std::filesystem::path& file) {
    if (!open_) return nullptr;
    const std::string key = file.string();
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.get();
    Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
    if (!chunk) {
        lastError_ = Mix_GetError();
        return nullptr;
    }
    // The cache keeps ownership, so callers must not free the chunk. Failed loads are not stored
    // here.
    chunks_.emplace(key, std::unique_ptr<Mix_Chunk, ChunkFree>(chunk));
    return chunk;
}

double AudioMixer::length(const Mix_Chunk* chunk) const {
    if (!chunk || frequency_ <= 0 || channels_ <= 0 || bytesPerSample_ <= 0) return 0.0;
    // At 44100 Hz, 2 channels and 2 bytes a sample, 176400 bytes last one second.
    return static_cast<double>(chunk->alen) / (static_cast<double>(frequency_) * channels_ * bytesPerSample_);
}

int AudioMixer::play(Mix_Chunk* chunk, bool loop, float volume) {
    if (!open_ || !chunk) return -1;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // A channel keeps the volume of its previous sound, so it is set on each play.
    if (channel >= 0) Mix_Volume(channel, mixVolume(volume));
    return channel;
}

bool AudioMixer::owns(int channel, const Mix_Chunk* chunk) const {
    // A paused channel still counts as playing. Two plays of one clip share a chunk and look the
    // same here.
    return open_ && channel >= 0 && Mix_Playing(channel) && Mix_GetChunk(channel) == chunk;
}

void AudioMixer::halt(int channel) {
    if (open_ && channel >= 0) Mix_HaltChannel(channel);
}

void AudioMixer::setPaused(int channel, bool paused) {
    if (!open_ || channel < 0) return;
    if (paused) {
        // SDL_mixer marks a channel paused with the tick count, so a count of 0 (the first
        // millisecond after SDL starts) would leave it playing.
        while (SDL_GetTicks() == 0)
            SDL_Delay(1);
        Mix_Pause(channel);
    } else
        Mix_Resume(channel);
}

void AudioMixer::setVolume(int channel, float volume) {
    if (open_ && channel >= 0) Mix_Volume(channel, mixVolume(volume));
}

void AudioMixer::setMasterVolume(float volume) {
    if (open_) Mix_MasterVolume(mixVolume(volume));
}

} // namespace tw

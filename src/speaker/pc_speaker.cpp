// The speaker on a real sound device (SDL2 audio, nothing else of SDL). The
// device is opened on a thread of its own. SDL's log and ALSA's error messages
// are kept quiet, as a missing sound card is no news to the player; whatever
// else a sound library prints goes to standard error, which the terminal
// machine keeps off the game's screen.
#include "speaker/pc_speaker.hpp"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "posix/monotonic.hpp"
#include "posix/signal_lists.hpp"
#include "speaker/speaker_timeline.hpp"
#include "speaker/tone_queue.hpp"

#if DORMAK_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace dormak {

namespace {

void quiet_sdl_log(void*, int, SDL_LogPriority, const char*) {}

#if DORMAK_HAVE_ALSA
void quiet_alsa_error(const char*, int, const char*, int, const char*, ...) {}
#endif

// How long the end of the program waits for an open still in progress
// before it leaves the opening thread to finish on its own.
constexpr auto open_grace = std::chrono::seconds(2);

}  // namespace

struct PcSpeaker::Impl {
    ToneQueue queue;
    std::unique_ptr<SpeakerTimeline> timeline;  // the audio thread's, once open
    SDL_AudioDeviceID device = 0;
    bool sdl_up = false;

    std::atomic<bool> playing{false};
    std::atomic<bool> done{false};  // opening has finished, either way
    std::atomic<bool> stopping{false};
    std::mutex m;
    std::condition_variable opened;
    bool abandoned = false;  // under m: nobody will join the opening thread

    std::thread opener;

    void request(SpeakerChange c);
    static void callback(void* self, Uint8* stream, int len);
    void open_device();
    void close_device();
};

void PcSpeaker::Impl::request(SpeakerChange c) {
    // Once it is known that no device will ever take requests, none is kept.
    if (done.load() && !playing.load()) return;
    queue.push({monotonic_ns(), c});
}

// The device's whole buffer in one go, on one reading of the clock. Rendered
// in pieces at the same reading, each piece after the first would look to the
// timeline like a buffer taken early, and it would move every later beep late.
void PcSpeaker::Impl::callback(void* self, Uint8* stream, int len) {
    auto* impl = static_cast<Impl*>(self);
    impl->timeline->render(monotonic_ns(), impl->queue, reinterpret_cast<std::int16_t*>(stream),
                           len / static_cast<int>(sizeof(std::int16_t)));
}

void PcSpeaker::Impl::open_device() {
    // SDL must not take Ctrl-C for a quit event that nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_LogSetOutputFunction(quiet_sdl_log, nullptr);
#if DORMAK_HAVE_ALSA
    snd_lib_error_set_handler(quiet_alsa_error);
#endif
    SDL_AudioSpec have{};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        sdl_up = true;
        SDL_AudioSpec want{};
        want.freq = SquareWaveSynth::sample_rate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        want.callback = &Impl::callback;
        want.userdata = this;
        // The rate and the format are the synth's, converted by SDL if the
        // device wants others. The buffer is 512 samples unless the device
        // insists on its own (a sound server may grant 4096): then that one,
        // rather than SDL filling it with several callbacks back to back.
        device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    }
    if (device != 0 && !stopping.load()) {
        timeline = std::make_unique<SpeakerTimeline>(have.samples);
        SDL_PauseAudioDevice(device, 0);
        playing.store(true);
    }
    bool left_alone;
    {
        std::lock_guard lock(m);
        done.store(true);
        left_alone = abandoned;
    }
    opened.notify_all();
    if (left_alone) close_device();
    // SDL keeps its error text in storage of this thread, which it does not
    // know: give it back before the thread ends.
    SDL_TLSCleanup();
}

void PcSpeaker::Impl::close_device() {
    playing.store(false);
    if (device != 0) SDL_CloseAudioDevice(device);  // stops the callback
    device = 0;
    if (sdl_up) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        SDL_Quit();
    }
    sdl_up = false;
}

PcSpeaker::PcSpeaker() : impl_(std::make_shared<Impl>()) {
    // The opening thread, and the audio threads SDL starts from it, take no
    // signals: Ctrl-C, a resized terminal and the like stay with the game.
    // Only a fault of their own is theirs, so that a crash in the sound still
    // reaches the game's crash handler, which gives the terminal back.
    const sigset_t all = all_but_faults();
    sigset_t old;
    pthread_sigmask(SIG_BLOCK, &all, &old);
    try {
        impl_->opener = std::thread([impl = impl_] { impl->open_device(); });
    } catch (...) {
        // No thread, no sound: the game goes on silent.
        impl_->done.store(true);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

PcSpeaker::~PcSpeaker() {
    Impl& s = *impl_;
    s.stopping.store(true);
    std::unique_lock lock(s.m);
    if (!s.opened.wait_for(lock, open_grace, [&] { return s.done.load(); })) {
        // The open hangs: leave it to close the device itself if it ever
        // returns, and let the program end.
        s.abandoned = true;
        if (s.opener.joinable()) s.opener.detach();
        return;
    }
    lock.unlock();
    if (s.opener.joinable()) s.opener.join();
    s.close_device();
}

void PcSpeaker::tone(int hz) {
    impl_->request(SpeakerChange::tone(hz));
}

void PcSpeaker::off() {
    impl_->request(SpeakerChange::tone(0));
}

void PcSpeaker::hold() {
    impl_->request(SpeakerChange::hold());
}

void PcSpeaker::release() {
    impl_->request(SpeakerChange::release());
}

bool PcSpeaker::has_device() const {
    return impl_->playing.load();
}

bool PcSpeaker::settled() const {
    return impl_->done.load();
}

}  // namespace dormak

// The speaker on a real sound device (SDL2 audio, nothing else of SDL). The
// device is opened on a thread of its own, with every library that might
// chatter about a missing sound card kept quiet: the game's screen is a
// terminal, and a stray "ALSA lib ..." line would land in the middle of it.
#include "speaker/pc_speaker.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "terminal/monotonic.hpp"

#if DORMAK_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace dormak {

namespace {

void quiet_sdl_log(void*, int, SDL_LogPriority, const char*) {}

#if DORMAK_HAVE_ALSA
void quiet_alsa_error(const char*, int, const char*, int, const char*, ...) {}
#endif

// Standard error goes to /dev/null while one of these lives, and comes back
// when it goes, whatever happened in between. Only the opening of the
// device needs it: sound libraries loaded by SDL (JACK, PipeWire) print
// their complaints there directly.
class SilencedStderr {
  public:
    SilencedStderr() {
        std::fflush(stderr);
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (saved_ < 0) return;
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0 || dup2(null, STDERR_FILENO) < 0) {
            if (null >= 0) close(null);
            close(saved_);
            saved_ = -1;
            return;
        }
        close(null);
    }
    ~SilencedStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    SilencedStderr(const SilencedStderr&) = delete;
    SilencedStderr& operator=(const SilencedStderr&) = delete;

  private:
    int saved_ = -1;
};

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

    int last_hz = 0;  // the game thread's: the last request it queued
    int holds = 0;    // the game thread's: hold() not yet released
    int held_hz = 0;  // what sounded when the first hold came
    std::thread opener;

    static void callback(void* self, Uint8* stream, int len);
    void open_device();
    void close_device();
};

void PcSpeaker::Impl::callback(void* self, Uint8* stream, int len) {
    auto* impl = static_cast<Impl*>(self);
    const std::int64_t now = monotonic_ns();
    std::int16_t buf[1024];
    int left = len / static_cast<int>(sizeof buf[0]);
    while (left > 0) {
        const int n = std::min(left, 1024);
        impl->timeline->render(now, impl->queue, buf, n);
        std::memcpy(stream, buf, static_cast<std::size_t>(n) * sizeof buf[0]);
        stream += static_cast<std::size_t>(n) * sizeof buf[0];
        left -= n;
    }
}

void PcSpeaker::Impl::open_device() {
    // SDL must not take Ctrl-C for a quit event that nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_LogSetOutputFunction(quiet_sdl_log, nullptr);
#if DORMAK_HAVE_ALSA
    snd_lib_error_set_handler(quiet_alsa_error);
#endif
    SDL_AudioSpec have{};
    {
        SilencedStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            sdl_up = true;
            SDL_AudioSpec want{};
            want.freq = SquareWaveSynth::sample_rate;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 512;
            want.callback = &Impl::callback;
            want.userdata = this;
            device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        }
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
    sigset_t all, old;
    sigfillset(&all);
    for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&all, fault);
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
    Impl& s = *impl_;
    if (s.done.load() && !s.playing.load()) return;
    if (hz == s.last_hz) return;
    s.last_hz = hz;
    s.queue.push({monotonic_ns(), hz});
}

void PcSpeaker::off() {
    Impl& s = *impl_;
    if (s.done.load() && !s.playing.load()) return;
    if (s.last_hz == 0) return;
    s.last_hz = 0;
    s.queue.push({monotonic_ns(), 0});
}

void PcSpeaker::hold() {
    Impl& s = *impl_;
    if (s.holds++ > 0) return;
    const int hz = s.last_hz;
    off();
    s.held_hz = hz;
}

void PcSpeaker::release() {
    Impl& s = *impl_;
    if (s.holds == 0 || --s.holds > 0) return;
    if (s.held_hz != 0) tone(s.held_hz);
    s.held_hz = 0;
}

bool PcSpeaker::has_device() const {
    return impl_->playing.load();
}

bool PcSpeaker::settled() const {
    return impl_->done.load();
}

}  // namespace dormak

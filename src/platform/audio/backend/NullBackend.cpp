// NullBackend: voices that keep time like a real output but make no sound, for runs
// where OpenAL cannot open even a loopback device. Each voice keeps its queued blocks in
// a fixed ring, so streaming allocates nothing.
#include <algorithm>
#include <array>
#include <vector>

#include "platform/audio/backend/AudioBackend.h"

namespace dj {

namespace {

// Simulates playback by counting frames: samples are ignored and only block lengths and rates are
// kept. Time moves only in Render, which spends its output frames on the pending blocks of each
// playing voice. Finished blocks stay in the ring until Unqueue collects them, and a voice that
// runs out turns Stopped, so it needs new blocks and another Play to go on.
class NullBackend final : public AudioBackend {
 public:
  explicit NullBackend(int rate) : rate_(rate) {}
  std::string name() const override { return "null"; }
  int sampleRate() const override { return rate_; }
  bool rendersOnDemand() const override { return true; }

  int CreateVoice() override {
    // An id is an index into voices_, so freed slots are reused and the vector never shrinks.
    for (size_t i = 0; i < voices_.size(); ++i)
      if (!voices_[i].used) { voices_[i] = Voice{}; voices_[i].used = true; return static_cast<int>(i); }
    voices_.emplace_back();
    voices_.back().used = true;
    return static_cast<int>(voices_.size() - 1);
  }
  void DestroyVoice(int voice) override { if (Voice* v = Get(voice)) *v = Voice{}; }
  bool Queue(int voice, const float*, int frames, int channels, int rate) override {
    Voice* v = Get(voice);
    // Finished blocks still fill the ring until Unqueue, so a voice that is never unqueued ends up
    // refusing blocks.
    if (!v || frames <= 0 || rate <= 0 || v->count == kMaxQueued) return false;
    v->blocks[(v->head + v->count) % kMaxQueued] = Block{frames, rate};
    ++v->count;
    return true;
  }
  int Unqueue(int voice) override {
    Voice* v = Get(voice);
    if (!v) return 0;
    int n = v->processed;
    // Wraps around the ring: with head 62 and 3 finished blocks, the new head is 1.
    v->head = (v->head + n) % kMaxQueued;
    v->count -= n;
    v->processed = 0;
    return n;
  }
  int Offset(int voice) override {
    Voice* v = Get(voice);
    return v && (v->state == VoiceState::Playing || v->state == VoiceState::Paused) ? static_cast<int>(v->offset) : 0;
  }
  VoiceState State(int voice) override { Voice* v = Get(voice); return v ? v->state : VoiceState::Idle; }
  void Play(int voice) override {
    Voice* v = Get(voice);
    if (!v) return;
    if (v->state == VoiceState::Stopped) { v->offset = 0; }
    // Finished blocks don't count here: with nothing left to play, the voice goes to Stopped. A
    // paused voice keeps its offset and resumes inside its block.
    v->state = v->processed < v->count ? VoiceState::Playing : VoiceState::Stopped;
  }
  void Pause(int voice) override { Voice* v = Get(voice); if (v && v->state == VoiceState::Playing) v->state = VoiceState::Paused; }
  void Stop(int voice) override {
    Voice* v = Get(voice);
    if (!v) return;
    v->head = v->count = 0;
    v->processed = 0;
    v->offset = 0;
    v->state = VoiceState::Idle;
  }
  void SetParams(int voice, const VoiceParams& p) override { if (Voice* v = Get(voice)) v->pitch = p.pitch; }
  void SetListenerGain(float) override {}
  void Render(float* out, int frames) override {
    std::fill(out, out + 2 * frames, 0.0f);
    for (Voice& v : voices_) {
      if (!v.used || v.state != VoiceState::Playing) continue;
      double left = frames;  // output frames still to spend
      while (left > 0 && v.processed < v.count) {
        const Block& b = v.blocks[(v.head + v.processed) % kMaxQueued];
        // A 1024-frame block at 24000 Hz and pitch 1, on a 48000 Hz output, has step 0.5 and needs
        // 2048 output frames.
        double step = v.pitch * b.rate / rate_;  // block frames per output frame
        double need = (b.frames - v.offset) / step;
        // The block outlasts this call, so only its offset moves: 512 frames left at step 0.5 add
        // 256. A block that ends exactly on the last frame counts as finished.
        if (need > left) { v.offset += left * step; left = 0; break; }
        left -= need;
        v.offset = 0;
        ++v.processed;
      }
      if (v.processed >= v.count) { v.state = VoiceState::Stopped; v.offset = 0; }
    }
  }

 private:
  struct Block { int frames; int rate; };
  struct Voice {
    bool used = false;
    std::array<Block, kMaxQueued> blocks{};
    int head = 0, count = 0;  // queued blocks: blocks[head], ... (count of them)
    // Blocks at the front of the ring that have finished but are still included in count.
    int processed = 0;
    // Position in the first unfinished block, in that block's own frames; the fraction is kept so
    // that rounding doesn't build up across Render calls.
    double offset = 0;
    float pitch = 1;
    VoiceState state = VoiceState::Idle;
  };
  Voice* Get(int voice) {
    // A destroyed voice's id gives null until CreateVoice hands the slot out again. The pointer
    // returned otherwise holds only until voices_ grows.
    if (voice < 0 || voice >= static_cast<int>(voices_.size()) || !voices_[voice].used) return nullptr;
    return &voices_[voice];
  }
  int rate_;
  std::vector<Voice> voices_;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateNullBackend(int sampleRate) { return std::make_unique<NullBackend>(sampleRate); }

}  // namespace dj

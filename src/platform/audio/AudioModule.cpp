// AudioModule: voices that stream clips block by block through each source's filters
// into the output, per-frame sync of gains, pitches and listener-relative positions,
// on-demand rendering for the loopback and null outputs, capture, and the spectrum of a
// source's output.
#include "platform/audio/AudioModule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioHighPassFilter.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLowPassFilter.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/WavWriter.h"
#include "platform/audio/backend/AudioBackend.h"
#include "platform/audio/dsp/Biquad.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace dj {

namespace {
// Keeps a table of voices, each tying a source and a clip to a numbered backend voice, and feeds
// them short filtered blocks ahead of playback. Source calls start, pause, seek or end voices at
// once. Step then syncs the listener and voice parameters, refills the queues through Reap and,
// for outputs that render on demand, pulls the audio in small blocks. Sources refer to their main
// voice by index in their playback() record, so slots are reused rather than erased while the
// module lives. Finish frees a slot, keeps its backend voice for reuse and updates that record.
AudioModule* gCurrent = nullptr;

constexpr int kChunkFrames = AudioBackend::kMaxBlockFrames;  // clip frames per queued block
constexpr int kRenderBlock = 512;     // output frames rendered between refills
constexpr double kDeviceLead = 0.2;   // s of audio kept queued ahead on a sound card
constexpr float kTeleport = 100;      // m in one frame: a jump, not motion

// Whether a sound card or sound server might be there. Asking OpenAL on a machine with
// neither fills the log with driver errors, so an Auto start skips it.
bool MaySoundCardExist() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
    // The error_code overload keeps an unreadable path from throwing; it then counts as absent.
    std::error_code ec;
    for (const char* socket : {"pulse/native", "pipewire-0"})
      if (std::filesystem::exists(std::filesystem::path(runtime) / socket, ec)) return true;
  }
  if (std::getenv("PULSE_SERVER")) return true;
  std::ifstream cards("/proc/asound/cards");
  if (!cards) return false;
  std::string first;
  std::getline(cards, first);
  return !first.empty() && first.find("no soundcards") == std::string::npos;
}

// NaN and both infinities become the low bound, so an infinite volume is silent rather than full.
float Clamp(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; }

// The filter settings the components on a source's object ask for, with cutoffs
// scaled by `cutoffScale` (1 / pitch when filtering before the pitch change).
FilterSettings FiltersOf(const AudioSource& s, double cutoffScale) {
  FilterSettings f;
  SceneObject* o = s.gameObject();
  if (!o) return f;
  if (auto* lp = o->GetComponent<AudioLowPassFilter>(); lp && lp->enabled()) {
    f.lowPass = true;
    // The range is applied before scaling, so the result may leave 10..22000. At pitch 2 the scale
    // is 0.5 and a 5000 Hz cutoff is designed as 2500 Hz, which the pitch change then raises back
    // to 5000.
    f.lowPassCutoff = static_cast<float>(Clamp(lp->cutoffFrequency, 10, 22000) * cutoffScale);
    f.lowPassQ = Clamp(lp->lowpassResonanceQ, 0.1f, 10);
  }
  if (auto* hp = o->GetComponent<AudioHighPassFilter>(); hp && hp->enabled()) {
    f.highPass = true;
    f.highPassCutoff = static_cast<float>(Clamp(hp->cutoffFrequency, 10, 22000) * cutoffScale);
    f.highPassQ = Clamp(hp->highpassResonanceQ, 0.1f, 100);
  }
  return f;
}

// Our axes (x right, y up, z ahead) to the output's (x right, y up, -z ahead).
void ToOutputAxes(Vector3 v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}
}  // namespace

struct AudioModule::Impl {
  struct Chunk {
    int64_t start;  // clip frame of the block's first frame
    int frames;
  };
  // One playing sound. The ring mirrors the backend's queue, oldest block at head, and
  // queuedFrames is the sum of the frames in it.
  struct Voice {
    bool used = false;
    int out = -1;  // backend voice
    // The source or clip may go away while the voice plays; Reap ends the voice once either reads
    // null.
    Ref<AudioSource> owner;
    Ref<AudioClip> clip;
    // The clip's version when the voice started; Reap ends the voice when the clip's version no
    // longer matches.
    uint32_t clipVersion = 0;
    bool oneShot = false;
    float volumeScale = 1;
    int channels = 2;  // fed channels: 1 for 3D, 2 for 2D
    // Next clip frame to queue, which runs ahead of the frame being heard.
    int64_t cursor = 0;
    // Set when nothing more will be queued: the clip ran out, the backend refused a block, or the
    // source or clip is gone. Seek clears it.
    bool feedDone = false;
    bool paused = false;
    std::array<Chunk, AudioBackend::kMaxQueued> ring{};
    int head = 0, count = 0;
    int64_t queuedFrames = 0;
    FilterChain filters;
    VoiceParams params;
  };

  AudioBackend* out = nullptr;
  std::vector<Voice> voices;
  std::vector<int> spareOutputs;  // backend voices kept for reuse
  std::vector<float> block;       // scratch for one chunk
  std::vector<float> render;      // scratch for one render block
  mutable std::vector<float> binIn, specWork, binScratch;
  double frameRemainder = 0;
  bool warnedNoVoices = false;
  WavWriter wav;

  // Listener pose for this frame.
  Vector3 listenerPos{}, listenerVel{};
  Quaternion listenerRot{};
  Vector3 lastListenerPos{};
  // False until a listener has been posed, so its first step gives zero velocity instead of a leap
  // from an old position.
  bool hasListenerPose = false;

  // Null for -1, an index past the table or a free slot, so a source's mainVoice can be passed in
  // unchecked.
  Voice* Get(int i) { return i >= 0 && i < static_cast<int>(voices.size()) && voices[i].used ? &voices[i] : nullptr; }
  const Voice* Get(int i) const {
    return i >= 0 && i < static_cast<int>(voices.size()) && voices[i].used ? &voices[i] : nullptr;
  }

  // Gets the backend voice before a table slot, so a failure leaves the table unchanged. Growing
  // the vector moves the voices: don't hold a Voice pointer or reference across this call.
  int Allocate() {
    int outVoice = -1;
    if (!spareOutputs.empty()) {
      outVoice = spareOutputs.back();
      spareOutputs.pop_back();
    } else {
      outVoice = out->CreateVoice();
    }
    if (outVoice < 0) {
      if (!warnedNoVoices) Log::Warning("Audio", "Out of voices; further sounds are dropped until some end");
      warnedNoVoices = true;
      return -1;
    }
    for (size_t i = 0; i < voices.size(); ++i)
      if (!voices[i].used) {
        voices[i] = Voice{};
        voices[i].used = true;
        voices[i].out = outVoice;
        return static_cast<int>(i);
      }
    voices.emplace_back();
    voices.back().used = true;
    voices.back().out = outVoice;
    return static_cast<int>(voices.size() - 1);
  }

  /// Ends a voice and tells its source.
  void Finish(int index) {
    Voice* v = Get(index);
    // A slot that is already free stops here, so its backend voice can't join the spare list
    // twice.
    if (!v) return;
    out->Stop(v->out);
    spareOutputs.push_back(v->out);
    if (AudioSource* s = v->owner.get()) {
      auto& pb = s->playback();
      if (v->oneShot) pb.oneShots = std::max(0, pb.oneShots - 1);
      else if (pb.mainVoice == index) {
        pb.mainVoice = -1;
        pb.startTime = 0;
      }
      // Pausing belongs to the source as a whole. Once its last voice is gone the flag must drop,
      // or the next one-shot would start paused.
      if (pb.mainVoice < 0 && pb.oneShots == 0) pb.paused = false;
    }
    *v = Voice{};
  }

  double ClipTimeFrames(const Voice& v) const {
    if (v.count > 0) {
      const Chunk& c = v.ring[v.head];
      // Capped at the oldest block's length, since the backend may have played on past blocks that
      // PopChunks hasn't dropped yet.
      int off = std::min(out->Offset(v.out), c.frames);
      const AudioClip* clip = v.clip.get();
      int64_t total = clip ? clip->frames() : 0;
      // In a looping clip of 1000 frames, a block that starts at 900 and is 300 frames in gives
      // 1200, reported as 200.
      int64_t f = c.start + off;
      // Only a looping block runs past the end.
      return static_cast<double>(total > 0 && f >= total ? f % total : f);
    }
    return static_cast<double>(v.cursor);
  }

  void PopChunks(Voice& v, int n) {
    // Capped so that a larger number from the backend can't drive count below zero.
    n = std::min(n, v.count);
    for (int i = 0; i < n; ++i) {
      v.queuedFrames -= v.ring[v.head].frames;
      v.head = (v.head + 1) % AudioBackend::kMaxQueued;
      --v.count;
    }
  }

  /// Clip frames to keep queued for a voice at its pitch.
  int64_t LeadFrames(const Voice& v) const {
    const AudioClip* c = v.clip.get();
    double clipRate = c ? c->frequency() : 48000;
    // Clip frames used up per output frame: pitch 2 with equal rates gives 2.
    double perOutFrame = v.params.pitch * clipRate / out->sampleRate();
    // An on-demand output needs one render block with a margin of 64 frames, plus a chunk: at 2
    // clip frames per output frame that is 1152 + kChunkFrames. A sound card keeps playing between
    // steps, so it gets 0.2 s, which is 9600 frames for a 48000 Hz clip at pitch 1, or three
    // chunks if that is more.
    double lead = out->rendersOnDemand() ? (kRenderBlock + 64) * perOutFrame + kChunkFrames
                                         : std::max(3.0 * kChunkFrames, kDeviceLead * clipRate * v.params.pitch);
    return static_cast<int64_t>(lead);
  }

  /// Queues blocks until the lead is covered, the ring is full or the clip is done.
  void Fill(Voice& v) {
    const AudioClip* clip = v.clip.get();
    AudioSource* src = v.owner.get();
    if (!clip || !src) {
      v.feedDone = true;
      return;
    }
    const int64_t total = clip->frames();
    const int64_t lead = LeadFrames(v);
    // One-shots ignore the source's loop flag, or they would never end. The total > 0 test also
    // protects the modulo operations below from dividing by zero.
    bool loop = src->loop && !v.oneShot && total > 0;
    while (!v.feedDone && v.count < AudioBackend::kMaxQueued && v.queuedFrames < lead) {
      if (v.cursor >= total) {
        // An empty clip ends up here at once, leaving the ring empty for Start to notice.
        if (!loop) {
          v.feedDone = true;
          break;
        }
        v.cursor %= total;
      }
      // A looping block reads on across the loop point, so even clips shorter than a
      // block play without gaps.
      int n = loop ? kChunkFrames : static_cast<int>(std::min<int64_t>(kChunkFrames, total - v.cursor));
      block.resize(static_cast<size_t>(n) * v.channels);
      const int srcCh = clip->channels();
      const float* data = clip->samples().data();
      for (int i = 0; i < n; ++i) {
        int64_t frame = v.cursor + i;
        if (frame >= total) frame %= total;
        const float* f = data + frame * srcCh;
        // A 3D voice gets the average of all clip channels, as it is placed at a single point. A
        // 2D voice takes the first two channels, or a mono clip's one channel twice.
        if (v.channels == 1) {
          float sum = 0;
          for (int c = 0; c < srcCh; ++c) sum += f[c];
          block[i] = sum / srcCh;
        } else {
          block[2 * i] = f[0];
          block[2 * i + 1] = srcCh > 1 ? f[1] : f[0];
        }
      }
      // Filters act on what is heard, after the pitch change: design them for the cutoff
      // divided by the pitch at the clip's rate.
      v.filters.Configure(FiltersOf(*src, 1.0 / v.params.pitch), clip->frequency());
      v.filters.Process(block.data(), n, v.channels);
      // A refused block ends the feeding; the voice finishes once the blocks already queued have
      // played.
      if (!out->Queue(v.out, block.data(), n, v.channels, clip->frequency())) {
        v.feedDone = true;
        break;
      }
      int slot = (v.head + v.count) % AudioBackend::kMaxQueued;
      // Recorded only after the backend accepted the block, so that ring and backend queue stay in
      // step. The start is the cursor before it moves on.
      v.ring[slot] = Chunk{v.cursor, n};
      ++v.count;
      v.queuedFrames += n;
      v.cursor += n;
      if (loop && v.cursor >= total) v.cursor %= total;
    }
  }

  /// Drops played blocks, restarts a starved voice and ends a finished one.
  /// Returns false when the voice ended.
  bool Reap(int index) {
    Voice* v = Get(index);
    if (!v) return false;
    AudioSource* src = v->owner.get();
    AudioClip* clip = v->clip.get();
    // Besides a missing or altered clip, the main voice ends when its source has been given a
    // different clip. One-shots skip that test because they play clips of their own.
    bool clipChanged = !clip || clip->version() != v->clipVersion || (!v->oneShot && src && src->clip.get() != clip);
    if (!src || clipChanged) {
      Finish(index);
      return false;
    }
    // Played blocks must leave the ring before Fill runs, because Fill queues nothing while the
    // ring is full.
    PopChunks(*v, out->Unqueue(v->out));
    // Leaves before the state check, so a paused voice is neither refilled nor restarted.
    if (v->paused) return true;
    AudioBackend::VoiceState st = out->State(v->out);
    if (st == AudioBackend::VoiceState::Stopped || st == AudioBackend::VoiceState::Idle) {
      // A sound card may have played out its last block since the first look; a stopped
      // voice has every block done, and playing it again must not replay them.
      PopChunks(*v, out->Unqueue(v->out));
      // An empty ring alone only means the voice starved; together with feedDone it means the
      // sound is over.
      if (v->feedDone && v->count == 0) {
        Finish(index);
        return false;
      }
      Fill(*v);  // starved: queue more and go on
      out->Play(v->out);
      return true;
    }
    Fill(*v);
    return true;
  }

  void UpdateSourcePose(AudioSource& s, double dt, int64_t frame) {
    auto& pb = s.playback();
    // Several voices can share a source. Only the first one in a frame measures the movement; a
    // second pass would compare the position with itself and set the velocity to zero.
    if (pb.poseFrame == frame) return;
    Vector3 p = s.transform().position();
    // Velocity needs an earlier pose and elapsed time: 0.5 m in 0.02 s gives 25 m/s. A jump of
    // kTeleport or more counts as no motion, which avoids a burst of Doppler shift.
    if (pb.poseFrame >= 0 && dt > 0 && (p - pb.lastPosition).magnitude() < kTeleport)
      pb.velocity = (p - pb.lastPosition) / static_cast<float>(dt);
    else
      pb.velocity = Vector3::zero();
    pb.lastPosition = p;
    pb.poseFrame = frame;
  }

  void UpdateListener(double dt) {
    AudioListener* l = AudioListener::active();
    if (!l) {
      // With no active listener, sources are placed relative to the world origin with no rotation.
      listenerPos = listenerVel = Vector3::zero();
      listenerRot = Quaternion::identity();
      hasListenerPose = false;
      return;
    }
    Vector3 p = l->transform().position();
    listenerVel = hasListenerPose && dt > 0 && (p - lastListenerPos).magnitude() < kTeleport
                      ? (p - lastListenerPos) / static_cast<float>(dt)
                      : Vector3::zero();
    listenerPos = lastListenerPos = p;
    listenerRot = l->transform().rotation();
    hasListenerPose = true;
  }

  VoiceParams ParamsFor(const Voice& v, const AudioSource& s) const {
    VoiceParams p;
    float group = s.outputAudioMixerGroup ? s.outputAudioMixerGroup->gain() : 1.0f;
    // Volume 0.5 in a group with gain 0.8 and a one-shot scale of 2 gives 0.8.
    p.gain = s.mute ? 0.0f : Clamp(s.volume, 0, 1) * group * Clamp(v.volumeScale, 0, 8);
    p.gain = std::min(p.gain, 8.0f);
    // The lower bound must stay above zero because Fill divides by the pitch. Zero and negative
    // pitches play at 0.01.
    p.pitch = Clamp(s.pitch, 0.01f, 8);
    float blend = Clamp(s.spatialBlend, 0, 1);
    // The channel count is fixed when the voice starts, so a voice started in 2D stays unplaced
    // even if spatialBlend is raised while it plays.
    p.spatial = blend > 0 && v.channels == 1;
    if (p.spatial) {
      // Positions and velocities are made relative to the listener and turned into its frame: with
      // an unrotated listener at x = 10, a source at x = 13 is sent as x = 3.
      Quaternion inv = listenerRot.inverse();
      ToOutputAxes(inv * (s.playback().lastPosition - listenerPos), p.position);
      float doppler = Clamp(s.dopplerLevel, 0, 5);
      // dopplerLevel scales the velocity itself, so 0 sends no motion and hence no shift.
      ToOutputAxes(inv * ((s.playback().velocity - listenerVel) * doppler), p.velocity);
      p.minDistance = std::max(0.01f, Clamp(s.minDistance, 0.01f, 1e6f));
      // Never less than minDistance, so the distance range can't be inverted.
      p.maxDistance = std::max(p.minDistance, Clamp(s.maxDistance, 0.01f, 1e7f));
      // The blend sets only how strongly distance attenuates; any blend above 0 sends the full
      // position.
      p.rolloff = blend;
    } else {
      p.rolloff = 0;
    }
    return p;
  }

  void Sync(int index, double dt, int64_t frame) {
    Voice* v = Get(index);
    if (!v) return;
    AudioSource* s = v->owner.get();
    if (!s) return;
    UpdateSourcePose(*s, dt, frame);
    // Kept in the voice as well as sent, because LeadFrames, Fill and SourceSpectrum read the
    // pitch or gain from it.
    v->params = ParamsFor(*v, *s);
    out->SetParams(v->out, v->params);
  }

  /// Starts a voice for `clip` on `s` from `startFrame`. Returns its index or -1.
  int Start(AudioSource& s, AudioClip& clip, bool oneShot, float volumeScale, int64_t startFrame) {
    int index = Allocate();
    if (index < 0) return -1;
    // Taken only after Allocate, which may have moved the table.
    Voice& v = voices[index];
    v.owner = &s;
    v.clip = &clip;
    v.clipVersion = clip.version();
    v.oneShot = oneShot;
    v.volumeScale = volumeScale;
    v.channels = Clamp(s.spatialBlend, 0, 1) > 0 ? 1 : 2;
    v.cursor = std::clamp<int64_t>(startFrame, 0, clip.frames());
    Engine* e = Engine::Current();
    // With a time step of 0, a source not yet posed this frame starts with zero velocity.
    UpdateSourcePose(s, 0, e ? e->clocks().frameCount : 0);
    // Must come before Fill, which needs the pitch for the lead and the filter cutoffs. Play comes
    // last so that the backend has blocks to start on.
    v.params = ParamsFor(v, s);
    out->SetParams(v.out, v.params);
    Fill(v);
    if (v.count == 0) {  // an empty clip: nothing to hear
      Finish(index);
      return -1;
    }
    out->Play(v.out);
    return index;
  }

  void Seek(Voice& v, int64_t frame) {
    // Stopping comes first so the backend gives up the old blocks. The ring is then emptied to
    // match, and the filters are reset so that sound from the old position doesn't ring on into
    // the new one.
    out->Stop(v.out);
    v.head = v.count = 0;
    v.queuedFrames = 0;
    v.feedDone = false;
    v.filters.Reset();
    const AudioClip* c = v.clip.get();
    v.cursor = std::clamp<int64_t>(frame, 0, c ? c->frames() : 0);
    Fill(v);
    // A paused voice is refilled but not started; UnPause later plays it from the new position.
    if (!v.paused) out->Play(v.out);
  }

  template <class F> void ForVoicesOf(const AudioSource& s, F&& f) {
    // The callback may finish the voice it is given, since Finish clears the slot without resizing
    // the table.
    for (size_t i = 0; i < voices.size(); ++i)
      if (voices[i].used && voices[i].owner.get() == &s) f(static_cast<int>(i), voices[i]);
  }
};

// ---- creation --------------------------------------------------------------------

AudioModule::AudioModule(std::unique_ptr<AudioBackend> backend, Backend kind)
    : impl_(std::make_unique<Impl>()), out_(std::move(backend)), kind_(kind) {
  // Borrowed: out_ owns the backend, so it has to outlive impl_'s use of it.
  impl_->out = out_.get();
  backendName_ = out_->name();
  rate_ = out_->sampleRate();
  gCurrent = this;
}

std::unique_ptr<AudioModule> AudioModule::Create(Backend backend, int sampleRate) {
  if (sampleRate < 8000 || sampleRate > 192000) {
    Log::Warning("Audio", "Sample rate " + std::to_string(sampleRate) + " Hz is out of range; using 48000");
    sampleRate = 48000;
  }
  std::unique_ptr<AudioBackend> out;
  Backend kind = Backend::Null;
  // Only Auto consults the probe. An explicit Device request tries OpenAL regardless, and if that
  // fails it passes over the loopback branch and ends with the null output.
  if (backend == Backend::Device || (backend == Backend::Auto && MaySoundCardExist())) {
    out = CreateOpenAlDeviceBackend(sampleRate);
    if (out) kind = Backend::Device;
    else if (backend == Backend::Device) Log::Warning("Audio", "No sound card could be opened; audio is silent");
  }
  if (!out && (backend == Backend::Auto || backend == Backend::Loopback)) {
    out = CreateOpenAlLoopbackBackend(sampleRate);
    if (out) kind = Backend::Loopback;
    else Log::Warning("Audio", "OpenAL loopback rendering is unavailable; audio is silent");
  }
  if (!out) {
    out = CreateNullBackend(sampleRate);
    kind = Backend::Null;
  }
  // The constructor is private, so std::make_unique can't call it.
  return std::unique_ptr<AudioModule>(new AudioModule(std::move(out), kind));
}

AudioModule::~AudioModule() {
  StopCapture();
  for (auto& v : impl_->voices) {
    if (!v.used) continue;
    // The record holds voice indices that would mean nothing to a later module.
    if (AudioSource* s = v.owner.get()) s->playback() = AudioSource::Playback{};
  }
  impl_->voices.clear();
  // Released by hand because the members' reverse declaration order would destroy out_ first,
  // while impl_ still points to it.
  impl_.reset();
  out_.reset();
  // A newer module may have become current already and must stay so.
  if (gCurrent == this) gCurrent = nullptr;
}

AudioModule* AudioModule::Current() { return gCurrent; }

int AudioModule::activeVoiceCount() const {
  int n = 0;
  for (auto& v : impl_->voices) n += v.used ? 1 : 0;
  return n;
}

// ---- capture ---------------------------------------------------------------------

Status AudioModule::StartCapture(const std::string& path) {
  if (!out_->rendersOnDemand())
    return Status::Fail("recording needs the loopback output; this run plays on " + backendName_);
  StopCapture();
  memory_.clear();
  // With a path, Step writes to the open WAV file. Without one the writer stays closed, and Step
  // appends to memory_ instead.
  if (!path.empty()) {
    Status s = impl_->wav.Open(path, 2, rate_);
    if (!s) {
      Log::Error("Audio", "Failed to open '" + path + "' for recording: " + s.error());
      return s;
    }
  }
  capturing_ = true;
  return Status::Ok();
}

void AudioModule::StopCapture() {
  // memory_ is left alone, so captured() can still be read after the recording ends.
  capturing_ = false;
  if (impl_) impl_->wav.Close();
}

// ---- frame -----------------------------------------------------------------------

void AudioModule::EndFrame(Engine& engine) { Step(engine.clocks().unscaledDeltaTime, true); }

void AudioModule::Advance(double seconds) { Step(seconds, true); }

void AudioModule::Step(double seconds, bool syncPoses) {
  Impl& m = *impl_;
  // An unusable time counts as zero: voices are still synced and refilled, but nothing is
  // rendered.
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  Engine* e = Engine::Current();
  int64_t frame = e ? e->clocks().frameCount : 0;
  out_->SetListenerGain(AudioListener::volume());
  // The listener goes first because each voice's parameters are worked out from its pose.
  if (syncPoses) m.UpdateListener(seconds);
  for (size_t i = 0; i < m.voices.size(); ++i) m.Sync(static_cast<int>(i), seconds, frame);

  // A sound card drains the queues by itself, so topping them up is all that is left to do.
  if (!out_->rendersOnDemand()) {
    for (size_t i = 0; i < m.voices.size(); ++i) m.Reap(static_cast<int>(i));
    return;
  }
  // The fraction carries over so rounding doesn't make audio drift from game time. At 48000 Hz,
  // 0.01671 s is 802.08 frames: 802 are rendered now and 0.08 waits for the next step.
  m.frameRemainder += seconds * rate_;
  int64_t due = static_cast<int64_t>(std::floor(m.frameRemainder));
  m.frameRemainder -= static_cast<double>(due);
  m.render.resize(2 * kRenderBlock);
  while (due > 0) {
    int n = static_cast<int>(std::min<int64_t>(due, kRenderBlock));
    // Repeated before each block because LeadFrames only promises about one block's worth;
    // rendering the whole step in one go could run voices dry.
    for (size_t i = 0; i < m.voices.size(); ++i) m.Reap(static_cast<int>(i));
    out_->Render(m.render.data(), n);
    if (capturing_) {
      if (m.wav.isOpen()) m.wav.Write(m.render.data(), n);
      else memory_.insert(memory_.end(), m.render.begin(), m.render.begin() + 2 * n);
    }
    due -= n;
  }
  // Ends voices that ran out in the last block, so their sources stop reporting as playing in this
  // step rather than the next.
  for (size_t i = 0; i < m.voices.size(); ++i) m.Reap(static_cast<int>(i));
}

void AudioModule::Shutdown(Engine&) {
  for (size_t i = 0; i < impl_->voices.size(); ++i) impl_->Finish(static_cast<int>(i));
  StopCapture();
}

// ---- source calls ----------------------------------------------------------------

void AudioModule::Play(AudioSource& s) {
  Impl& m = *impl_;
  auto& pb = s.playback();
  AudioClip* clip = s.clip.get();
  if (pb.paused) {
    UnPause(s);
    // A clip that was paused carries on; without one (only one-shots paused) it starts.
    if (pb.mainVoice >= 0 && m.Get(pb.mainVoice) && m.Get(pb.mainVoice)->clip.get() == clip) return;
  }
  // Only the main voice restarts; one-shots play on. Finish also clears startTime, so a restart
  // begins at 0, and a time set beforehand counts only when no main voice exists.
  if (pb.mainVoice >= 0) m.Finish(pb.mainVoice);
  if (!clip) return;
  int64_t start = static_cast<int64_t>(std::llround(pb.startTime * clip->frequency()));
  // A 2 s clip at 48000 Hz has 96000 frames, so a start time of 2 lands just past the end and
  // plays from the beginning.
  if (start >= clip->frames()) start = 0;
  pb.mainVoice = m.Start(s, *clip, false, 1, start);
  pb.startTime = 0;
}

void AudioModule::Pause(AudioSource& s) {
  Impl& m = *impl_;
  bool any = false;
  m.ForVoicesOf(s, [&](int, Impl::Voice& v) {
    v.paused = true;
    m.out->Pause(v.out);
    any = true;
  });
  // Set only if a voice was found, so pausing a silent source doesn't hold back its later
  // one-shots.
  if (any) s.playback().paused = true;
}

void AudioModule::UnPause(AudioSource& s) {
  Impl& m = *impl_;
  if (!s.playback().paused) return;
  s.playback().paused = false;
  m.ForVoicesOf(s, [&](int, Impl::Voice& v) {
    v.paused = false;
    m.out->Play(v.out);
  });
}

void AudioModule::Stop(AudioSource& s) {
  Impl& m = *impl_;
  m.ForVoicesOf(s, [&](int i, Impl::Voice&) { m.Finish(i); });
  // Finish has already done this for live voices. The writes matter for a source with none, whose
  // startTime may have been set in advance.
  s.playback().mainVoice = -1;
  s.playback().oneShots = 0;
  s.playback().paused = false;
  s.playback().startTime = 0;
}

void AudioModule::Release(AudioSource& s) { Stop(s); }

void AudioModule::PlayOneShot(AudioSource& s, AudioClip& clip, float volumeScale) {
  int i = impl_->Start(s, clip, true, volumeScale, 0);
  if (i < 0) return;
  // Counted only once a voice exists; Finish takes it off again.
  ++s.playback().oneShots;
  // A one-shot on a paused source waits with the rest of it.
  if (s.playback().paused) {
    impl_->voices[i].paused = true;
    out_->Pause(impl_->voices[i].out);
  }
}

float AudioModule::SourceTime(const AudioSource& s) const {
  const auto& pb = s.playback();
  const Impl::Voice* v = impl_->Get(pb.mainVoice);
  // With no main voice, this is where the next Play would start.
  if (!v) return static_cast<float>(pb.startTime);
  const AudioClip* c = v->clip.get();
  if (!c || c->frequency() <= 0) return 0;
  double frames = impl_->ClipTimeFrames(*v);
  if (frames >= static_cast<double>(c->frames())) frames = 0;
  return static_cast<float>(frames / c->frequency());
}

void AudioModule::SetSourceTime(AudioSource& s, float seconds) {
  auto& pb = s.playback();
  Impl::Voice* v = impl_->Get(pb.mainVoice);
  const AudioClip* c = v ? v->clip.get() : s.clip.get();
  double len = c ? c->length() : 0;
  double t = std::isfinite(seconds) ? std::clamp<double>(seconds, 0, len) : 0;
  if (!v || !c) {
    // Nothing is playing, so the time is kept for the next Play.
    pb.startTime = t;
    return;
  }
  impl_->Seek(*v, static_cast<int64_t>(std::llround(t * c->frequency())));
}

void AudioModule::SourceSpectrum(const AudioSource& s, float* out, int bins, int channel, FFTWindow window) const {
  // Stays all zeros if no voice of the source can be heard.
  std::fill(out, out + bins, 0.0f);
  Impl& m = *impl_;
  const int n = 2 * bins;
  // No pitch scaling here: the samples below are already stepped at the pitch and output rate,
  // whereas Fill filters before the pitch change.
  FilterSettings filters = FiltersOf(s, 1.0);
  const bool filtered = filters.lowPass || filters.highPass;
  const int warm = filtered ? 1024 : 0;  // lets the filters settle before the window
  m.binIn.assign(static_cast<size_t>(n), 0.0f);
  m.specWork.resize(static_cast<size_t>(n + warm));
  m.binScratch.resize(static_cast<size_t>(4 * bins));
  bool any = false;
  m.ForVoicesOf(s, [&](int, Impl::Voice& v) {
    const AudioClip* c = v.clip.get();
    if (v.paused || !c || c->frames() == 0 || v.params.gain <= 0) return;
    any = true;
    double pos = m.ClipTimeFrames(v);
    double step = v.params.pitch * c->frequency() / rate_;
    const int64_t total = c->frames();
    const bool loop = !v.oneShot && s.loop;
    for (int i = 0; i < n + warm; ++i) {
      // Walks back from the current position so that the last sample is the one being heard. For
      // 64 unfiltered bins n is 128, and the first sample lies 127 steps earlier.
      double t = pos - (n + warm - 1 - i) * step;
      // fmod keeps the sign, so negative times are moved up by one length: -30 in a 1000-frame
      // clip becomes 970.
      if (loop) t = std::fmod(t, static_cast<double>(total)) + (t < 0 ? total : 0);
      int64_t f0 = static_cast<int64_t>(std::floor(t));
      double frac = t - f0;
      auto at = [&](int64_t f) {
        if (loop) f = ((f % total) + total) % total;
        if (v.channels == 1) {
          float sum = 0;
          for (int ch = 0; ch < c->channels(); ++ch) sum += c->Sample(f, ch);
          return sum / c->channels();
        }
        return c->Sample(f, std::clamp(channel, 0, 1));
      };
      // Linear interpolation between neighbouring frames; at the end of a loop the second
      // neighbour wraps to frame 0.
      m.specWork[i] = static_cast<float>(at(f0) * (1 - frac) + at(f0 + 1) * frac);
    }
    if (filtered) {
      FilterChain chain;
      chain.Configure(filters, rate_);
      chain.Process(m.specWork.data(), n + warm, 1);
    }
    // Skips the settling samples and sums the voices by their own gain, which doesn't include
    // distance attenuation.
    for (int i = 0; i < n; ++i) m.binIn[i] += m.specWork[warm + i] * v.params.gain;
  });
  if (any) dj::FrequencyBins::Compute(m.binIn.data(), bins, window, out, m.binScratch.data());
}

}  // namespace dj

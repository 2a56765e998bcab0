// Music: three original festive dance tracks (four-on-the-floor kick, claps, hats, an
// off-beat bass, pumping chords, arpeggios, bell melodies and a dhol groove). Each is
// rendered twice through and the second pass kept, so echoes and tails that run past
// the end are already heard at the start and the file loops without a seam.
#include "Music.h"

#include "Styles.h"

#include <array>
#include <map>
#include <memory>

namespace soundgen {

namespace {

// Turns a small table of track definitions into stereo loops by synthesising each instrument
// sample by sample. AllTracks wraps each definition in a deferred job, and running it builds a
// Renderer that arranges sixteen bars at a time onto three buses. Drums, bass and bells go
// straight to the mix, pads to a bus that is ducked, arpeggios to one that is echoed. Render
// applies those effects only after the arranging is done, then sums and soft-clips. One seeded
// generator feeds the noise, so the order of the calls shapes the sound.
struct Chord {
  int root;                 // semitones above the key
  std::array<int, 3> tones; // semitones above the key
};

struct TrackDef {
  std::string name;
  double bpm;
  int key;                        // MIDI note of the key's root around middle C
  std::vector<int> scale;         // semitones in the octave, for the melody
  std::vector<Chord> progression; // one chord a bar, repeated
  bool dhol;
  bool sixteenthHats;
  uint64_t seed;
};

class Renderer {
 public:
  // The buses are sized from loop_, which needs beat_, so the members must stay declared in that
  // order. At 126 BPM a beat is 0.476 s and the 64-beat loop 30.48 s.
  Renderer(const TrackDef& d) : d_(d), beat_(60.0 / d.bpm), loop_(16 * 4 * beat_), mix_(Frames(2 * loop_)), arp_(mix_.size()),
                                pads_(mix_.size()), rng_(d.seed) {}

  // Call once per Renderer: the buses are added to and never cleared.
  Stereo Render() {
    for (int pass = 0; pass < 2; ++pass) Arrange(pass * loop_);
    Sidechain(pads_);
    PingPong(arp_, 0.75 * beat_, 0.38);
    for (size_t i = 0; i < mix_.size(); ++i) {
      mix_.l[i] += pads_.l[i] + arp_.l[i];
      mix_.r[i] += pads_.r[i] + arp_.r[i];
    }
    // Keep the second pass: it already carries the first pass's tails.
    size_t a = Frames(loop_), n = mix_.size() - a;
    Stereo out(n);
    for (size_t i = 0; i < n; ++i) {
      // The curve is nearly linear for quiet samples and cannot pass 1/1.2 = 0.833, so stacked
      // hits saturate instead of clipping hard.
      out.l[i] = static_cast<float>(std::tanh(1.2 * mix_.l[a + i]) / 1.2);
      out.r[i] = static_cast<float>(std::tanh(1.2 * mix_.r[a + i]) / 1.2);
    }
    Normalize(out, 0.89);
    return out;
  }

 private:
  const Chord& ChordAt(int bar) const { return d_.progression[bar % d_.progression.size()]; }
  double Bar(int bar) const { return bar * 4 * beat_; }

  // Bars 0-3 build up, 4-11 are full, 12-13 break down and 14-15 are full again. All times are
  // shifted by `offset`, so both passes place the same notes.
  void Arrange(double offset) {
    std::vector<int> melody = MakeMelody();
    for (int bar = 0; bar < 16; ++bar) {
      const double t0 = offset + Bar(bar);
      const bool full = (bar >= 4 && bar < 12) || bar >= 14;
      const bool breakdown = bar == 12 || bar == 13;
      const Chord& c = ChordAt(bar);
      for (int b = 0; b < 4; ++b) {
        double tb = t0 + b * beat_;
        if (!breakdown || b < 2) Kick(tb);
        if (full && (b == 1 || b == 3)) Clap(tb);
        Hat(tb + beat_ / 2, false, 0.5);
        if (d_.sixteenthHats && full) {
          Hat(tb + beat_ / 4, false, 0.25);
          Hat(tb + 3 * beat_ / 4, false, 0.25);
        }
        if (full && b == 3) Hat(tb + beat_ / 2, true, 0.35);
        if (full || bar >= 2) {
          if (!breakdown) Bass(tb + beat_ / 2, d_.key - 24 + c.root, beat_ * 0.45);
        }
      }
      // The filter opens over the intro, 900, 1150, 1400, then 1650 Hz, and is brightest in the
      // breakdown.
      Pad(t0, c, 4 * beat_, bar < 4 ? 900 + 250 * bar : breakdown ? 3200 : 2000);
      if (full || breakdown) {
        for (int s = 0; s < 16; ++s) {
          static const int kArp[8] = {0, 1, 2, 1, 0, 2, 1, 2};
          int oct = (s / 8) % 2 ? 12 : 0;
          Pluck(t0 + s * beat_ / 4, d_.key + c.tones[kArp[s % 8]] + 12 + oct, s % 4 == 0 ? 0.22 : 0.15);
        }
      }
      if (bar >= 4) {
        for (int e = 0; e < 8; ++e) {
          // The four-bar melody starts at bar 4 and plays three times: bar 9 gives (9 - 4) % 4 =
          // 1, so it reads notes 8 to 15.
          int note = melody[((bar - 4) % 4) * 8 + e];
          if (note >= 0) BellNote(t0 + e * beat_ / 2, note, bar >= 12 ? 0.3 : 0.22);
        }
      }
      if (d_.dhol) Dhol(t0, bar >= 4);
      if (bar == 3 || bar == 13) Riser(t0, 4 * beat_);
      if (bar == 4 || bar == 14 || bar == 0) Cymbal(t0);
    }
  }

  /// Four bars of eighth notes: a two-bar phrase and its answer (-1 = rest).
  std::vector<int> MakeMelody() {
    // A generator of its own keeps the melody identical in both passes, whatever rng_ has already
    // drawn.
    Rng r(d_.seed * 7 + 3);
    std::vector<int> m(32, -1);
    auto pick = [&](int bar, int e) {
      // The melody enters at bar 4, so its chords are looked up four bars on. Even eighths take a
      // chord tone, odd ones any scale note.
      const Chord& c = ChordAt(bar + 4);
      if (e % 2 == 0) return d_.key + 12 + c.tones[r.Next() % 3];
      return d_.key + 12 + d_.scale[r.Next() % d_.scale.size()];
    };
    for (int i = 0; i < 16; ++i) m[i] = (i % 8 == 7 || (i % 4 == 3 && r.Uniform() < 0.5)) ? -1 : pick(i / 8, i % 8);
    // The answer repeats the first 12 notes of the phrase, then takes new chord tones at 28 and 30
    // with rests between.
    for (int i = 16; i < 32; ++i) m[i] = i < 28 ? m[i - 16] : (i % 2 == 0 ? pick(i / 8, i % 8) : -1);
    m[28] = d_.key + 12 + ChordAt(7).tones[0];
    return m;
  }

  template <class F> void Add(double t0, double seconds, double pan, F&& f) { AddTo(mix_, t0, seconds, pan, f); }
  // Calls f once per frame, in order, with the time since the note began; oscillators and filters
  // keep state between calls and rely on that. Notes running past the bus end are cut.
  template <class F> void AddTo(Stereo& bus, double t0, double seconds, double pan, F&& f) {
    size_t s = Frames(t0), n = Frames(seconds);
    double gl, gr;
    Stereo::PanGains(pan, gl, gr);
    for (size_t i = 0; i < n && s + i < bus.size(); ++i) bus.Add(s + i, f(static_cast<double>(i) / kRate), gl, gr);
  }

  // The pitch falls from 163 Hz towards 48 Hz. Phase is summed in cycles, since computing it from
  // t and a changing frequency would bend the pitch wrongly.
  void Kick(double t0) {
    double ph = 0;
    Add(t0, 0.42, 0, [&](double t) {
      double f = 48 + 115 * std::exp(-t / 0.028);
      ph += f / kRate;
      return 0.95 * Sine(ph) * Perc(t, 0.0015, 0.38) + 0.25 * std::exp(-t / 0.002);
    });
  }
  void Clap(double t0) {
    // Each hit gets a fresh filter; holding it by pointer lets the non-mutable lambda advance its
    // state.
    auto f = std::make_shared<Svf>();
    Add(t0, 0.3, 0, [&, f](double t) {
      // Three bursts, starting at 0, 11 and 23 ms, with the last ringing longest.
      double env = Perc(t, 0.0005, 0.012) + 0.8 * Perc(t - 0.011, 0.0005, 0.012) + 0.9 * Perc(t - 0.023, 0.0005, 0.16);
      return 0.45 * f->Band(rng_.Bipolar(), 1350, 1.1) * env;
    });
  }
  void Hat(double t0, bool open, double level) {
    auto f = std::make_shared<Svf>();
    double pan = open ? 0.25 : -0.2;
    Add(t0, open ? 0.3 : 0.06, pan, [&, f, level, open](double t) {
      return level * 0.3 * f->High(rng_.Bipolar(), 8500, 0.8) * Perc(t, 0.0005, open ? 0.25 : 0.035);
    });
  }
  void Cymbal(double t0) {
    auto f = std::make_shared<Svf>();
    Add(t0, 1.8, 0.1, [&, f](double t) { return 0.12 * f->High(rng_.Bipolar(), 5500, 0.7) * Perc(t, 0.002, 1.6); });
  }
  void Riser(double t0, double len) {
    auto f = std::make_shared<Svf>();
    Add(t0, len, 0, [&, f, len](double t) {
      // Squaring k holds the sweep back: halfway through, the gain is 0.03 and the band sits at
      // 1900 Hz, on its way to 6400.
      double k = t / len;
      return 0.12 * k * k * f->Band(rng_.Bipolar(), 400 + 6000 * k * k, 2);
    });
  }
  void Bass(double t0, int note, double dur) {
    double hz = MidiHz(note), ph = 0;
    auto f = std::make_shared<Svf>();
    Add(t0, dur + 0.02, 0, [&, f, hz, dur](double t) {
      ph += hz / kRate;
      double env = Ahr(t, 0.004, dur, 0.03);
      double cut = 180 + 1400 * Perc(t, 0.002, 0.12);
      return 0.5 * (f->Low(Saw(ph, hz / kRate), cut, 1.3) + 0.6 * Sine(ph)) * env;
    });
  }
  void Pad(double t0, const Chord& c, double dur, double cutoff) {
    // Bars with the same chord and brightness sound the same: render each once.
    auto key = std::make_pair(static_cast<int>(&c - d_.progression.data()), static_cast<int>(cutoff));
    auto it = padCache_.find(key);
    if (it == padCache_.end()) {
      Stereo one(Frames(dur + 0.15));
      const double detune[3] = {-0.006, 0.0, 0.0055};
      const double pans[3] = {-0.6, 0.0, 0.6};
      for (int n = 0; n < 3; ++n) {
        double hz = MidiHz(d_.key + c.tones[n]);
        for (int v = 0; v < 3; ++v) {
          auto f = std::make_shared<Svf>();
          double ph = rng_.Uniform(), h = hz * (1 + detune[v]);
          // Rotating the pans by chord note spreads each detuned voice across all three positions.
          AddTo(one, 0, dur + 0.15, pans[(n + v) % 3], [=](double t) mutable {
            ph += h / kRate;
            return 0.07 * f->Low(Saw(ph, h / kRate), cutoff, 0.8) * Ahr(t, 0.04, dur, 0.12);
          });
        }
      }
      it = padCache_.emplace(key, std::move(one)).first;
    }
    const Stereo& one = it->second;
    size_t s = Frames(t0);
    for (size_t i = 0; i < one.size() && s + i < pads_.size(); ++i) {
      pads_.l[s + i] += one.l[i];
      pads_.r[s + i] += one.r[i];
    }
  }
  void Pluck(double t0, int note, double level) {
    double hz = MidiHz(note), ph = 0;
    auto f = std::make_shared<Svf>();
    double pan = rng_.Range(-0.4, 0.4);
    AddTo(arp_, t0, 0.25, pan, [&, f, hz, level](double t) {
      ph += hz / kRate;
      return level * 0.5 * f->Low(Square(ph, hz / kRate), 900 + 3500 * Perc(t, 0.001, 0.08), 1.2) * Perc(t, 0.002, 0.2);
    });
  }
  void BellNote(double t0, int note, double level) {
    double hz = MidiHz(note);
    Add(t0, 1.2, 0.15, [=](double t) {
      // The modulator runs at 3.5 times the note, a non-whole ratio that gives a metallic strike,
      // and fades faster than the note.
      double mod = 1.2 * std::exp(-t / 0.25) * std::sin(2 * kPi * hz * 3.5 * t);
      return level * std::sin(2 * kPi * hz * t + mod) * Perc(t, 0.003, 0.9);
    });
  }
  /// The dhol's two heads: the low "dagga" and the high slap, in an eight-step groove.
  void Dhol(double t0, bool busy) {
    static const char kGroove[16] = {'D', 0, 0, 'T', 0, 'D', 'T', 0, 'D', 0, 'T', 'T', 0, 'D', 'T', 0};
    for (int s = 0; s < 16; ++s) {
      char hit = kGroove[s];
      // When not busy, only steps 0, 4, 8 and 12 are considered, and 4 and 12 are rests, so two
      // low hits remain.
      if (!hit || (!busy && s % 4 != 0)) continue;
      double ts = t0 + s * beat_ / 4;
      if (hit == 'D') {
        double ph = 0;
        Add(ts, 0.35, -0.3, [&](double t) {
          double f = 85 + 60 * std::exp(-t / 0.02);
          ph += f / kRate;
          return 0.35 * Sine(ph) * Perc(t, 0.002, 0.28);
        });
      } else {
        auto f = std::make_shared<Svf>();
        Add(ts, 0.12, 0.35, [&, f](double t) {
          return 0.22 * (std::sin(2 * kPi * 410 * t) * Perc(t, 0.001, 0.05) + f->Band(rng_.Bipolar(), 2600, 1.5) * Perc(t, 0.0005, 0.03));
        });
      }
    }
  }

  /// Ducks `bus` after every beat, as if a compressor listened to the kick.
  void Sidechain(Stereo& bus) {
    for (size_t i = 0; i < bus.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      // Follows the clock, not the kick, so pads still pump where the breakdown drops kicks. Gain
      // starts each beat at 0.35 and is back to 1 after 55% of it.
      double inBeat = std::fmod(t, beat_) / beat_;
      double g = 0.35 + 0.65 * Smoothstep(0.0, 0.55, inBeat);
      bus.l[i] = static_cast<float>(bus.l[i] * g);
      bus.r[i] = static_cast<float>(bus.r[i] * g);
    }
  }
  /// Echo bouncing between the speakers.
  static void PingPong(Stereo& bus, double delay, double feedback) {
    size_t d = Frames(delay);
    // Working forwards in place feeds echoes back into later ones, swapping sides each time: 0.38,
    // then 0.144 of the original.
    for (size_t i = d; i < bus.size(); ++i) {
      bus.l[i] += static_cast<float>(feedback * bus.r[i - d]);
      bus.r[i] += static_cast<float>(feedback * bus.l[i - d]);
    }
  }

  // Held by reference, so the definition must outlive the Renderer.
  const TrackDef& d_;
  double beat_, loop_;
  Stereo mix_, arp_, pads_;
  Rng rng_;
  std::map<std::pair<int, int>, Stereo> padCache_;
};

std::vector<TrackDef> Tracks() {
  const std::vector<int> major = {0, 2, 4, 7, 9};                // pentatonic: always sweet
  const std::vector<int> bhairav = {0, 1, 4, 5, 7, 8, 11};       // the festive raga colour
  const std::vector<int> majorFull = {0, 2, 4, 5, 7, 9, 11};
  // The chord's root steers only the bass, while its tones voice the other parts. In C, {7, {-1,
  // 2, 7}} puts the bass on 43 and the pad on 59, 62 and 67, close to its neighbours.
  return {
      {"music_festival_lights", 126, 60, major,
       {{0, {0, 4, 7}}, {7, {-1, 2, 7}}, {9, {0, 4, 9}}, {5, {0, 5, 9}}}, true, false, 1},
      {"music_neon_bazaar", 122, 62, bhairav,
       {{0, {0, 4, 7}}, {1, {1, 5, 8}}, {5, {5, 8, 12}}, {7, {7, 11, 14}}}, true, true, 2},
      {"music_sparkle_drive", 128, 65, majorFull,
       {{2, {2, 5, 9}}, {-2, {-2, 2, 5}}, {0, {0, 4, 7}}, {7, {-1, 2, 7}}}, false, true, 3},
  };
}

}  // namespace

std::vector<Track> AllTracks() {
  std::vector<Track> out;
  // The lambda copies `d`, because the list from Tracks() is gone by the time the job runs.
  for (const TrackDef& d : Tracks()) out.push_back({d.name, [d] { return Renderer(d).Render(); }});
  for (Track& t : StyleTracks()) out.push_back(std::move(t));
  return out;
}

}  // namespace soundgen

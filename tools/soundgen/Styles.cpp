// Styles: six festive tracks of different dance styles and tempos, 74-83 s each:
//   music_house_party      124 BPM  A minor   four-on-the-floor, organ stabs, open hats
//   music_wobble_parade    140 BPM  F minor   half-time drums, LFO wobble bass, sub
//   music_dhol_baraat      100 BPM  G (Kafi)  dhol chaal, tumbi riff, bouncing bass
//   music_neon_highway     104 BPM  E minor   gated snare, eighth-note bass, wide pads, lead
//   music_jungle_lanterns  174 BPM  D minor   two-step breakbeat, reese bass, bells
//   music_dembow_fiesta     96 BPM  C minor   dembow groove, marimba, plucked chords
// Each arrangement runs intro, verse, break and drop, and is rendered from its last four
// bars and then once through: the kept pass already carries the tails that run over
// the end, so the file loops without a seam.
#include "Styles.h"

#include <array>
#include <map>
#include <memory>

namespace soundgen {

namespace {

enum class Style { House, Wobble, Bhangra, Synthwave, Jungle, Dembow };

struct Chord {
  int root;                  // semitones above the key
  std::array<int, 3> tones;  // semitones above the key
};

struct StyleDef {
  std::string name;
  Style style;
  double bpm;
  int bars;
  int key;                         // MIDI note of the key's root around middle C
  std::vector<int> scale;          // semitones in the octave, for the melodies
  std::vector<Chord> progression;  // one chord a bar, repeated
  uint64_t seed;
};

/// Sections of an arrangement, by bar.
enum class Part { Intro, Verse, Break, Drop };

class StyleRenderer {
 public:
  explicit StyleRenderer(const StyleDef& d)
      : d_(d), beat_(60.0 / d.bpm), loop_(d.bars * 4 * beat_), mix_(BusFrames(d)), pads_(mix_.size()),
        echo_(mix_.size()), rng_(d.seed) {}

  Stereo Render() {
    // Pass one: only the last four bars, for the tails that wrap into the start.
    const double pre = 4 * 4 * beat_;
    for (int bar = d_.bars - 4; bar < d_.bars; ++bar) Bar(bar, pre - (d_.bars - bar) * 4 * beat_);
    for (int bar = 0; bar < d_.bars; ++bar) Bar(bar, pre + bar * 4 * beat_);
    Sidechain(pads_, d_.style == Style::Wobble || d_.style == Style::Jungle ? 2 * beat_ : beat_);
    PingPong(echo_, d_.style == Style::Synthwave ? 0.75 * beat_ : 0.5 * beat_, 0.35);
    for (size_t i = 0; i < mix_.size(); ++i) {
      mix_.l[i] += pads_.l[i] + echo_.l[i];
      mix_.r[i] += pads_.r[i] + echo_.r[i];
    }
    const size_t a = Frames(pre), n = Frames(loop_);
    Stereo out(n);
    for (size_t i = 0; i < n; ++i) {
      out.l[i] = static_cast<float>(std::tanh(1.3 * mix_.l[a + i]) / 1.3);
      out.r[i] = static_cast<float>(std::tanh(1.3 * mix_.r[a + i]) / 1.3);
    }
    RemoveDc(out.l);
    RemoveDc(out.r);
    Normalize(out, 0.89);
    return out;
  }

 private:
  /// Four bars of lead-in, the loop and two seconds of tail.
  static size_t BusFrames(const StyleDef& d) { return Frames((d.bars + 4) * 4 * 60.0 / d.bpm + 2); }
  Part PartOf(int bar) const {
    const int b = d_.bars;
    if (bar < 4) return Part::Intro;
    if (bar < b / 2 - 2) return Part::Verse;
    if (bar < b / 2 + 2) return Part::Break;
    return Part::Drop;
  }
  const Chord& ChordAt(int bar) const { return d_.progression[static_cast<size_t>(bar) % d_.progression.size()]; }
  double Step(double t0, int sixteenth) const { return t0 + sixteenth * beat_ / 4; }

  void Bar(int bar, double t0) {
    const Part part = PartOf(bar);
    const Chord& c = ChordAt(bar);
    const bool drums = part != Part::Break || (bar % 2 == 1);
    const bool full = part == Part::Verse || part == Part::Drop;
    const int bassNote = d_.key - 24 + c.root;
    switch (d_.style) {
      case Style::House:
        for (int b = 0; b < 4; ++b) {
          if (part != Part::Break) Kick(t0 + b * beat_, 50, 0.38);
          if (full && (b == 1 || b == 3)) Clap(t0 + b * beat_);
          Hat(t0 + (b + 0.5) * beat_, true, part == Part::Intro ? 0.3 : 0.5);
          if (full) Hat(t0 + (b + 0.25) * beat_, false, 0.2), Hat(t0 + (b + 0.75) * beat_, false, 0.2);
          if (part != Part::Intro && part != Part::Break) Bass(t0 + (b + 0.5) * beat_, bassNote, beat_ * 0.42, 1400);
        }
        if (full) {
          static const int kStabs[5] = {0, 3, 6, 10, 14};  // sixteenths: the organ's push
          for (int s : kStabs) Stab(Step(t0, s), c, 0.18);
        }
        Pad(t0, c, 4 * beat_, part == Part::Break ? 3000 : 1500, 0.6);
        if (part == Part::Drop) Melody(bar, t0, 0.2, Lead::Bell);
        break;

      case Style::Wobble:
        // Half time: kick on one, snare on three, a busy hat line.
        if (drums) {
          Kick(t0, 45, 0.5);
          if (full) Kick(Step(t0, 10), 45, 0.4);
          Snare(t0 + 2 * beat_, 0.55, false);
          for (int s = 0; s < 16; s += 2) Hat(Step(t0, s), false, s % 4 ? 0.18 : 0.3);
          if (full) Hat(Step(t0, 7), false, 0.25), Hat(Step(t0, 15), false, 0.25);
        }
        if (full) {
          // Wobble: an LFO on the bass filter, in eighths for the verse, triplets and
          // sixteenths for the drop.
          const double rate = part == Part::Drop ? (bar % 2 ? 4.0 : 3.0) : 2.0;  // cycles per beat
          Wobble(t0, bassNote, 4 * beat_, rate);
        } else {
          Sub(t0, bassNote, 4 * beat_, 0.5);
        }
        Pad(t0, c, 4 * beat_, part == Part::Break ? 2500 : 900, part == Part::Break ? 0.9 : 0.4);
        if (part == Part::Break) Melody(bar, t0, 0.22, Lead::Bell);
        break;

      case Style::Bhangra:
        if (drums) Dhol(t0, part != Part::Intro);
        if (full) {
          for (int b = 0; b < 4; ++b) {
            if (b == 1 || b == 3) Clap(t0 + b * beat_);
            Hat(t0 + (b + 0.5) * beat_, false, 0.3);
          }
          // Bouncing bass: root, octave, fifth.
          static const int kBass[4] = {0, 12, 7, 12};
          for (int b = 0; b < 4; ++b) Bass(t0 + b * beat_ + (b % 2 ? beat_ / 2 : 0), bassNote + kBass[b], beat_ * 0.4, 900);
          Melody(bar, t0, 0.26, Lead::Tumbi);
        } else if (part == Part::Break) {
          Melody(bar, t0, 0.2, Lead::Tumbi);
        }
        Pad(t0, c, 4 * beat_, 1800, 0.45);
        break;

      case Style::Synthwave:
        if (drums && part != Part::Intro) {
          for (int b = 0; b < 4; ++b) {
            Kick(t0 + b * beat_, 52, 0.32);
            if (b == 1 || b == 3) Snare(t0 + b * beat_, 0.5, true);
            Hat(t0 + (b + 0.5) * beat_, false, 0.25);
          }
        }
        if (part != Part::Break)
          for (int e = 0; e < 8; ++e) Bass(t0 + e * beat_ / 2, bassNote + (e % 2 ? 12 : 0), beat_ * 0.4, 700 + 300 * (e % 2));
        Pad(t0, c, 4 * beat_, 2200, 0.9);
        if (full || part == Part::Break)
          for (int s = 0; s < 16; ++s) {
            static const int kArp[4] = {0, 1, 2, 1};
            Pluck(Step(t0, s), d_.key + 12 + c.tones[static_cast<size_t>(kArp[s % 4])], 0.12);
          }
        if (part == Part::Drop) Melody(bar, t0, 0.22, Lead::Saw);
        break;

      case Style::Jungle:
        if (drums && part != Part::Intro) {
          // Two-step: kicks on 1 and the "and" of 2, snares on 2 and 4, ghosted 16ths.
          Kick(t0, 50, 0.3);
          Kick(Step(t0, 10), 50, 0.3);
          Snare(Step(t0, 4), 0.5, false);
          Snare(Step(t0, 12), 0.5, false);
          Snare(Step(t0, 7), 0.12, false);
          Snare(Step(t0, 15), 0.14, false);
          for (int s = 0; s < 16; s += 2) Hat(Step(t0, s), false, 0.22);
        } else {
          for (int s = 0; s < 16; s += 4) Hat(Step(t0, s + 2), false, 0.2);
        }
        if (part != Part::Break) Reese(t0, bassNote, 4 * beat_);
        Pad(t0, c, 4 * beat_, part == Part::Break ? 3000 : 1400, 0.6);
        if (full) Melody(bar, t0, 0.2, Lead::Bell);
        break;

      case Style::Dembow:
        if (drums) {
          for (int b = 0; b < 4; ++b) Kick(t0 + b * beat_, 55, 0.3);
          if (part != Part::Intro) {
            // The dembow: a snare on the last sixteenth of beat one and the "and" of two,
            // in every half bar.
            for (int half = 0; half < 2; ++half) {
              Snare(Step(t0, half * 8 + 3), 0.42, false);
              Snare(Step(t0, half * 8 + 6), 0.42, false);
            }
            for (int s = 0; s < 16; ++s) Shaker(Step(t0, s), s % 2 ? 0.12 : 0.2);
          }
        }
        if (part != Part::Intro) {
          static const int kBass[4] = {0, 3, 8, 12};  // sixteenths
          for (int s : kBass) Sub(Step(t0, s), bassNote + (s == 8 ? 7 : 0), beat_ * 0.6, 0.45);
        }
        for (int s : {0, 3, 6, 8, 11, 14}) PluckChord(Step(t0, s), c, 0.1);
        if (full) Melody(bar, t0, 0.24, Lead::Marimba);
        break;
    }
    if (bar % 8 == 7 || PartOf(bar + 1) != part) Riser(t0, 4 * beat_);
    if (bar % 8 == 0 && bar > 0) Cymbal(t0);
  }

  // ---- melody -----------------------------------------------------------------------

  enum class Lead { Bell, Tumbi, Saw, Marimba };

  /// An eight-note phrase per bar: chord tones on the beats, scale notes between, the
  /// same two-bar motif answered with a new ending.
  void Melody(int bar, double t0, double level, Lead lead) {
    const int phrase = (bar / 2) % 4;
    if (motifs_.empty()) {
      Rng r(d_.seed * 13 + 5);
      motifs_.resize(4);
      for (int p = 0; p < 4; ++p) {
        motifs_[static_cast<size_t>(p)].resize(16);
        for (int e = 0; e < 16; ++e) {
          int& n = motifs_[static_cast<size_t>(p)][static_cast<size_t>(e)];
          const bool rest = e % 8 == 7 || (e % 4 == 3 && r.Uniform() < 0.5);
          const Chord& c = ChordAt(p * 2 + e / 8);
          n = rest ? -1 : (e % 2 == 0 ? c.tones[r.Next() % 3] : d_.scale[r.Next() % d_.scale.size()]);
          if (p % 2 == 1 && e < 12) n = motifs_[static_cast<size_t>(p - 1)][static_cast<size_t>(e)];
        }
      }
    }
    const auto& m = motifs_[static_cast<size_t>(phrase)];
    for (int e = 0; e < 8; ++e) {
      const int n = m[static_cast<size_t>((bar % 2) * 8 + e)];
      if (n < 0) continue;
      const int note = d_.key + 12 + n;
      const double t = t0 + e * beat_ / 2;
      switch (lead) {
        case Lead::Bell: Bell(t, note, level); break;
        case Lead::Tumbi: Tumbi(t, note + 12, level); break;
        case Lead::Saw: SawLead(t, note, beat_ * 0.48, level); break;
        case Lead::Marimba: Marimba(t, note, level); break;
      }
    }
  }

  // ---- instruments ------------------------------------------------------------------

  template <class F> void AddTo(Stereo& bus, double t0, double seconds, double pan, F&& f) {
    if (t0 < 0) return;
    const size_t s = Frames(t0), n = Frames(seconds);
    double gl, gr;
    Stereo::PanGains(pan, gl, gr);
    for (size_t i = 0; i < n && s + i < bus.size(); ++i) bus.Add(s + i, f(static_cast<double>(i) / kRate), gl, gr);
  }
  template <class F> void Add(double t0, double seconds, double pan, F&& f) { AddTo(mix_, t0, seconds, pan, f); }

  void Kick(double t0, double hz, double decay) {
    double ph = 0;
    Add(t0, decay + 0.05, 0, [&, hz, decay](double t) {
      const double f = hz + 120 * std::exp(-t / 0.03);
      ph += f / kRate;
      return 0.9 * Sine(ph) * Perc(t, 0.0015, decay) + 0.2 * std::exp(-t / 0.002);
    });
  }
  void Snare(double t0, double level, bool gated) {
    auto f = std::make_shared<Svf>();
    const double len = gated ? 0.32 : 0.2;
    Add(t0, len, 0.05, [&, f, level, gated, len](double t) {
      const double body = std::sin(2 * kPi * 190 * t) * std::exp(-t / 0.03);
      // A gated room: the noise holds, then is cut.
      const double env = gated ? (t < 0.26 ? 0.55 + 0.45 * std::exp(-t / 0.02) : std::max(0.0, 1 - (t - 0.26) / 0.04) * 0.55)
                               : std::exp(-t / 0.06);
      return level * (0.6 * body + 0.7 * f->Band(rng_.Bipolar(), 2800, 0.6) * env) * Ahr(t, 0.0005, len, 0.01);
    });
  }
  void Clap(double t0) {
    auto f = std::make_shared<Svf>();
    Add(t0, 0.3, -0.05, [&, f](double t) {
      const double env = Perc(t, 0.0005, 0.012) + 0.8 * Perc(t - 0.011, 0.0005, 0.012) + 0.9 * Perc(t - 0.023, 0.0005, 0.16);
      return 0.4 * f->Band(rng_.Bipolar(), 1350, 1.1) * env;
    });
  }
  void Hat(double t0, bool open, double level) {
    auto f = std::make_shared<Svf>();
    Add(t0, open ? 0.3 : 0.06, open ? 0.25 : -0.2, [&, f, level, open](double t) {
      return level * 0.3 * f->High(rng_.Bipolar(), 8500, 0.8) * Perc(t, 0.0005, open ? 0.25 : 0.035);
    });
  }
  void Shaker(double t0, double level) {
    auto f = std::make_shared<Svf>();
    Add(t0, 0.08, 0.35, [&, f, level](double t) { return level * 0.3 * f->Band(rng_.Bipolar(), 6000, 1.5) * Ahr(t, 0.015, 0.07, 0.05); });
  }
  void Cymbal(double t0) {
    auto f = std::make_shared<Svf>();
    Add(t0, 1.8, 0.1, [&, f](double t) { return 0.1 * f->High(rng_.Bipolar(), 5500, 0.7) * Perc(t, 0.002, 1.6); });
  }
  void Riser(double t0, double len) {
    auto f = std::make_shared<Svf>();
    Add(t0, len, 0, [&, f, len](double t) {
      const double k = t / len;
      return 0.1 * k * k * f->Band(rng_.Bipolar(), 400 + 6000 * k * k, 2);
    });
  }
  /// Dhol: the low "dagga" and the high "tilli" in the eight-step chaal (swung).
  void Dhol(double t0, bool busy) {
    static const char kChaal[16] = {'D', 0, 'T', 'T', 0, 'D', 'T', 0, 'D', 0, 'T', 'T', 'D', 0, 'T', 'D'};
    for (int s = 0; s < 16; ++s) {
      const char hit = kChaal[s];
      if (!hit || (!busy && s % 4 != 0)) continue;
      const double ts = Step(t0, s) + (s % 2 ? beat_ / 4 * 0.18 : 0);  // swing
      if (hit == 'D') {
        double ph = 0;
        Add(ts, 0.4, -0.25, [&](double t) {
          const double f = 80 + 70 * std::exp(-t / 0.02);
          ph += f / kRate;
          return 0.5 * Sine(ph) * Perc(t, 0.002, 0.32);
        });
      } else {
        auto f = std::make_shared<Svf>();
        Add(ts, 0.12, 0.3, [&, f](double t) {
          return 0.3 * (std::sin(2 * kPi * 430 * t) * Perc(t, 0.001, 0.05) + f->Band(rng_.Bipolar(), 2600, 1.5) * Perc(t, 0.0005, 0.03));
        });
      }
    }
  }
  void Bass(double t0, int note, double dur, double bright) {
    const double hz = MidiHz(note);
    double ph = 0;
    auto f = std::make_shared<Svf>();
    Add(t0, dur + 0.02, 0, [&, f, hz, dur, bright](double t) {
      ph += hz / kRate;
      const double cut = 160 + bright * Perc(t, 0.002, 0.12);
      return 0.45 * (f->Low(Saw(ph, hz / kRate), cut, 1.3) + 0.6 * Sine(ph)) * Ahr(t, 0.004, dur, 0.03);
    });
  }
  void Sub(double t0, int note, double dur, double level) {
    const double hz = MidiHz(note);
    Add(t0, dur + 0.03, 0, [=](double t) { return level * std::sin(2 * kPi * hz * t) * Ahr(t, 0.005, dur, 0.03); });
  }
  /// A bar of wobble: a saw and a square an octave apart, low-passed by a cutoff that
  /// swings `rate` times a beat, over a clean sub.
  void Wobble(double t0, int note, double dur, double rate) {
    const double hz = MidiHz(note + 12), beat = beat_;
    double ph = 0;
    auto f = std::make_shared<Svf>();
    Add(t0, dur, 0, [&, f, hz, dur, rate, beat](double t) {
      ph += hz / kRate;
      const double lfo = 0.5 - 0.5 * std::cos(2 * kPi * rate * t / beat);
      const double cut = 120 + 2400 * lfo * lfo;
      const double raw = Saw(ph, hz / kRate) + 0.6 * Square(ph * 0.5, hz / 2 / kRate);
      return (0.32 * std::tanh(1.6 * f->Low(raw, cut, 3.5)) + 0.35 * Sine(ph * 0.5)) * Ahr(t, 0.005, dur, 0.02);
    });
  }
  /// Reese: two detuned saws, slowly phasing, low-passed and saturated.
  void Reese(double t0, int note, double dur) {
    const double hz = MidiHz(note);
    double a = 0, b = 0.3;
    auto f = std::make_shared<Svf>();
    Add(t0, dur, 0, [&, f, hz, dur](double t) {
      a += hz * 0.994 / kRate;
      b += hz * 1.006 / kRate;
      const double raw = Saw(a, hz / kRate) + Saw(b, hz / kRate);
      return (0.22 * std::tanh(1.4 * f->Low(raw, 500 + 250 * std::sin(2 * kPi * 0.5 * t), 1.2)) + 0.3 * std::sin(2 * kPi * hz * t)) *
             Ahr(t, 0.01, dur, 0.02);
    });
  }
  void Pad(double t0, const Chord& c, double dur, double cutoff, double level) {
    // Bars with the same chord and brightness sound the same: render each once.
    const auto key = std::make_pair(static_cast<int>(&c - d_.progression.data()), static_cast<int>(cutoff));
    auto it = padCache_.find(key);
    if (it == padCache_.end()) {
      Stereo one(Frames(dur + 0.3));
      const double detune[3] = {-0.006, 0.0, 0.0055};
      const double pans[3] = {-0.7, 0.0, 0.7};
      for (int n = 0; n < 3; ++n) {
        const double hz = MidiHz(d_.key + c.tones[static_cast<size_t>(n)]);
        for (int v = 0; v < 3; ++v) {
          auto f = std::make_shared<Svf>();
          double ph = rng_.Uniform();
          const double h = hz * (1 + detune[v]);
          AddTo(one, 0, dur + 0.3, pans[(n + v) % 3], [=](double t) mutable {
            ph += h / kRate;
            return 0.065 * f->Low(Saw(ph, h / kRate), cutoff, 0.8) * Ahr(t, 0.08, dur, 0.28);
          });
        }
      }
      it = padCache_.emplace(key, std::move(one)).first;
    }
    const Stereo& one = it->second;
    const size_t s = Frames(t0);
    for (size_t i = 0; i < one.size() && s + i < pads_.size(); ++i) {
      pads_.l[s + i] += static_cast<float>(level * one.l[i]);
      pads_.r[s + i] += static_cast<float>(level * one.r[i]);
    }
  }
  /// Organ stab: drawbar-like sines on the chord, short.
  void Stab(double t0, const Chord& c, double level) {
    for (int n = 0; n < 3; ++n) {
      const double hz = MidiHz(d_.key + 12 + c.tones[static_cast<size_t>(n)]);
      AddTo(echo_, t0, 0.25, (n - 1) * 0.4, [=](double t) {
        const double v = std::sin(2 * kPi * hz * t) + 0.5 * std::sin(4 * kPi * hz * t) + 0.25 * std::sin(6 * kPi * hz * t);
        return level * 0.4 * v * Ahr(t, 0.003, 0.16, 0.06);
      });
    }
  }
  void Pluck(double t0, int note, double level) {
    const double hz = MidiHz(note);
    double ph = 0;
    auto f = std::make_shared<Svf>();
    const double pan = rng_.Range(-0.5, 0.5);
    AddTo(echo_, t0, 0.25, pan, [&, f, hz, level](double t) {
      ph += hz / kRate;
      return level * 0.5 * f->Low(Square(ph, hz / kRate), 900 + 3500 * Perc(t, 0.001, 0.08), 1.2) * Perc(t, 0.002, 0.2);
    });
  }
  void PluckChord(double t0, const Chord& c, double level) {
    for (int n = 0; n < 3; ++n) Pluck(t0 + n * 0.008, d_.key + c.tones[static_cast<size_t>(n)] + 12, level);
  }
  void Bell(double t0, int note, double level) {
    const double hz = MidiHz(note);
    AddTo(echo_, t0, 1.2, 0.15, [=](double t) {
      const double mod = 1.2 * std::exp(-t / 0.25) * std::sin(2 * kPi * hz * 3.5 * t);
      return level * std::sin(2 * kPi * hz * t + mod) * Perc(t, 0.003, 0.9);
    });
  }
  /// Tumbi: a bright, nasal single string plucked hard, with a small upward flick.
  void Tumbi(double t0, int note, double level) {
    const double hz = MidiHz(note);
    double ph = 0;
    auto f = std::make_shared<Svf>();
    AddTo(echo_, t0, 0.35, 0.3, [&, f, hz, level](double t) {
      const double bend = 1 + 0.03 * std::exp(-t / 0.015);
      ph += hz * bend / kRate;
      const double v = Saw(ph, hz / kRate) * 0.6 + Square(ph * 2, 2 * hz / kRate) * 0.4;
      return level * 0.55 * f->Band(v, 2200, 2.5) * Perc(t, 0.001, 0.28);
    });
  }
  void SawLead(double t0, int note, double dur, double level) {
    const double hz = MidiHz(note);
    double a = 0, b = 0.5;
    auto f = std::make_shared<Svf>();
    AddTo(echo_, t0, dur + 0.05, -0.1, [&, f, hz, dur, level](double t) {
      const double vib = 1 + 0.006 * std::sin(2 * kPi * 5.5 * t) * Smoothstep(0.05, 0.2, t);
      a += hz * vib / kRate;
      b += hz * vib * 1.004 / kRate;
      return level * 0.45 * f->Low(Saw(a, hz / kRate) + Saw(b, hz / kRate), 2600, 0.9) * Ahr(t, 0.01, dur, 0.05);
    });
  }
  void Marimba(double t0, int note, double level) {
    const double hz = MidiHz(note);
    AddTo(echo_, t0, 0.6, -0.2, [=](double t) {
      return level * (std::sin(2 * kPi * hz * t) * Perc(t, 0.001, 0.45) + 0.3 * std::sin(2 * kPi * hz * 3.9 * t) * Perc(t, 0.001, 0.06));
    });
  }

  /// A 15 Hz high-pass run round the loop twice (the second pass kept), so the
  /// saturated basses leave no offset and the seam stays seamless.
  static void RemoveDc(Mono& x) {
    const double a = std::exp(-2 * kPi * 15.0 / kRate);
    double prevIn = 0, prevOut = 0;
    for (int pass = 0; pass < 2; ++pass)
      for (float& v : x) {
        const double in = v, out = a * (prevOut + in - prevIn);
        prevIn = in;
        prevOut = out;
        if (pass == 1) v = static_cast<float>(out);
      }
  }
  /// Ducks `bus` after every `period`, as if a compressor listened to the kick.
  static void Sidechain(Stereo& bus, double period) {
    for (size_t i = 0; i < bus.size(); ++i) {
      const double in = std::fmod(static_cast<double>(i) / kRate, period) / period;
      const double g = 0.4 + 0.6 * Smoothstep(0.0, 0.5, in);
      bus.l[i] = static_cast<float>(bus.l[i] * g);
      bus.r[i] = static_cast<float>(bus.r[i] * g);
    }
  }
  static void PingPong(Stereo& bus, double delay, double feedback) {
    const size_t d = Frames(delay);
    for (size_t i = d; i < bus.size(); ++i) {
      bus.l[i] += static_cast<float>(feedback * bus.r[i - d]);
      bus.r[i] += static_cast<float>(feedback * bus.l[i - d]);
    }
  }

  const StyleDef& d_;
  double beat_, loop_;
  Stereo mix_, pads_, echo_;
  Rng rng_;
  std::map<std::pair<int, int>, Stereo> padCache_;
  std::vector<std::vector<int>> motifs_;
};

std::vector<StyleDef> Styles() {
  const std::vector<int> minorPenta = {0, 3, 5, 7, 10};
  const std::vector<int> kafi = {0, 2, 3, 5, 7, 9, 10};   // the folk mode of the dhol songs
  const std::vector<int> minor = {0, 2, 3, 5, 7, 8, 10};
  return {
      {"music_house_party", Style::House, 124, 40, 57, minorPenta,
       {{0, {0, 3, 7}}, {-4, {-4, 0, 3}}, {-9, {-9, -5, -2}}, {-2, {-2, 2, 5}}}, 11},
      {"music_wobble_parade", Style::Wobble, 140, 48, 53, minor,
       {{0, {0, 3, 7}}, {0, {0, 3, 7}}, {-4, {-4, 0, 3}}, {-5, {-5, -1, 2}}}, 12},
      {"music_dhol_baraat", Style::Bhangra, 100, 32, 55, kafi,
       {{0, {0, 4, 7}}, {-2, {-2, 2, 5}}, {5, {0, 5, 9}}, {0, {0, 4, 7}}}, 13},
      {"music_neon_highway", Style::Synthwave, 104, 32, 64, minor,
       {{0, {0, 3, 7}}, {-4, {-4, 0, 3}}, {-9, {-9, -5, -2}}, {-2, {-2, 2, 5}}}, 14},
      {"music_jungle_lanterns", Style::Jungle, 174, 56, 62, minor,
       {{0, {0, 3, 7}}, {-2, {-2, 2, 5}}, {-4, {-4, 0, 3}}, {-5, {-5, -1, 2}}}, 15},
      {"music_dembow_fiesta", Style::Dembow, 96, 32, 60, minorPenta,
       {{0, {0, 3, 7}}, {-4, {-4, 0, 3}}, {-2, {-2, 2, 5}}, {-5, {-5, -1, 2}}}, 16},
  };
}

}  // namespace

std::vector<Track> StyleTracks() {
  std::vector<Track> out;
  for (const StyleDef& d : Styles()) out.push_back({d.name, [d] { return StyleRenderer(d).Render(); }});
  return out;
}

}  // namespace soundgen

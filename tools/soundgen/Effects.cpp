// Effects: the game's vehicle, world and interface sounds, synthesised from pulses,
// resonances and filtered noise. Loops are exactly periodic (events written around a
// circular buffer) or joined with a crossfade, so they repeat without a seam.
#include "Effects.h"

#include <functional>
#include <memory>

namespace soundgen {

namespace {

/// Adds `f(t)` (t in s from the event) for `seconds` starting at frame `at`, wrapping
/// round the end of `x` so the buffer loops seamlessly.
template <class F>
void AddWrapped(Mono& x, double atSeconds, double seconds, F&& f) {
  // The buffer must not be empty, since every index is taken modulo its length. An event longer
  // than the buffer laps it and adds onto itself.
  const size_t n = x.size();
  const long long start = std::llround(atSeconds * kRate);
  const size_t len = Frames(seconds);
  for (size_t i = 0; i < len; ++i) {
    // A start before zero leaves a negative remainder, so n is added before the second modulo:
    // with n = 100, frame -3 becomes 97. EngineLoop needs this, because jitter can pull its first
    // firing ahead of the loop start.
    size_t idx = static_cast<size_t>(((start + static_cast<long long>(i)) % static_cast<long long>(n) + n) % n);
    x[idx] += static_cast<float>(f(static_cast<double>(i) / kRate));
  }
}

/// Adds `f(t)` for `seconds` from `atSeconds` without wrapping.
template <class F>
void AddAt(Mono& x, double atSeconds, double seconds, F&& f) {
  // The start must not be negative. Whatever runs past the end of the buffer is cut off. As in
  // AddWrapped, f is called once per frame in time order, and callers with filters or phase
  // counters in their lambdas depend on that.
  const size_t start = Frames(atSeconds), len = Frames(seconds);
  for (size_t i = 0; i < len && start + i < x.size(); ++i) x[start + i] += static_cast<float>(f(static_cast<double>(i) / kRate));
}

/// A filtered noise bed of `seconds`, looped with a crossfade when `loop` is set.
Mono NoiseBed(double seconds, uint64_t seed, bool loop, const std::function<double(double n, double t)>& shape) {
  // A looped bed is generated 0.25 s longer than asked, which gives JoinLoop the extra material to
  // blend over the seam.
  const double fade = loop ? 0.25 : 0;
  Mono x(Frames(seconds + fade));
  Rng rng(seed);
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(shape(rng.Bipolar(), static_cast<double>(i) / kRate));
  if (loop) JoinLoop(x, Frames(seconds), Frames(fade));
  return x;
}

// ---- engine -------------------------------------------------------------------------

/// One cylinder firing heard at the exhaust: a click and three damped resonances.
double FiringPulse(double t, bool onThrottle, double brightness) {
  // The higher a resonance, the sooner it dies: 18 ms at 105 Hz, 7 ms at 380 Hz and 2.5 ms at 1250
  // Hz to fall to 1/e. The pulse therefore starts sharp and ends as a dull thump. The sines start
  // from zero, so the click alone supplies the sudden onset.
  double body = std::sin(2 * kPi * 105 * t) * std::exp(-t / 0.018);
  double mid = std::sin(2 * kPi * 380 * t) * std::exp(-t / 0.007);
  double rasp = std::sin(2 * kPi * 1250 * t) * std::exp(-t / 0.0025);
  double click = std::exp(-t / 0.0006);
  // On the throttle the upper resonances dominate more and grow with brightness. Off it the body
  // is halved, the rasp nearly vanishes and only the middle resonance still follows brightness.
  if (onThrottle) return 1.0 * body + 0.75 * mid * brightness + 0.35 * rasp * brightness + 0.3 * click;
  return 0.55 * body + 0.22 * mid * brightness + 0.05 * rasp + 0.08 * click;
}

// Indexed by place in the firing order, not by cylinder number. The same pattern returns every
// engine cycle, which puts a slower beat under the firing note. EngineStart uses these levels too.
const double kCylinderLevel[4] = {1.0, 0.86, 0.95, 0.8};
const double kCylinderLate[4] = {0.0, 0.012, -0.008, 0.02};  // fraction of a firing interval

}  // namespace

Mono EngineLoop(int rpm, bool onThrottle, uint64_t seed) {
  // Four cylinders in the order 1-3-4-2, two firings per revolution; one engine cycle is
  // two revolutions. The loop holds whole cycles (about 1.6 s) and every firing in it
  // differs a little in strength and timing, as real combustion does, so the loop sounds
  // alive instead of a buzzing single cycle. Events are written round a circular buffer
  // and the filters run round it twice, so the loop has no seam.
  const double cycle = 120.0 / rpm;
  // The length is a whole number of equally long cycles. At 1000 rpm a cycle is 0.12 s and 1.6 /
  // 0.12 rounds to 13, giving a loop of 1.56 s. The speed must be above zero.
  const size_t cycleFrames = Frames(cycle);
  const int cycles = std::max(1, static_cast<int>(std::lround(1.6 / cycle)));
  // Runs from 0.625 at 1000 rpm to 1.375 at 7000 rpm; the upper limit takes hold from 7200 rpm.
  const double brightness = std::clamp(0.5 + rpm / 8000.0, 0.5, 1.4);
  Rng rng(seed);
  Mono one(cycleFrames * cycles, 0.0f);
  // One filter and one random sequence serve all the firings, so the order of the loops and of the
  // draws inside them is part of the sound. Changing it gives a different loop for the same seed.
  Svf burst;
  for (int k = 0; k < cycles; ++k) {
    for (int c = 0; c < 4; ++c) {
      const double jitter = rng.Bipolar() * (onThrottle ? 0.012 : 0.02);
      const double strength = kCylinderLevel[c] * (1 + rng.Bipolar() * (onThrottle ? 0.08 : 0.15));
      // Lateness and jitter are fractions of a quarter cycle. At 1000 rpm the second firing of the
      // first cycle falls near (1 + 0.012) / 4 × 0.12 s = 30.4 ms, before jitter.
      const double at = (k + (c + kCylinderLate[c] + jitter) / 4) * cycle;
      const double noisy = onThrottle ? 0.35 : 0.2;
      // Pulses last 80 ms, or four cycles once that is shorter, which happens above 6000 rpm. They
      // outlast the gap between firings and simply add up where they overlap.
      AddWrapped(one, at, std::min(0.08, 4 * cycle), [&](double t) {
        // The pulse, plus a short burst of combustion roar.
        const double roar = burst.Band(rng.Bipolar(), 900 + 900 * brightness, 0.9) * std::exp(-t / 0.006);
        return strength * (FiringPulse(t, onThrottle, brightness) + noisy * roar);
      });
    }
  }
  // Firing tone and its second harmonic keep the note steady at low volume.
  const double fire = rpm / 30.0;
  // A quarter of the firing rate: 3000 rpm gives 100 firings and 25 cycles a second. As the loop
  // holds whole cycles, these tones come round to their starting phase at the seam, apart from the
  // rounding of a cycle to frames.
  const double cycleHz = rpm / 120.0;
  for (size_t i = 0; i < one.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    one[i] += static_cast<float>((onThrottle ? 0.3 : 0.22) * std::sin(2 * kPi * fire * t) +
                                 0.1 * std::sin(4 * kPi * fire * t + 0.7) +
                                 0.08 * std::sin(2 * kPi * cycleHz * t));  // the uneven-cylinder growl
  }
  // Dividing by the drive after tanh leaves quiet samples at about their old level and caps loud
  // ones at 1 / drive, about 0.45 on the throttle and 0.91 off it. More drive therefore means more
  // distortion, not more volume.
  const double drive = onThrottle ? 2.2 : 1.1;
  Mono x(one.size());
  for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(std::tanh(drive * one[i]) / drive);
  // The exhaust pipe: a feedback comb at the pipe's round-trip time (about 2.3 m of pipe),
  // run round the loop twice so the echo of the end is heard at the start.
  {
    // The delay must stay shorter than the loop, or the unsigned index below would underflow. The
    // gain must stay below 1 for the echoes to die away.
    const size_t d = Frames(0.0135);
    const double g = onThrottle ? 0.45 : 0.35;
    Mono y = x;
    // In the first pass the opening frames read a tail that has no echo yet. The second pass reads
    // the tail the first one finished, so the echo carries across the seam.
    for (int pass = 0; pass < 2; ++pass)
      for (size_t i = 0; i < y.size(); ++i) y[i] = static_cast<float>(x[i] + g * y[(i + y.size() - d) % y.size()]);
    x.swap(y);
  }
  // Intake and mechanical noise, pulsing with the firings.
  Svf band;
  // The next seed keeps this noise separate from the random draws of the firings. The envelope
  // restarts every quarter cycle at 1 and falls to about 0.35 before the next firing.
  Mono noise = NoiseBed(static_cast<double>(x.size()) / kRate, seed + 1, true, [&](double n, double t) {
    double phase = std::fmod(t / (cycle / 4), 1.0);
    double env = 0.35 + 0.65 * std::exp(-phase * 5);
    return band.Band(n, onThrottle ? 2600 : 1500, 1.4) * env;
  });
  // Going from frames to seconds and back can round differently, so the length is matched before
  // the two are mixed by index.
  noise.resize(x.size());
  const double noiseLevel = onThrottle ? 0.1 : 0.06;
  for (size_t i = 0; i < x.size(); ++i) x[i] += static_cast<float>(noiseLevel * noise[i]);
  // The saturated clicks are bright; an exhaust heard from the car is not.
  LoopLowPass(x, onThrottle ? 4200 : 2000);
  // Levelling comes after the filter, which changes the peak. The off-throttle loop is
  // deliberately left quieter.
  Normalize(x, onThrottle ? 0.9 : 0.6);
  return x;
}

Mono EngineIdle() {
  Mono x = EngineLoop(800, false, 11);
  // A slight lope: every other engine cycle a little weaker.
  const size_t cycle = Frames(120.0 / 800);
  for (size_t i = 0; i < x.size(); ++i) x[i] *= static_cast<float>((i / cycle) % 2 ? 0.9 : 1.0);
  Normalize(x, 0.7);
  return x;
}

Mono EngineStart() {
  const double len = 2.6;
  Mono x(Frames(len));
  Rng rng(5);
  // Starter motor: a geared whine pulsed by compression strokes.
  double ph = 0;
  for (size_t i = 0; i < Frames(0.9); ++i) {
    double t = static_cast<double>(i) / kRate;
    // Phase is counted in whole turns, not radians. The starter runs to 0.9 s and the engine
    // begins at 0.7 s, so the two overlap for 0.2 s.
    ph += 175.0 / kRate;
    double comp = 0.55 + 0.45 * std::sin(2 * kPi * 9.5 * t);
    x[i] += static_cast<float>(0.3 * Saw(ph, 175.0 / kRate) * comp * Ahr(t, 0.03, 0.9, 0.05));
  }
  // Then the engine catches: revs flare to 1700 and settle at idle.
  double phase = 0;
  for (size_t i = Frames(0.7); i < x.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // Both branches meet at 1700 rpm at 1.05 s, so the speed does not jump. From there the excess
    // over 800 falls to 1/e every 0.35 s: at 1.4 s the engine turns at about 1131 rpm.
    double rpm = t < 1.05 ? 300 + (1700 - 300) * Smoothstep(0.7, 1.05, t) : 800 + 900 * std::exp(-(t - 1.05) / 0.35);
    double before = phase;
    phase += rpm / 30.0 / kRate;
    // Phase counts firings, and a pulse is placed whenever it passes a whole number. Summing the
    // speed frame by frame keeps the spacing smooth while the revs change. The pulses switch to
    // the off-throttle kind once the speed drops to 1000 rpm, at about 1.58 s.
    if (std::floor(phase) != std::floor(before)) {
      double level = kCylinderLevel[static_cast<int>(phase) % 4] * (0.8 + 0.2 * rng.Uniform());
      AddAt(x, t, 0.08, [&](double tt) { return 0.6 * level * FiringPulse(tt, rpm > 1000, 0.8); });
    }
  }
  for (float& v : x) v = static_cast<float>(std::tanh(1.5 * v));
  // A straight fade from 2.2 s to the end at 2.6 s, so 0.4 must change along with the length. It
  // follows the tanh, which would otherwise bend its shape.
  for (size_t i = Frames(2.2); i < x.size(); ++i) x[i] *= static_cast<float>(1 - (static_cast<double>(i) / kRate - 2.2) / 0.4);
  Normalize(x, 0.9);
  Edges(x);
  return x;
}

Mono GearShift() {
  Mono x(Frames(0.3));
  Rng rng(21);
  Svf hp;
  AddAt(x, 0, 0.3, [&](double t) {
    double click = hp.High(rng.Bipolar(), 3000) * std::exp(-t / 0.004);
    // The partials stand at about 1 : 1.48 : 2.27, not at whole multiples, so they ring like
    // struck metal instead of forming a note.
    double metal = (std::sin(2 * kPi * 1830 * t) + 0.7 * std::sin(2 * kPi * 2710 * t) + 0.4 * std::sin(2 * kPi * 4160 * t)) *
                   std::exp(-t / 0.03);
    double thunk = std::sin(2 * kPi * 95 * t) * std::exp(-t / 0.05);
    return 0.8 * click + 0.25 * metal + 0.6 * thunk;
  });
  Normalize(x, 0.85);
  Edges(x);
  return x;
}

Mono TurboWhistle() {
  const double len = 2.0;  // 3200 Hz and the 4 Hz wobble both fit whole cycles
  Mono x(Frames(len));
  for (size_t i = 0; i < x.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // The wobble shifts time, not frequency. Its steepest slope is 0.0008 × 2π × 4, about 0.02, so
    // the 3200 Hz tone swings by some 64 Hz each way, and the octave above stays in tune with it.
    double wob = 0.0008 * std::sin(2 * kPi * 4 * t);
    x[i] = static_cast<float>(0.5 * std::sin(2 * kPi * 3200 * (t + wob)) + 0.12 * std::sin(2 * kPi * 6400 * (t + wob)));
  }
  Svf band;
  Mono hiss = NoiseBed(len, 31, true, [&](double n, double) { return band.Band(n, 4200, 3); });
  for (size_t i = 0; i < x.size(); ++i) x[i] += 0.6f * hiss[i];
  Normalize(x, 0.8);
  return x;
}

Mono NitrousHiss() {
  // Each filter keeps its own state between samples, so the two bands cannot share one. The 7 Hz
  // ripple makes 14 whole turns in 2 s and is in step where the loop joins.
  Svf hp, bp;
  Mono x = NoiseBed(2.0, 41, true, [&](double n, double t) {
    double h = hp.High(n, 2500);
    return h + 0.6 * bp.Band(n, 6500, 2) * (1 + 0.15 * std::sin(2 * kPi * 7 * t));
  });
  Normalize(x, 0.8);
  return x;
}

Mono BlowOff(int variant) {
  // Lengths are 0.55, 0.67 and 0.79 s for variants 0 to 2.
  const double len = 0.55 + 0.12 * variant;
  Mono x(Frames(len));
  Rng rng(51 + variant);
  Svf band;
  AddAt(x, 0, len, [&](double t) {
    double fc = 3800 - 2300 * Smoothstep(0, len, t);
    double env = Perc(t, 0.004, len * 0.8);
    // Time appears twice in the phase, so the flutter rate is 32 - 28t: it slows from 32 Hz to
    // about 13 Hz over the 0.67 s of this variant.
    double flutter = variant == 1 ? 0.6 + 0.4 * std::sin(2 * kPi * (32 - 14 * t) * t) : 1.0;
    return band.Band(rng.Bipolar(), fc, 1.2 + variant * 0.5) * env * flutter;
  });
  Normalize(x, 0.85);
  Edges(x);
  return x;
}

Mono Wind() {
  Svf lp, bp;
  Mono x = NoiseBed(4.0, 61, true, [&](double n, double t) {
    // Both slow waves complete whole turns in 4 s, so the gusts repeat with the loop. The gust
    // stays within 0.2 to 1, which holds the low-pass cutoff between 440 and 800 Hz.
    double gust = 0.6 + 0.4 * std::sin(2 * kPi * 0.25 * t) * std::sin(2 * kPi * 0.5 * t + 1);
    return (lp.Low(n, 350 + 450 * gust, 0.8) + 0.3 * bp.Band(n, 700 + 200 * gust, 4)) * gust;
  });
  Normalize(x, 0.7);
  return x;
}

Mono BrakeSqueal() {
  const double len = 1.5;  // 2400 Hz carrier, 6 Hz vibrato: whole cycles
  Mono x(Frames(len));
  for (size_t i = 0; i < x.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // Again a shift in time, here about 0.45 % or 11 Hz at the carrier. The 14 Hz flutter fits 21
    // turns into the loop.
    double vib = 0.00012 * std::sin(2 * kPi * 6 * t);
    double flutter = 0.8 + 0.2 * std::sin(2 * kPi * 14 * t);
    x[i] = static_cast<float>((std::sin(2 * kPi * 2400 * (t + vib)) + 0.3 * std::sin(2 * kPi * 4800 * (t + vib))) * flutter);
  }
  Svf band;
  Mono grit = NoiseBed(len, 71, true, [&](double n, double) { return band.Band(n, 3000, 2); });
  for (size_t i = 0; i < x.size(); ++i) x[i] += 0.25f * grit[i];
  Normalize(x, 0.75);
  return x;
}

Mono Skid() {
  const double len = 2.0;
  // The three tones wander at random and never come back to their starting phase. They are
  // therefore made inside the noise bed, where the crossfade hides the join, unlike the fixed
  // tones of TurboWhistle.
  Rng walk(81);
  double drift[3] = {0, 0, 0};
  double ph[3] = {0, 0, 0};
  const double base[3] = {870, 1340, 1790};
  Svf band;
  Mono x = NoiseBed(len, 82, true, [&](double n, double) {
    double v = 0;
    for (int k = 0; k < 3; ++k) {
      // The factor just below 1 keeps pulling the drift back to zero; a plain running sum would
      // let the pitch stray ever further. Adding the drift to a running phase bends the pitch
      // without clicks.
      drift[k] = 0.9995 * drift[k] + 0.4 * walk.Bipolar();
      ph[k] += (base[k] + drift[k] * 3) / kRate;
      v += Sine(ph[k]) * (k == 0 ? 0.5 : 0.3);
    }
    double rough = 0.75 + 0.25 * walk.Bipolar();
    return (v + 0.8 * band.Band(n, 1800, 1.5)) * rough;
  });
  Normalize(x, 0.8);
  return x;
}

Mono Bump() {
  Mono x(Frames(0.4));
  Rng rng(91);
  Svf lp, bp;
  AddAt(x, 0, 0.4, [&](double t) {
    // The pitch heard is 62 - 60t, falling from 62 Hz to 38 Hz over the 0.4 s. The rattle below
    // strikes twice, at 30 ms and, weaker, at 90 ms.
    double thud = std::sin(2 * kPi * (62 - 30 * t) * t) * Perc(t, 0.003, 0.18);
    double body = lp.Low(rng.Bipolar(), 280) * Perc(t, 0.002, 0.08);
    double rattle = bp.Band(rng.Bipolar(), 2100, 2) * (Perc(t - 0.03, 0.001, 0.03) + 0.6 * Perc(t - 0.09, 0.001, 0.025));
    return thud + 1.5 * body + 0.3 * rattle;
  });
  Normalize(x, 0.85);
  Edges(x);
  return x;
}

Mono Crash(int variant) {
  const double len = 1.8;
  Mono x(Frames(len));
  Rng rng(101 + variant);
  Svf lp, hp;
  // Boom and the broad impact.
  AddAt(x, 0, len, [&](double t) {
    double boom = std::sin(2 * kPi * (55 - 15 * t) * t) * Perc(t, 0.002, 0.45);
    // The cutoff drops from 2500 to 700 Hz in the first 0.4 s, so the impact opens bright and
    // dulls to a rumble. Higher variants ring longer.
    double impact = lp.Low(rng.Bipolar(), 2500 - 1800 * Smoothstep(0, 0.4, t)) * Perc(t, 0.001, 0.35 + 0.1 * variant);
    return 0.9 * boom + 1.2 * impact;
  });
  // Bent metal: inharmonic partials ringing out.
  for (int k = 0; k < 9; ++k) {
    // The draws are made in the order written, so moving one changes each crash built from the
    // same seed.
    double f = rng.Range(380, 4800), d = rng.Range(0.3, 1.1), a = rng.Range(0.05, 0.16), at = rng.Range(0, 0.05);
    AddAt(x, at, len - at, [=](double t) { return a * std::sin(2 * kPi * f * t) * Perc(t, 0.001, d); });
  }
  // Debris and, for one variant, glass.
  for (int k = 0; k < 14 + 10 * variant; ++k) {
    // Variants 0, 1 and 2 scatter 14, 24 and 34 pieces. Variant 2 is the glass one, with higher
    // and louder pieces.
    double at = rng.Range(0.08, 1.2), f = variant == 2 ? rng.Range(3500, 7500) : rng.Range(900, 2500);
    double a = rng.Range(0.03, 0.1) * (variant == 2 ? 1.4 : 1);
    AddAt(x, at, 0.12, [&, f, a](double t) { return a * std::sin(2 * kPi * f * t) * Perc(t, 0.0005, 0.05) + 0.5 * a * hp.High(rng.Bipolar(), 3000) * Perc(t, 0.0005, 0.01); });
  }
  Normalize(x, 0.92);
  Edges(x, 0.001, 0.1);
  return x;
}

Mono FlatTyre() {
  Mono x(Frames(1.0));
  Rng rng(111);
  Svf bp;
  for (int k = 0; k < 7; ++k) {
    // Seven thumps a second, evenly spaced, so the gap across the seam equals the others. The last
    // ends at about 0.98 s.
    double at = k / 7.0;
    double a = 0.85 + 0.15 * rng.Uniform();
    AddWrapped(x, at, 0.12, [&](double t) {
      double thud = std::sin(2 * kPi * 70 * t) * Perc(t, 0.002, 0.07);
      double flap = bp.Band(rng.Bipolar(), 600, 1.5) * Perc(t - 0.005, 0.002, 0.04);
      return a * (thud + 1.4 * flap);
    });
  }
  Normalize(x, 0.8);
  return x;
}

Mono Indicator() {
  Mono x(Frames(0.8));
  Rng rng(121);
  auto tick = [&](double f) {
    // The returned lambda outlives the call to tick, so it copies f; rng belongs to the enclosing
    // function and can be held by reference.
    return [&rng, f](double t) {
      return (std::sin(2 * kPi * f * t) + 0.6 * std::sin(2 * kPi * f * 1.53 * t)) * Perc(t, 0.0005, 0.018) +
             0.4 * rng.Bipolar() * Perc(t, 0.0002, 0.004);
    };
  };
  // A high and a low tick half a loop apart, so repeating the 0.8 s buffer keeps an even rhythm.
  AddWrapped(x, 0.0, 0.05, tick(2000));
  AddWrapped(x, 0.4, 0.05, tick(1350));
  Normalize(x, 0.7);
  return x;
}

Mono ReversingBeep() {
  Mono x(Frames(1.0));
  // The sound fills the first half and leaves the second silent, which gives one beep a second
  // when looped.
  AddWrapped(x, 0, 0.5, [](double t) {
    return (std::sin(2 * kPi * 1000 * t) + 0.2 * std::sin(2 * kPi * 3000 * t)) * Ahr(t, 0.005, 0.5, 0.01);
  });
  Normalize(x, 0.6);
  return x;
}

Mono ExhaustPop(int variant) {
  Mono x(Frames(0.3));
  Rng rng(131 + variant);
  Svf lp;
  int bursts = 1 + variant;
  for (int k = 0; k < bursts; ++k) {
    // The first burst is always at zero and full level, while later ones are weaker and spread
    // out. A third burst can start as late as 0.12 s, and its 0.25 s is then cut at the end of the
    // buffer.
    double at = k * rng.Range(0.03, 0.06), a = k == 0 ? 1.0 : rng.Range(0.4, 0.8), f = rng.Range(80, 130);
    AddAt(x, at, 0.25, [&, a, f](double t) {
      return a * (std::sin(2 * kPi * f * t) * Perc(t, 0.001, 0.06) + lp.Low(rng.Bipolar(), 3500) * Perc(t, 0.0005, 0.03) * 1.6);
    });
  }
  for (float& v : x) v = static_cast<float>(std::tanh(2 * v));
  Normalize(x, 0.9);
  Edges(x, 0.0005);
  return x;
}

// ---- interface and rewards -----------------------------------------------------------

namespace {
/// A bell-like tone (two-operator FM) at `hz`.
double Bell(double t, double hz, double decay) {
  // The modulation fades 2.5 times as fast as the tone, so the bell strikes bright and rings out
  // nearly pure. The 3.5 ratio adds partials that are not whole multiples of the note.
  double mod = 1.4 * std::exp(-t / (decay * 0.4)) * std::sin(2 * kPi * hz * 3.5 * t);
  return std::sin(2 * kPi * hz * t + mod) * Perc(t, 0.002, decay);
}
/// A soft brass-like tone: a filtered saw that opens with the attack.
struct Brass {
  // Filter state and phase run on from sample to sample, so each note needs a fresh Brass and Step
  // must be called once per frame in order.
  Svf f;
  double ph = 0;
  double Step(double t, double hz, double len) {
    ph += hz / kRate;
    double env = Ahr(t, 0.03, len, 0.12);
    return f.Low(Saw(ph, hz / kRate), 600 + 2400 * env, 0.9) * env;
  }
};
}  // namespace

Mono UiClick() {
  Mono x(Frames(0.06));
  AddAt(x, 0, 0.06, [](double t) { return (std::sin(2 * kPi * 2800 * t) + 0.5 * std::sin(2 * kPi * 900 * t)) * Perc(t, 0.0005, 0.02); });
  Normalize(x, 0.6);
  Edges(x, 0.0003, 0.005);
  return x;
}

Mono UiChime(bool up) {
  Mono x(Frames(0.45));
  // The same two notes seven semitones apart, rising to confirm and falling to go back.
  double a = up ? MidiHz(81) : MidiHz(88), b = up ? MidiHz(88) : MidiHz(81);
  AddAt(x, 0, 0.45, [&](double t) { return Bell(t, a, 0.25); });
  AddAt(x, 0.08, 0.37, [&](double t) { return Bell(t, b, 0.3); });
  Normalize(x, 0.6);
  Edges(x);
  return x;
}

Mono UiError() {
  Mono x(Frames(0.4));
  for (int k = 0; k < 2; ++k) {
    // Each buzz restarts its phase, so both sound alike. A 10 ms gap separates them, and one
    // filter then runs over the whole buffer.
    double ph = 0;
    AddAt(x, k * 0.16, 0.15, [&](double t) {
      ph += 140.0 / kRate;
      return Square(ph, 140.0 / kRate) * 0.5 * Ahr(t, 0.005, 0.14, 0.02);
    });
  }
  Svf lp;
  for (float& v : x) v = static_cast<float>(lp.Low(v, 1800));
  Normalize(x, 0.55);
  Edges(x);
  return x;
}

Mono UiCoin() {
  Mono x(Frames(0.5));
  AddAt(x, 0, 0.12, [](double t) { return Bell(t, MidiHz(88), 0.1); });
  AddAt(x, 0.07, 0.43, [](double t) { return Bell(t, MidiHz(95), 0.35); });
  Normalize(x, 0.6);
  Edges(x);
  return x;
}

Mono Win() {
  const double len = 3.2;
  Mono x(Frames(len));
  const int notes[] = {60, 64, 67, 72};
  for (int k = 0; k < 4; ++k) {
    Brass b;
    // Three short notes climb to a fourth that is held. The extra 0.15 s after each duration
    // leaves room for the 0.12 s release in Brass.
    double at = 0.15 * k, dur = k == 3 ? 2.2 : 0.16;
    AddAt(x, at, dur + 0.15, [&, k, dur](double t) { return 0.5 * b.Step(t, MidiHz(notes[k]), dur); });
  }
  for (int n : {60, 64, 67}) {
    Brass b;
    AddAt(x, 0.6, 2.4, [&, n](double t) { return 0.3 * b.Step(t, MidiHz(n), 2.2); });
  }
  for (int k = 0; k < 6; ++k) AddAt(x, 0.6 + 0.09 * k, 1.5, [k](double t) { return 0.25 * Bell(t, MidiHz(84 + (k % 3) * 4), 0.9); });
  Rng rng(141);
  Svf hp;
  // Noise swelling for 0.6 s with a 24 Hz shake, leading into the chord and bells that enter at
  // that moment.
  AddAt(x, 0, 0.6, [&](double t) { return 0.25 * hp.High(rng.Bipolar(), 2000) * (0.5 + 0.5 * std::sin(2 * kPi * 24 * t)) * t / 0.6; });
  Normalize(x, 0.9);
  Edges(x, 0.002, 0.3);
  return x;
}

Mono GameOver() {
  const double len = 3.0;
  Mono x(Frames(len));
  const int notes[] = {67, 66, 65, 64};
  for (int k = 0; k < 4; ++k) {
    Brass b;
    double dur = k == 3 ? 1.6 : 0.38;
    AddAt(x, 0.42 * k, dur + 0.15, [&, k, dur](double t) {
      // Only the last note wavers, by 1 % five times a second. Brass adds up its phase, so a
      // changing pitch causes no jumps.
      double vib = k == 3 ? 1 + 0.01 * std::sin(2 * kPi * 5 * t) : 1;
      return 0.55 * b.Step(t, MidiHz(notes[k] - 12) * vib, dur);
    });
  }
  Normalize(x, 0.85);
  Edges(x, 0.002, 0.3);
  return x;
}

Mono Star() {
  Mono x(Frames(0.9));
  const int notes[] = {84, 88, 91, 96};
  // Each bell starts 0.06 s after the one before and rings to the end of the buffer, so the four
  // build into a chord.
  for (int k = 0; k < 4; ++k) AddAt(x, 0.06 * k, 0.9 - 0.06 * k, [&, k](double t) { return 0.4 * Bell(t, MidiHz(notes[k]), 0.5); });
  Rng rng(151);
  Svf hp;
  AddAt(x, 0, 0.9, [&](double t) { return 0.12 * hp.High(rng.Bipolar(), 7000) * Perc(t, 0.05, 0.6); });
  Normalize(x, 0.7);
  Edges(x);
  return x;
}

Mono Fireworks(int variant) {
  const double len = 3.2;
  Mono x(Frames(len));
  Rng rng(161 + variant);
  Svf bp, lp, hp;
  const double bang = 0.85 + 0.15 * variant;
  double ph = 0;
  AddAt(x, 0, bang, [&](double t) {
    // The whistle climbs from 700 to 2400 Hz exactly as the bang begins, and the noise band
    // follows the same pitch.
    double f = 700 + 1700 * t / bang;
    ph += f / kRate;
    return (0.25 * Sine(ph) + 0.3 * bp.Band(rng.Bipolar(), f, 4)) * Ahr(t, 0.05, bang, 0.02);
  });
  AddAt(x, bang, len - bang, [&](double t) {
    return 1.2 * lp.Low(rng.Bipolar(), 3000 - 2200 * Smoothstep(0, 0.5, t)) * Perc(t, 0.001, 0.7) +
           0.8 * std::sin(2 * kPi * 48 * t) * Perc(t, 0.002, 0.5);
  });
  for (int k = 0; k < 90; ++k) {
    // Multiplying two random values crowds the crackles towards the start. Their level also falls
    // with time, from a factor of 0.9 at 0.25 s after the bang to 0.22 at the latest possible 1.95
    // s.
    double at = bang + 0.25 + rng.Range(0, 1.7) * rng.Uniform(), a = rng.Range(0.05, 0.25) * (1 - (at - bang) / 2.5);
    AddAt(x, at, 0.01, [&, a](double t) { return a * hp.High(rng.Bipolar(), 2500) * Perc(t, 0.0002, 0.006); });
  }
  Normalize(x, 0.92);
  Edges(x, 0.002, 0.2);
  return x;
}

Mono Cheer() {
  const double len = 4.0;
  Mono x(Frames(len));
  Rng rng(171);
  // Voices: glottal saws through two vowel formants, each with its own shout contour.
  for (int v = 0; v < 36; ++v) {
    double at = rng.Range(0, 0.5), dur = rng.Range(1.2, 3.2), f0 = rng.Range(150, 380);
    double f1 = rng.Range(550, 850), f2 = rng.Range(1000, 1700), glide = rng.Range(1.05, 1.3);
    double ph = 0;
    // Filters and phase belong to a single voice. Mixing voices through one filter would blend
    // their formants and states.
    auto a = std::make_shared<Svf>(), b = std::make_shared<Svf>();
    AddAt(x, at, dur, [=, &rng](double t) mutable {
      // The pitch rises by 5 to 30 % over the first 0.4 s. Using f0 as the vibrato's phase offset
      // keeps the voices from wavering together.
      double f = f0 * (1 + (glide - 1) * Smoothstep(0, 0.4, t)) * (1 + 0.02 * std::sin(2 * kPi * 5.5 * t + f0));
      ph += f / kRate;
      double s = Saw(ph, f / kRate) + 0.15 * rng.Bipolar();
      return 0.06 * (a->Band(s, f1, 5) + 0.7 * b->Band(s, f2, 6)) * Ahr(t, 0.15, dur, 0.6);
    });
  }
  // Applause: dense short bursts.
  Svf clapBand;
  for (int k = 0; k < 700; ++k) {
    // About 190 claps a second, each 20 ms long, so several overlap at any time. Later claps are
    // weaker, down to a factor of about 0.16.
    double at = rng.Range(0.1, len - 0.2), a = rng.Range(0.05, 0.15) * (1 - at / (len + 0.5));
    AddAt(x, at, 0.02, [&, a](double t) { return a * clapBand.Band(rng.Bipolar(), 1600, 0.8) * Perc(t, 0.0003, 0.012); });
  }
  Normalize(x, 0.85);
  Edges(x, 0.05, 0.6);
  return x;
}

std::vector<Effect> AllEffects() {
  std::vector<Effect> e;
  const int rpms[] = {1000, 2000, 3000, 4000, 6000, 7000};
  for (int rpm : rpms) {
    // Nothing is rendered here: each entry holds a function to be called later. The loop variable
    // is gone by then, so it must be captured by value.
    e.push_back({"engine_on_" + std::to_string(rpm), [rpm] { return EngineLoop(rpm, true, 1000 + rpm); }});
    e.push_back({"engine_off_" + std::to_string(rpm), [rpm] { return EngineLoop(rpm, false, 2000 + rpm); }});
  }
  e.push_back({"engine_idle", EngineIdle});
  e.push_back({"engine_start", EngineStart});
  e.push_back({"gear_shift", GearShift});
  e.push_back({"turbo_whistle", TurboWhistle});
  e.push_back({"nitrous", NitrousHiss});
  for (int v = 0; v < 3; ++v) e.push_back({"blowoff_" + std::to_string(v + 1), [v] { return BlowOff(v); }});
  e.push_back({"wind", Wind});
  e.push_back({"brake_squeal", BrakeSqueal});
  e.push_back({"skid", Skid});
  e.push_back({"bump", Bump});
  // Names count from 1 and variants from 0, so crash_3 is Crash(2), the one with glass.
  for (int v = 0; v < 3; ++v) e.push_back({"crash_" + std::to_string(v + 1), [v] { return Crash(v); }});
  e.push_back({"flat_tyre", FlatTyre});
  e.push_back({"indicator", Indicator});
  e.push_back({"reversing", ReversingBeep});
  for (int v = 0; v < 3; ++v) e.push_back({"exhaust_pop_" + std::to_string(v + 1), [v] { return ExhaustPop(v); }});
  e.push_back({"ui_click", UiClick});
  e.push_back({"ui_confirm", [] { return UiChime(true); }});
  e.push_back({"ui_back", [] { return UiChime(false); }});
  e.push_back({"ui_error", UiError});
  e.push_back({"ui_coin", UiCoin});
  e.push_back({"win", Win});
  e.push_back({"game_over", GameOver});
  e.push_back({"star", Star});
  for (int v = 0; v < 2; ++v) e.push_back({"fireworks_" + std::to_string(v + 1), [v] { return Fireworks(v); }});
  e.push_back({"cheer", Cheer});
  return e;
}

}  // namespace soundgen

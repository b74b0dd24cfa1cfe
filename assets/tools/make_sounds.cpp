// Writes the game's sound clips (22050 Hz, mono) by synthesis, so that no sound is downloaded:
// the short effects as 16-bit WAV, the music and the radio tunes as Ogg Vorbis (libvorbis), which
// keeps the web page's download small. Deterministic: the same program writes the same files.
//
//   make_sounds [OUT_DIR]      (default: assets/sound)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

#include "platform/sound/wav_file.h"

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2.0 * std::numbers::pi;

using Buffer = std::vector<double>;

// The length is cut to whole samples: 0.05 s is 1102.5 samples and gives 1102.
Buffer silence(double seconds) { return Buffer(static_cast<size_t>(seconds * kRate), 0.0); }
double at(size_t i) { return static_cast<double>(i) / kRate; }

// A small fixed-seed generator: the clips come out the same on every machine.
struct Noise {
  // Must not be zero: shifts and exclusive-ors of zero give zero again, and the noise would be
  // constant. Each new Noise starts from this same value, so clips do not influence one another
  // and can be reordered freely.
  uint32_t state = 0x9E3779B9u;
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Divides by 2 to the power 31 to bring the 32-bit state into the range from -1 to 1; a state
    // of 0x80000000 gives exactly 0.
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

// Equal temperament with note 69 at 440 Hz. Twelve notes up double the frequency, so 81 is 880 Hz
// and 57 is 220 Hz.
double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Attack, then exponential decay.
double pluck(double t, double attack, double decay) {
  // The level climbs in a straight line to 1 during the attack, then drops to about 37 % in every
  // further decay period. With 0.001 and 0.008, as in click(), it is 1 at 1 ms and 0.37 at 9 ms.
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / decay);
}

// Rises over `edge` seconds at both ends of a note of length len.
double gate(double t, double len, double edge) {
  if (t < 0.0 || t > len) return 0.0;
  // The smallest of the three wins: the rise, the flat top or the fall. A note shorter than two
  // edges does not reach full level; 0.03 s with an edge of 0.02 peaks at 0.75. Starting and
  // ending at zero avoids clicks.
  return std::min({1.0, t / edge, (len - t) / edge});
}

// Adds to what the buffer already holds, so tones can overlap into chords. The wave is given the
// phase as a fraction of one cycle, from 0 up to but not including 1. Samples past the end of the
// buffer are dropped. The start must not be negative, as it is converted to an unsigned index.
void addTone(Buffer& b, double start, double len, double hz, double amp,
             const std::function<double(double phase)>& wave, double edge = 0.01) {
  const auto first = static_cast<size_t>(start * kRate);
  const auto count = static_cast<size_t>(len * kRate);
  for (size_t i = 0; i < count && first + i < b.size(); ++i) {
    const double t = at(i);
    b[first + i] += amp * gate(t, len, edge) * wave(std::fmod(hz * t, 1.0));
  }
}

double sine(double p) { return std::sin(kTau * p); }
// Starts at 1, reaches -1 in mid-cycle and returns to 1. Like the other waves it expects a phase
// already reduced to one cycle.
double triangle(double p) { return 4.0 * std::abs(p - 0.5) - 1.0; }
double square(double p) { return p < 0.5 ? 0.6 : -0.6; }
double saw(double p) { return 2.0 * p - 1.0; }

// One-pole low-pass, for softening noise.
void lowPass(Buffer& b, double cutoffHz) {
  // The share of the remaining distance to the input that the output covers in each sample. At
  // 1800 Hz it is about 0.40, at 3000 Hz about 0.57, so a lower cutoff follows more slowly and
  // smooths more.
  const double a = 1.0 - std::exp(-kTau * cutoffHz / kRate);
  double y = 0.0;
  for (double& x : b) {
    y += a * (x - y);
    x = y;
  }
}

// Scaled so the loudest sample sits at 85% of full scale.
std::vector<int16_t> normalized(const Buffer& b) {
  double peak = 0.0;
  for (double x : b) peak = std::max(peak, std::abs(x));
  // An all-silent buffer has no peak to divide by and gets a gain of zero. Otherwise the peak
  // becomes 0.85 * 32767, about 27852, so the sum of many tones still fits 16 bits. The amplitudes
  // used in the clips therefore set only the balance within a clip, not its loudness.
  const double gain = peak > 0.0 ? 0.85 / peak : 0.0;
  std::vector<int16_t> out;
  out.reserve(b.size());
  for (double x : b) out.push_back(static_cast<int16_t>(std::lround(x * gain * 32767.0)));
  return out;
}

bool save(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, double seconds) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "make_sounds: cannot write %s\n", file.c_str());
    return false;
  }
  std::printf("%s  %.2f s  %zu bytes\n", file.filename().c_str(), seconds, bytes.size());
  return true;
}

double seconds(const Buffer& b) { return static_cast<double>(b.size()) / kRate; }

bool write(const std::filesystem::path& dir, const std::string& name, const Buffer& b) {
  sky::PcmData pcm;
  pcm.sampleRate = kRate;
  pcm.channels = 1;
  pcm.samples = normalized(b);
  return save(dir / name, sky::encodeWav(pcm), seconds(b));
}

// Variable bit rate quality of the tunes (-0.1 .. 1): synthesized notes stay clean even low.
constexpr float kVorbisQuality = 0.0f;
// A fixed stream serial number, so the same samples give the same file.
constexpr int kOggSerial = 0x5B05;

// Header and body lie in separate buffers that belong to libogg and may be reused by its next
// call, so both are copied out at once.
void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// Mono Ogg Vorbis; empty when libvorbis refuses the settings.
std::vector<uint8_t> encodeVorbis(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 1, kRate, kVorbisQuality) != 0) {
    // Only info has been set up at this point, so it is the only thing to clear.
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "SkyBus make_sounds");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, kOggSerial);
  ogg_packet id, comments, books;
  vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &books);
  // A Vorbis stream must begin with these three packets in this order: identification, comments,
  // codebooks. A decoder cannot read the audio without them.
  ogg_stream_packetin(&stream, &id);
  ogg_stream_packetin(&stream, &comments);
  ogg_stream_packetin(&stream, &books);
  ogg_page page;
  // The headers end on a page of their own, as the format asks.
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

  constexpr size_t kChunk = 1024;
  // Feeds the samples in chunks and then makes one more pass with none left. 2500 samples go in as
  // 1024, 1024, 452 and finally 0.
  for (size_t done = 0;;) {
    const size_t n = std::min(kChunk, samples.size() - done);
    if (n == 0) {
      // Without this call the encoder would keep waiting for more input, and the last packets and
      // the end mark would not come out.
      vorbis_analysis_wrote(&dsp, 0);  // end of stream
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      // libvorbis takes floats from -1 to 1, one array for each channel; mono uses only the first.
      for (size_t i = 0; i < n; ++i) buffer[0][i] = static_cast<float>(samples[done + i]) / 32768.0f;
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
      done += n;
    }
    bool ended = false;
    // A chunk need not complete a block, and it may complete several, so blocks are drawn until
    // none is ready.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      // No packet is taken here because the block goes through the bitrate manager, which hands
      // out the finished packets below.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        // Gives a page only once enough packets have gathered; the rest waits in the stream for
        // later packets or the final flush.
        while (ogg_stream_pageout(&stream, &page) != 0) {
          appendPage(out, page);
          if (ogg_page_eos(&page) != 0) ended = true;
        }
      }
    }
    if (n == 0 || ended) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);
  // Released in reverse order of setup: the block and the encoder state go before the info they
  // were built on.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

bool writeVorbis(const std::filesystem::path& dir, const std::string& name, const Buffer& b) {
  const auto bytes = encodeVorbis(normalized(b));
  // A successful encoding has at least its header pages, so an empty result can only mean that the
  // settings were refused.
  if (bytes.empty()) {
    std::fprintf(stderr, "make_sounds: libvorbis cannot encode %s\n", name.c_str());
    return false;
  }
  return save(dir / name, bytes, seconds(b));
}

Buffer click() {
  Buffer b = silence(0.05);
  Noise n;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = at(i);
    // A 1800 Hz tone roughened with noise. The 8 ms decay makes it a click rather than a beep; by
    // the end of the 50 ms it has all but died away.
    b[i] = (0.7 * std::sin(kTau * 1800.0 * t) + 0.3 * n.next()) * pluck(t, 0.001, 0.008);
  }
  return b;
}

Buffer tick() {
  Buffer b = silence(0.04);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = at(i);
    // The two frequencies are not multiples of one another, which sounds more like struck metal
    // than like a note.
    b[i] = (std::sin(kTau * 1200.0 * t) + 0.5 * std::sin(kTau * 3100.0 * t)) * pluck(t, 0.0005, 0.006);
  }
  return b;
}

// Two detuned reedy tones, as a bus horn.
Buffer horn() {
  Buffer b = silence(0.7);
  for (double hz : {311.0, 392.0}) {
    addTone(b, 0.0, 0.7, hz, 0.5, [](double p) { return 0.6 * saw(p) + 0.4 * square(p); }, 0.03);
    // The copy is 0.4 % sharp: 311 Hz against about 312.2 Hz drift in and out of step a little
    // more than once a second, which gives the horn its slow beating.
    addTone(b, 0.0, 0.7, hz * 1.004, 0.3, saw, 0.03);
  }
  lowPass(b, 2500.0);
  return b;
}

// Children cheering: a wobbling high chord over a swell of breathy noise.
Buffer cheer() {
  const double len = 1.6;
  Buffer b = silence(len);
  Noise n;
  // The noise has a buffer of its own so that the low-pass softens only the breath and leaves the
  // voices clear.
  Buffer breath = silence(len);
  for (double& x : breath) x = n.next();
  lowPass(breath, 3000.0);
  const double voices[] = {523.3, 659.3, 784.0, 880.0, 1046.5, 698.5};
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = at(i);
    // Rises over the first 0.15 s and falls over the last 0.5 s, from 1.1 s to the end at 1.6 s.
    const double swell = std::min(1.0, t / 0.15) * std::min(1.0, (len - t) / 0.5);
    double v = 0.0;
    for (size_t k = 0; k < std::size(voices); ++k) {
      // Each voice wobbles at its own rate, from 5 to 10 Hz, and the glide below is shifted by one
      // radian per voice, so they sound like separate people rather than one instrument.
      const double vib = 1.0 + 0.02 * std::sin(kTau * (5.0 + static_cast<double>(k)) * t);
      const double glide = 1.0 + 0.08 * std::sin(kTau * 0.7 * t + static_cast<double>(k));
      v += std::sin(kTau * voices[k] * vib * glide * t) / 6.0;
    }
    b[i] = swell * (0.55 * v + 0.6 * breath[i]);
  }
  return b;
}

// Noise burst with a low thump and a rattle of debris.
Buffer crash() {
  const double len = 1.0;
  Buffer b = silence(len);
  Noise n;
  for (double& x : b) x = n.next();
  lowPass(b, 1800.0);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = at(i);
    // The pitch sinks as time passes, because the frequency inside the sine is itself lowered with
    // t.
    const double thump = std::sin(kTau * (70.0 - 30.0 * t) * t) * pluck(t, 0.002, 0.12);
    // The noise is spread from -1 to 1, so it exceeds 0.97 in about 1.5 % of the samples. Those
    // few get a second draw as their height and the others stay silent, which makes scattered
    // knocks instead of a hiss.
    const double rattle = (n.next() > 0.97 ? n.next() : 0.0) * pluck(t, 0.05, 0.25);
    b[i] = b[i] * pluck(t, 0.003, 0.22) * 1.6 + thump + 0.5 * rattle;
  }
  return b;
}

// A short tune: lead notes (midi, beats) over a bass note per bar.
Buffer melody(const std::vector<std::pair<int, double>>& lead, const std::vector<int>& bass,
              double bpm, const std::function<double(double)>& leadWave) {
  const double beat = 60.0 / bpm;
  double beats = 0.0;
  for (const auto& [note, len] : lead) beats += len;
  // The lead alone sets the length. 16 beats at 132 bpm last about 7.27 s, and the extra 0.3 s
  // leaves a short pause at the end.
  Buffer b = silence(beats * beat + 0.3);
  double t = 0.0;
  for (const auto& [note, len] : lead) {
    // Note 0 is a rest: nothing is added, but the time below still moves on. Sounding for 90 % of
    // the length leaves a gap that separates repeated notes.
    if (note > 0) addTone(b, t, len * beat * 0.9, midiHz(note), 0.5, leadWave);
    t += len * beat;
  }
  for (size_t bar = 0; bar < bass.size(); ++bar) {
    addTone(b, static_cast<double>(bar) * 4.0 * beat, 4.0 * beat * 0.95, midiHz(bass[bar]), 0.35,
            triangle, 0.02);
  }
  return b;
}

// Engine hum: whole-number frequencies in a one-second clip, so the end meets the start.
Buffer engineHum() {
  Buffer b = silence(1.0);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = at(i);
    const double throb = 1.0 + 0.25 * std::sin(kTau * 8.0 * t);
    // All the frequencies, the 8 Hz throb included, complete whole cycles in one second. A value
    // such as 55.5 would end in mid-cycle and click at each repeat. No gate is applied, since a
    // fade would be heard as a dip in the loop.
    b[i] = throb * (0.6 * std::sin(kTau * 55.0 * t) + 0.3 * std::sin(kTau * 110.0 * t) +
                    0.2 * triangle(std::fmod(165.0 * t, 1.0)) + 0.08 * std::sin(kTau * 440.0 * t));
  }
  return b;
}

// Music: four bars at 120 bpm whose every note ends inside the clip, so it loops cleanly.
Buffer music() {
  const double beat = 0.5;
  Buffer b = silence(16 * beat);
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const int tune[16] = {72, 74, 76, 79, 76, 74, 72, 69, 69, 72, 74, 72, 71, 67, 71, 74};
  for (int bar = 0; bar < 4; ++bar) {
    const double start = bar * 4 * beat;
    for (int note : chords[bar]) addTone(b, start, 4 * beat - 0.05, midiHz(note), 0.18, triangle, 0.05);
    // The bass plays the chord's first note two octaves down for half the bar, then the fifth
    // above that: 60 gives 36 and then 43.
    addTone(b, start, 2 * beat - 0.05, midiHz(chords[bar][0] - 24), 0.35, sine, 0.02);
    addTone(b, start + 2 * beat, 2 * beat - 0.05, midiHz(chords[bar][0] - 17), 0.35, sine, 0.02);
  }
  for (int i = 0; i < 16; ++i) {
    const double start = i * beat;
    const auto first = static_cast<size_t>(start * kRate);
    const double hz = midiHz(tune[i]);
    for (size_t k = 0; k < static_cast<size_t>(beat * kRate) && first + k < b.size(); ++k) {
      const double t = at(k);
      // The lead wants a plucked decay instead of the flat top of addTone, so it is mixed in here.
      // After half a second the pluck is still at about 4 %; the last factor takes it to zero over
      // the final 10 ms so that the next note starts without a click.
      b[first + k] += 0.3 * sine(std::fmod(hz * t, 1.0)) * pluck(t, 0.005, 0.15) *
                      std::min(1.0, (beat - t) / 0.01);
    }
  }
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path dir = argc > 1 ? argv[1] : "assets/sound";
  std::error_code ec;
  // An error is not reported here; if the folder is unusable, the writes below fail and say so.
  std::filesystem::create_directories(dir, ec);
  bool ok = write(dir, "click.wav", click());
  // The call stands before ok, so a failed clip does not keep the later ones from being written,
  // yet the exit code still shows the failure.
  ok = write(dir, "tick.wav", tick()) && ok;
  ok = write(dir, "horn.wav", horn()) && ok;
  ok = write(dir, "cheer.wav", cheer()) && ok;
  ok = write(dir, "crash.wav", crash()) && ok;
  // Each pair is a note and its length in beats. These add up to 16, which matches the four bass
  // notes at four beats each; keep the two in step when changing the tune.
  ok = writeVorbis(dir, "radio1.ogg",
             melody({{67, 1}, {72, 1}, {76, 1}, {72, 1}, {74, 1}, {77, 1}, {76, 2},
                     {72, 1}, {69, 1}, {71, 1}, {72, 1}, {67, 4}},
                    {48, 53, 55, 48}, 132.0, square)) && ok;
  ok = writeVorbis(dir, "radio2.ogg",
             melody({{64, 0.5}, {66, 0.5}, {68, 1}, {71, 1}, {68, 1}, {66, 0.5}, {64, 0.5},
                     {61, 1}, {64, 2}, {0, 1}, {66, 1}, {68, 1}, {64, 3}},
                    {40, 45, 47, 40}, 112.0, triangle)) && ok;
  ok = writeVorbis(dir, "radio3.ogg",
             melody({{62, 1}, {62, 0.5}, {65, 0.5}, {69, 1}, {67, 1}, {65, 1}, {64, 1},
                     {62, 2}, {60, 1}, {64, 1}, {67, 1}, {65, 1}, {62, 4}},
                    {38, 43, 36, 38}, 140.0, [](double p) { return 0.5 * saw(p) + 0.5 * sine(p); })) && ok;
  ok = write(dir, "engine.wav", engineHum()) && ok;
  ok = writeVorbis(dir, "music.ogg", music()) && ok;
  return ok ? 0 : 1;
}

// The music loop; see MusicSynth.h.
#include "MusicSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "NoiseSource.h"

namespace SoundGen {
namespace {

// A chord as three MIDI notes of the pad, voice-led around A3-F4, and the bass root (octave 2).
struct Chord {
    std::array<int, 3> pad;
    int bass;
};
constexpr Chord Am{{57, 60, 64}, 45};
constexpr Chord F{{57, 60, 65}, 41};
constexpr Chord C{{55, 60, 64}, 48};
constexpr Chord G{{55, 59, 62}, 43};
constexpr Chord E{{56, 59, 64}, 40};
constexpr Chord Em{{55, 59, 64}, 40};
constexpr Chord Dm{{57, 62, 65}, 38};

// One chord per bar: A (bars 1-8), B (9-16), A' (17-24) ending on E, which leads back to Am at bar 1.
constexpr std::array<Chord, MusicSynth::Bars> Progression{Am, F, C,  G,  Am, F, C, E,  //
                                                          F,  G, Em, Am, Dm, G, C, E,  //
                                                          Am, F, C,  G,  F,  G, E, E};

// A melody note: start and length in beats from the start of its phrase, MIDI note.
struct MelodyNote {
    double beat;
    double beats;
    int midi;
};
// Phrase A (bars 1-8); phrase A' shares its first four bars.
constexpr MelodyNote PhraseA[] = {
    {0, 1, 69},    {1, 1, 72},      {2, 1.5, 76}, {3.5, 0.5, 74},  // Am
    {4, 1.5, 72},  {5.5, 0.5, 69},  {6, 2, 77},                    // F
    {8, 1, 76},    {9, 1, 79},      {10, 1, 76},  {11, 1, 72},     // C
    {12, 3, 74},   {15, 1, 71},                                    // G
    {16, 1, 69},   {17, 1, 72},     {18, 1, 76},  {19, 1, 81},     // Am
    {20, 1.5, 79}, {21.5, 0.5, 77}, {22, 1, 76},  {23, 1, 72},     // F
    {24, 2, 76},   {26, 1, 74},     {27, 1, 72},                   // C
    {28, 2, 71},   {30, 2, 68},                                    // E
};
constexpr MelodyNote PhraseAEnding[] = {
    {16, 1.5, 81}, {17.5, 0.5, 79}, {18, 1, 77}, {19, 1, 76},  // F
    {20, 1, 74},   {21, 1, 71},     {22, 1, 74}, {23, 1, 79},  // G
    {24, 2, 80},   {26, 2, 76},                                // E
    {28, 4, 71},                                               // E, back to the top
};
// Phrase B (bars 9-16): a slower counter-line in half notes.
constexpr MelodyNote PhraseB[] = {
    {0, 2, 69},  {2, 2, 72},  {4, 2, 71},  {6, 2, 74},  {8, 2, 76},  {10, 2, 71}, {12, 4, 72}, {16, 2, 74},
    {18, 2, 77}, {20, 2, 74}, {22, 2, 71}, {24, 2, 72}, {26, 2, 76}, {28, 2, 71}, {30, 2, 68},
};

// Timbres.
constexpr std::array<Partial, 5> PadPartials{{{1, 1.0f}, {2, 0.35f}, {3, 0.15f}, {4, 0.06f}, {5, 0.03f}}};
constexpr std::array<Partial, 6> BassPartials{
    {{1, 1.0f}, {2, 0.55f}, {3, 0.30f}, {4, 0.15f}, {5, 0.08f}, {6, 0.04f}}};  // audible on small speakers
constexpr std::array<Partial, 4> PluckPartials{{{1, 1.0f}, {2, 0.30f}, {3, 0.12f}, {4, 0.05f}}};
constexpr std::array<Partial, 3> FlutePartials{{{1, 1.0f}, {2, 0.18f}, {3, 0.05f}}};
constexpr std::array<Partial, 1> SinePartial{{{1, 1.0f}}};

// Relative levels of the parts before the loop is scaled to its peak.
constexpr float PadGain = 0.16f;
constexpr float BassGain = 0.30f;
constexpr float ArpGain = 0.22f;
constexpr float MelodyGain = 0.34f;
constexpr float CounterGain = 0.26f;
constexpr float KickGain = 0.25f;
constexpr float ShakerGain = 0.05f;
constexpr double PadDetune = 0.0025;  // relative: two pad voices a few cents apart make it breathe

double Beat() {
    return MusicSynth::BeatSeconds();
}
double BarStart(int bar) {
    return bar * MusicSynth::BeatsPerBar * Beat();
}

void AddPad(Signal& out) {
    for (int bar = 0; bar < MusicSynth::Bars; ++bar) {
        for (const int midi : Progression[static_cast<std::size_t>(bar)].pad) {
            const double hz = SynthUtils::NoteHz(midi);
            // Slightly longer than the bar, so one chord crossfades into the next.
            const double length = MusicSynth::BeatsPerBar * Beat() + 0.3;
            for (const double detune : {1.0 - PadDetune, 1.0 + PadDetune})
                SynthUtils::AddNote(out, {BarStart(bar), length, hz * detune, PadGain, 0.0, 0.3, 0.002},
                                    PadPartials, {0.35, 0.0, 0.6}, true);
        }
    }
}

void AddBass(Signal& out) {
    // Per bar: root (dotted quarter), root, fifth, octave, fifth — in beats.
    struct Hit {
        double beat;
        double beats;
        int offset;
    };
    constexpr Hit Pattern[] = {{0, 1.5, 0}, {1.5, 0.5, 0}, {2, 1, 7}, {3, 0.5, 12}, {3.5, 0.5, 7}};
    for (int bar = 0; bar < MusicSynth::Bars; ++bar) {
        const int root = Progression[static_cast<std::size_t>(bar)].bass;
        for (const Hit& hit : Pattern) {
            Signal note(static_cast<std::size_t>(SynthUtils::Samples(hit.beats * Beat())), 0.0f);
            SynthUtils::AddNote(note,
                                {0.0, hit.beats * Beat(), SynthUtils::NoteHz(root + hit.offset), BassGain},
                                BassPartials, {0.008, 0.5, 0.05});
            SynthUtils::LowPass(note, 900.0);  // a round, felt-not-heard top
            SynthUtils::AddSignal(out, note, SynthUtils::Samples(BarStart(bar) + hit.beat * Beat()), 1.0f,
                                  true);
        }
    }
}

void AddArpeggio(Signal& out) {
    // Eighth notes up and down the chord an octave above the pad.
    constexpr std::array<int, 8> Steps{0, 1, 2, 3, 2, 1, 3, 1};  // 3 = the root an octave up
    Signal arp(out.size(), 0.0f);
    const double eighth = Beat() / 2.0;
    for (int bar = 0; bar < MusicSynth::Bars; ++bar) {
        const auto& pad = Progression[static_cast<std::size_t>(bar)].pad;
        const bool middle = bar >= 8 && bar < 16;  // the middle eight leans on the arpeggio
        for (std::size_t i = 0; i < Steps.size(); ++i) {
            const int midi = Steps[i] == 3 ? pad[0] + 24 : pad[static_cast<std::size_t>(Steps[i])] + 12;
            const float accent = (i % 2 == 0 ? 1.0f : 0.75f) * (middle ? 1.2f : 1.0f);
            SynthUtils::AddNote(arp,
                                {BarStart(bar) + eighth * static_cast<double>(i), 0.45,
                                 SynthUtils::NoteHz(midi), ArpGain * accent},
                                PluckPartials, {0.003, 0.11, 0.05}, true);
        }
    }
    SynthUtils::AddLoopEcho(arp, Beat() * 0.75, 0.35f, 3);  // dotted-eighth echoes
    SynthUtils::AddSignal(out, arp, 0, 1.0f, true);
}

void AddPhrase(Signal& out, std::span<const MelodyNote> notes, int firstBar, float gain) {
    for (const MelodyNote& note : notes) {
        SynthUtils::AddNote(out,
                            {BarStart(firstBar) + note.beat * Beat(), note.beats * Beat() + 0.08,
                             SynthUtils::NoteHz(note.midi), gain, 0.0, 5.0, 0.004},
                            FlutePartials, {0.03, 1.2, 0.12}, true);
    }
}

void AddMelody(Signal& out) {
    AddPhrase(out, PhraseA, 0, MelodyGain);
    AddPhrase(out, PhraseB, 8, CounterGain);
    AddPhrase(out, std::span<const MelodyNote>(PhraseA).first(13), 16, MelodyGain);  // bars 17-20
    AddPhrase(out, PhraseAEnding, 16, MelodyGain);                                   // bars 21-24
}

void AddDrums(Signal& out) {
    NoiseSource noise(7);
    for (int bar = 0; bar < MusicSynth::Bars; ++bar) {
        for (int beat = 0; beat < MusicSynth::BeatsPerBar; ++beat) {
            const double at = BarStart(bar) + beat * Beat();
            if (beat % 2 == 0)  // kick on 1 and 3: a falling sine
                SynthUtils::AddNote(out, {at, 0.18, 110.0, KickGain, 45.0}, SinePartial, {0.002, 0.07, 0.03},
                                    true);
            // Shaker on the off-beat: a short burst of high-passed noise.
            Signal shake(static_cast<std::size_t>(SynthUtils::Samples(0.05)), 0.0f);
            for (std::size_t i = 0; i < shake.size(); ++i)
                shake[i] = noise.Next() * std::exp(-static_cast<float>(i) / (0.012f * SampleRate));
            SynthUtils::HighPass(shake, 5000.0);
            SynthUtils::FadeEdges(shake, 0.001, 0.005);
            SynthUtils::AddSignal(out, shake, SynthUtils::Samples(at + Beat() / 2.0), ShakerGain, true);
        }
    }
}

// Turns the loop so that it starts at the rising zero crossing nearest its start (within a few ms):
// the last sample is then below zero and the first at or above it, so the join is a plain crossing.
void StartAtZeroCrossing(Signal& loop) {
    const std::size_t search = static_cast<std::size_t>(SynthUtils::Samples(0.01));
    for (std::size_t k = 1; k < std::min(search, loop.size()); ++k) {
        if (loop[k - 1] < 0.0f && loop[k] >= 0.0f) {
            std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(k), loop.end());
            return;
        }
    }
}

}  // namespace

Signal MusicSynth::Loop() {
    Signal out(static_cast<std::size_t>(SynthUtils::Samples(LoopSeconds())), 0.0f);
    AddPad(out);
    AddBass(out);
    AddArpeggio(out);
    AddMelody(out);
    AddDrums(out);
    StartAtZeroCrossing(out);
    SynthUtils::NormalizePeak(out, SynthUtils::DbfsToLinear(MusicPeakDbfs));
    return out;
}

}  // namespace SoundGen

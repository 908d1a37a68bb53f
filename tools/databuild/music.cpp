// The music stage: eleven looping pieces from our own sequencer. Each piece has a style (tempo,
// key and mode, chord progressions, drum groove, bass figure, instruments); the composer writes
// its melodies from motifs that repeat and answer each other, the renderer plays every note into a
// circular buffer (so tails that run past the end sound at the start and the loop is seamless),
// and libvorbisenc encodes it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <string>
#include <vector>

#include "audio.h"
#include "databuild.h"
#include "jobs.h"

using namespace audio;

namespace {

// Samples per second for all voices and the finished file. Frequencies must stay below half of it,
// 11025 Hz, which the 7000 Hz hat filter does.
constexpr int RATE = 22050;
constexpr float QUALITY = 0.1f;

enum Inst { LEAD, BASS, PAD, ARP, KICK, SNARE, CLAP, HAT, OPENHAT, CRASH, TOM, COUNT_INST };
enum Wave { SAW, SQUARE, TRIANGLE, PULSE };

// Times are in beats, so the composer never deals with tempo; renderEvent converts them. Events
// need no sorting, as the renderer adds each one into the mix at its own place.
struct Event {
    float beat;  // start, in beats from the beginning of the piece
    float len;   // beats
    int note;    // MIDI note (drums ignore it but toms)
    float vel;   // 0..1
    Inst inst;
};

// Semitones above the root for the seven steps. MAJOR and MINOR differ in the third, sixth and
// seventh step; DORIAN is MINOR with the sixth raised from 8 to 9.
const int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
const int MINOR[7] = {0, 2, 3, 5, 7, 8, 10};
const int DORIAN[7] = {0, 2, 3, 5, 7, 9, 10};
const int MIXOLYDIAN[7] = {0, 2, 4, 5, 7, 9, 10};
const int PHRYGIAN_DOMINANT[7] = {0, 1, 4, 5, 7, 8, 10};

struct Style {
    const char* file;
    float bpm;
    int root;          // MIDI note of the key's root in the bass octave
    const int* scale;  // seven steps
    // Eight bars each, as degrees counted from 0. Chords are built by stacking every other scale
    // step, so degree 4 means steps 4, 6 and 8, and whether it sounds major or minor follows from
    // the scale.
    int progA[8], progB[8], progC[8];  // chord per bar (scale degree)
    // This is just the opening: compose appends sections until the piece is long enough, and may
    // add a T, a four-bar tag.
    const char* form;  // sections: I intro, A verse, B chorus, C bridge
    // Values 0 to 5 have a pattern of their own and the rest share the last one, but the tom fill
    // is tied to exactly 6.
    int groove;        // drum pattern
    int bassFigure;
    Wave leadWave;
    float leadCutoff;
    bool pad, arp;
    // Moves drum hits alone; melody, bass and arpeggio stay on the straight grid.
    float swing;       // delay of the off-beat sixteenths, in sixteenths
    // Seeds both the melodies and the noise of the drums, so changing it alters the tune and the
    // sound of each noise hit.
    int motifSeed;
    int leadOctave;    // semitones above root for the melody's centre
    // Works as a switch at 0.6, not as a smooth scale: it picks busier rhythm cells and adds some
    // drum hits. A value of exactly 0.6 is on the sparse side.
    float energy;      // 0..1: density of the melody and the drums
};

// The position in this table also goes into the number handed to the encoder, so reordering the
// entries changes their output.
const Style STYLES[] = {
    // 1: menus - bright, relaxed pop-funk.
    {"bgm/1.ogg", 112, 41, MAJOR, {0, 5, 3, 4, 0, 5, 3, 4}, {3, 4, 2, 5, 3, 4, 0, 0}, {1, 4, 0, 5, 1, 4, 2, 4},
     "IAB", 0, 2, SQUARE, 2400, true, false, 0.25f, 101, 12, 0.45f},
    // 2: Grand Prix menus - proud and a little tense.
    {"bgm/2.ogg", 120, 38, DORIAN, {0, 6, 5, 6, 0, 6, 3, 4}, {5, 6, 0, 0, 3, 4, 5, 4}, {3, 3, 0, 0, 5, 5, 4, 4},
     "IAB", 0, 1, SAW, 2000, true, true, 0.0f, 202, 12, 0.5f},
    // 3: the ending run - triumphant and warm.
    {"bgm/3.ogg", 96, 39, MAJOR, {0, 4, 5, 3, 0, 4, 3, 4}, {3, 0, 4, 5, 3, 0, 4, 4}, {5, 3, 0, 4, 5, 3, 1, 4},
     "IAB", 2, 3, SAW, 2600, true, true, 0.0f, 303, 12, 0.35f},
    // 4: circuits (courses 1, 8) - hard-driving rock.
    {"bgm/4.ogg", 150, 40, MINOR, {0, 5, 6, 0, 0, 5, 6, 4}, {5, 6, 0, 0, 5, 6, 4, 4}, {3, 3, 5, 5, 3, 3, 4, 4},
     "IAB", 0, 0, SQUARE, 3200, true, false, 0.0f, 404, 12, 0.8f},
    // 5: the long circuit - driving synth-pop.
    {"bgm/5.ogg", 138, 45, MAJOR, {0, 4, 5, 3, 0, 4, 5, 3}, {5, 3, 0, 4, 5, 3, 4, 4}, {1, 2, 3, 4, 1, 2, 3, 4},
     "IAB", 1, 1, SAW, 2800, true, true, 0.0f, 505, 12, 0.7f},
    // 6: lakeside forest - airy, swinging, mixolydian.
    {"bgm/6.ogg", 128, 43, MIXOLYDIAN, {0, 6, 3, 0, 0, 6, 3, 4}, {3, 3, 0, 0, 6, 6, 4, 4}, {5, 4, 3, 6, 5, 4, 3, 6},
     "IAB", 5, 4, TRIANGLE, 3000, true, true, 0.35f, 606, 12, 0.6f},
    // 7: summer island - tropical and sunny.
    {"bgm/7.ogg", 104, 48, MAJOR, {0, 3, 4, 3, 0, 3, 4, 4}, {5, 3, 0, 4, 5, 3, 1, 4}, {3, 4, 2, 5, 3, 4, 4, 4},
     "IAB", 3, 2, PULSE, 3400, true, true, 0.2f, 707, 12, 0.55f},
    // 8: the oval - fast and tense, breakbeat.
    {"bgm/8.ogg", 168, 47, MINOR, {0, 0, 5, 5, 3, 3, 4, 4}, {5, 6, 0, 0, 5, 6, 4, 4}, {0, 6, 5, 6, 0, 6, 5, 4},
     "IAB", 4, 1, SAW, 3000, true, true, 0.0f, 808, 12, 0.85f},
    // 9: night highway - synthwave, minor.
    {"bgm/9.ogg", 116, 45, MINOR, {0, 5, 2, 6, 0, 5, 2, 6}, {5, 6, 0, 0, 5, 6, 4, 4}, {3, 0, 5, 6, 3, 0, 4, 4},
     "IAB", 2, 1, SAW, 1800, true, true, 0.0f, 909, 12, 0.55f},
    // 10: train road - chugging, mixolydian shuffle.
    {"bgm/10.ogg", 144, 38, MIXOLYDIAN, {0, 3, 0, 6, 0, 3, 6, 4}, {3, 3, 0, 0, 6, 6, 4, 4}, {0, 0, 3, 3, 6, 6, 3, 4},
     "IAB", 5, 4, SQUARE, 2600, true, false, 0.3f, 1010, 12, 0.7f},
    // 11: desert - exotic, phrygian dominant, toms.
    {"bgm/11.ogg", 132, 40, PHRYGIAN_DOMINANT, {0, 1, 0, 6, 0, 1, 5, 0}, {5, 6, 0, 0, 5, 1, 0, 0}, {3, 1, 0, 0, 3, 1, 6, 6},
     "IAB", 6, 2, SAW, 2200, true, true, 0.0f, 1111, 12, 0.6f},
};

// A deterministic generator for the composer.
struct Dice {
    // Must not start at zero: shifts and exclusive-ors of zero give zero, and each draw would then
    // be the same.
    uint32_t s;
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Gives 0 to n - 1; n must be positive.
    int below(int n) { return int(next() % uint32_t(n)); }
    float uniform() { return float(next() >> 8) / 16777216.0f; }
};

// The octave is rounded down, also below the root, so that the step always lands in 0 to 6. In
// MAJOR, degree 9 is octave 1, step 2, which gives root + 16; degree -1 is octave -1, step 6,
// which gives root - 1.
int scaleNote(const Style& st, int degree) {
    const int oct = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int d = degree - oct * 7;
    return st.root + 12 * oct + st.scale[d];
}

// True when the degree lies 0, 2 or 4 steps above the chord's degree in any octave. The second
// modulo brings negative differences into range: degree 9 over chord 5 gives 4 and fits, degree -1
// over chord 0 gives 6 and does not.
bool inChord(int degree, int chord) {
    const int d = ((degree - chord) % 7 + 7) % 7;
    return d == 0 || d == 2 || d == 4;
}

// Rhythm cells of one bar, in sixteenths: start and length pairs.
struct Cell {
    // How many of the eight slots are in use; the rest are zero and must not be read as notes.
    int n;
    int start[8], len[8];
};
// The order matters: composeMelody takes entry 7 for its cadences, and the dense offset shifts its
// choice towards the later entries.
const Cell CELLS[] = {
    {5, {0, 4, 6, 8, 12}, {4, 2, 2, 4, 4}},
    {5, {0, 2, 4, 10, 12}, {2, 2, 6, 2, 4}},
    {5, {0, 6, 8, 10, 12}, {6, 2, 2, 2, 4}},
    {4, {0, 3, 6, 8}, {3, 3, 2, 8}},
    {5, {2, 4, 6, 8, 14}, {2, 2, 2, 6, 2}},
    {6, {0, 2, 4, 6, 8, 12}, {2, 2, 2, 2, 4, 4}},
    {7, {0, 2, 4, 6, 8, 10, 12}, {2, 2, 2, 2, 2, 2, 4}},
    {3, {0, 6, 12}, {6, 6, 4}},
    {4, {0, 4, 8, 12}, {4, 4, 4, 4}},
};
const int CELL_COUNT = int(sizeof CELLS / sizeof CELLS[0]);

// A melody of `bars` bars over `prog`: a motif cell and its answer, repeated with the pitches
// following the chords, ending on a long chord tone.
void composeMelody(const Style& st, std::vector<Event>& ev, float startBeat, const int* prog, int bars, int seed,
                   int register_) {
    // The multiplication spreads neighbouring seeds such as 404 and 405 far apart. The same seed
    // gives the same melody over the same chords, which is why a returning verse sounds alike.
    Dice dice{uint32_t(seed) * 2654435761u + 17u};
    const int dense = st.energy > 0.6f ? 3 : 0;
    // The draw is 0 to 5, moved up by 3 for energetic pieces and by 2 more for the answer. The
    // modulo wraps the end: 5 + 3 + 2 = 10 becomes entry 1.
    const Cell& a = CELLS[(dice.below(CELL_COUNT - 3) + dense) % CELL_COUNT];
    const Cell& b = CELLS[(dice.below(CELL_COUNT - 3) + dense + 2) % CELL_COUNT];
    // The motif's steps in scale degrees (relative moves), reused by every repeat.
    int stepsA[8], stepsB[8];
    // The two motifs draw in turn from one generator, so adding, removing or moving a draw changes
    // all tunes. The first moves by 1 or 2 steps either way; the answer can also repeat a note or
    // leap up 3.
    for (int i = 0; i < 8; ++i) {
        const int r = dice.below(10);
        stepsA[i] = r < 3 ? 1 : r < 6 ? -1 : r < 8 ? 2 : -2;
        const int q = dice.below(10);
        stepsB[i] = q < 3 ? -1 : q < 6 ? 1 : q < 8 ? 0 : 3;
    }
    // Notes are folded by whole octaves into centre - 3 to centre + 7 + chord % 3; for centre 7
    // and chord 5 that is 4 to 16. The window is wider than the seven-step shift, so the two
    // folding loops below cannot undo each other.
    const int centre = register_;  // in scale degrees above the root
    // The degree carries over from bar to bar, so a repeat of the motif starts where the last bar
    // ended and not at the same pitch.
    int degree = centre + prog[0];
    for (int bar = 0; bar < bars; ++bar) {
        const int chord = prog[bar % 8];
        // Bars 4 and 8 of a section close a phrase: they use the calm three-note cell, and all
        // their notes are pulled to the chord.
        const bool cadence = bar % 4 == 3;
        const Cell& cell = cadence ? CELLS[7] : (bar % 2 == 0 ? a : b);
        const int* steps = bar % 2 == 0 ? stepsA : stepsB;
        for (int k = 0; k < cell.n; ++k) {
            // The first note of a bar takes no step; it keeps the last pitch until the snap below
            // fits it to the new chord.
            if (k > 0) degree += steps[k % 8];
            // Sixteenths 0 and 8, the first and third beat of the bar.
            const bool strong = cell.start[k] % 8 == 0;
            if (strong || cadence) {
                // Snap to the nearest chord tone.
                for (int d = 0; d < 4; ++d) {
                    // Upwards is tried first, so a tie goes up: one step above the chord's degree
                    // lies midway between 0 and 2 and becomes 2. A chord tone is at most one step
                    // away, so the search always finds one.
                    if (inChord(degree + d, chord)) {
                        degree += d;
                        break;
                    }
                    if (inChord(degree - d, chord)) {
                        degree -= d;
                        break;
                    }
                }
            }
            // Keep within an octave and a half of the centre.
            while (degree > centre + 7 + chord % 3) degree -= 7;
            while (degree < centre - 3) degree += 7;
            if (cadence && k == cell.n - 1) {
                while (!inChord(degree, chord)) --degree;
            }
            // A bar has 4 beats of 4 sixteenths: start beat 16, bar 2 and sixteenth 6 give 16 + 8
            // + 1.5 = 25.5. The 0.92 in the length below leaves a small gap before the next note.
            const float beat = startBeat + float(bar) * 4 + float(cell.start[k]) / 4.0f;
            const float len = float(cell.len[k]) / 4.0f * 0.92f;
            ev.push_back({beat, len, scaleNote(st, degree) + st.leadOctave, 0.75f + 0.2f * float(strong), LEAD});
        }
    }
}

// Writes one section of drums. The breakdown flag drops snares and claps from the groove but keeps
// kick and hats; the fill at the end still plays.
void drums(const Style& st, std::vector<Event>& ev, float start, int bars, bool intro, bool breakdown, bool fill) {
    for (int bar = 0; bar < bars; ++bar) {
        const float b0 = start + float(bar) * 4;
        auto hit = [&](int sixteenth, Inst inst, float vel, int note = 0) {
            float t = float(sixteenth) / 4.0f;
            // Odd sixteenths come late by the swing: with 0.35, sixteenth 3 moves from beat 0.75
            // to 0.8375.
            if (sixteenth % 2 == 1) t += st.swing / 4.0f;
            ev.push_back({b0 + t, 0.25f, note, vel, inst});
        };
        if (bar == 0 && !intro) hit(0, CRASH, 0.7f);
        const bool lastBar = bar == bars - 1;
        for (int s = 0; s < 16; ++s) {
            // The last beat of the section's last bar. The groove is skipped there so that the
            // fill stands alone.
            const bool fillZone = fill && lastBar && s >= 12;
            if (fillZone) {
                // Four hits that grow from 0.45 to 0.75 in strength, with notes falling 50, 47,
                // 44, 41. The pitch is heard on toms; the snare voice does not use it.
                hit(s, st.groove == 6 ? TOM : SNARE, 0.45f + 0.1f * float(s - 12), 50 - (s - 12) * 3);
                continue;
            }
            switch (st.groove) {
                case 0:  // rock
                    if (s == 0 || s == 8 || (s == 10 && st.energy > 0.6f)) hit(s, KICK, 1.0f);
                    if (!breakdown && (s == 4 || s == 12)) hit(s, SNARE, 0.9f);
                    if (s % 2 == 0) hit(s, HAT, s % 4 == 0 ? 0.5f : 0.35f);
                    break;
                case 1:  // four on the floor
                    if (s % 4 == 0) hit(s, KICK, 1.0f);
                    if (!breakdown && (s == 4 || s == 12)) hit(s, CLAP, 0.8f);
                    if (s % 4 == 2) hit(s, OPENHAT, 0.4f);
                    if (s % 2 == 1 && st.energy > 0.6f) hit(s, HAT, 0.2f);
                    break;
                case 2:  // half time
                    if (s == 0 || s == 10) hit(s, KICK, 1.0f);
                    // One hit on the third beat in place of two on the second and fourth makes the
                    // same tempo feel half as fast.
                    if (!breakdown && s == 8) hit(s, SNARE, 1.0f);
                    if (s % 2 == 0) hit(s, HAT, 0.35f);
                    break;
                case 3:  // tropical
                    if (s == 0 || s == 8) hit(s, KICK, 1.0f);
                    if (!breakdown && (s == 3 || s == 6 || s == 11 || s == 14)) hit(s, SNARE, 0.55f);
                    hit(s, HAT, s % 2 == 0 ? 0.3f : 0.18f);
                    break;
                case 4:  // breakbeat
                    if (s == 0 || s == 10 || s == 11) hit(s, KICK, s == 11 ? 0.7f : 1.0f);
                    if (!breakdown && (s == 4 || s == 12)) hit(s, SNARE, 1.0f);
                    // Quiet extra strokes at a quarter of the main snare's strength, between the
                    // loud ones.
                    if (!breakdown && (s == 7 || s == 15)) hit(s, SNARE, 0.25f);
                    hit(s, HAT, s % 2 == 0 ? 0.35f : 0.2f);
                    break;
                case 5:  // shuffle
                    if (s == 0 || s == 6 || s == 8) hit(s, KICK, s == 6 ? 0.7f : 1.0f);
                    if (!breakdown && (s == 4 || s == 12)) hit(s, SNARE, 0.85f);
                    if (s % 2 == 0) hit(s, HAT, 0.3f);
                    // These fall on odd sixteenths, so they carry the swing; the hats on even ones
                    // above stay in time.
                    if (s % 4 == 3) hit(s, HAT, 0.2f);
                    break;
                default:  // toms and frame drum
                    if (s == 0 || s == 7 || s == 10) hit(s, KICK, 0.9f);
                    if (!breakdown && (s == 4 || s == 12)) hit(s, CLAP, 0.7f);
                    if (s == 3 || s == 14) hit(s, TOM, 0.5f, 45);
                    if (s % 2 == 0) hit(s, HAT, 0.25f);
                    break;
            }
        }
    }
}

// Third and fifth are scale steps, not fixed intervals, so they suit each chord. In MAJOR with
// root 41, chord 1 gives 43, 46 and 50, a minor triad.
void bassLine(const Style& st, std::vector<Event>& ev, float start, const int* prog, int bars) {
    for (int bar = 0; bar < bars; ++bar) {
        const int chord = prog[bar % 8];
        const int root = scaleNote(st, chord);
        const int fifth = scaleNote(st, chord + 4);
        const int third = scaleNote(st, chord + 2);
        const float b0 = start + float(bar) * 4;
        auto note = [&](float beat, float len, int n, float vel) { ev.push_back({b0 + beat, len, n, vel, BASS}); };
        switch (st.bassFigure) {
            case 0:  // driving eighths
                // The last eighth jumps up an octave and so leads into the next bar.
                for (int i = 0; i < 8; ++i) note(float(i) * 0.5f, 0.45f, i == 7 ? root + 12 : root, i % 2 == 0 ? 0.9f : 0.7f);
                break;
            case 1:  // octave bounce
                for (int i = 0; i < 8; ++i) note(float(i) * 0.5f, 0.4f, i % 2 == 0 ? root : root + 12, 0.85f);
                break;
            case 2: {  // syncopated
                // Start times and notes are read in pairs, so both arrays need the same six
                // entries.
                const float at[] = {0, 0.75f, 1.5f, 2.5f, 3.0f, 3.5f};
                const int to[] = {root, root, fifth, root + 12, fifth, third};
                for (int i = 0; i < 6; ++i) note(at[i], 0.4f, to[i], i == 0 ? 1.0f : 0.75f);
                break;
            }
            case 3:  // long roots and fifths
                note(0, 1.9f, root, 0.9f);
                note(2, 1.4f, fifth, 0.75f);
                note(3.5f, 0.45f, root + 12, 0.6f);
                break;
            default:  // walking quarters
                note(0, 0.9f, root, 0.9f);
                note(1, 0.9f, third, 0.75f);
                note(2, 0.9f, fifth, 0.8f);
                note(3, 0.9f, scaleNote(st, chord + 5), 0.75f);
                break;
        }
    }
}

// Pads hold the triad for nearly the whole bar, an octave above the bass range; their half-second
// release in renderEvent covers the change of chord. The arpeggio sits one octave higher still.
void harmony(const Style& st, std::vector<Event>& ev, float start, const int* prog, int bars, bool arp) {
    for (int bar = 0; bar < bars; ++bar) {
        const int chord = prog[bar % 8];
        const float b0 = start + float(bar) * 4;
        if (st.pad)
            for (int k = 0; k < 3; ++k) ev.push_back({b0, 3.9f, scaleNote(st, chord + 2 * k) + 12, 0.45f, PAD});
        if (arp) {
            // Steps above the chord's degree, where 7 is its octave. The figure rises and falls
            // over eight sixteenths, so it plays twice per bar.
            const int order[] = {0, 2, 4, 7, 4, 2, 0, 2};
            for (int i = 0; i < 16; ++i)
                ev.push_back({b0 + float(i) * 0.25f, 0.2f, scaleNote(st, chord + order[i % 8]) + 24, i % 4 == 0 ? 0.7f : 0.5f, ARP});
        }
    }
}

struct Piece {
    std::vector<Event> events;
    // Sum over all sections. The renderer takes the loop length from this and not from the last
    // event.
    int bars = 0;
};

Piece compose(const Style& st) {
    Piece p;
    std::string form = st.form;
    // Long enough for a minute: repeat the verse and chorus until it is.
    auto lengthOf = [&](const std::string& f) {
        int bars = 0;
        for (char c : f) bars += (c == 'I' || c == 'T') ? 4 : 8;
        // Four beats per bar: I, A and B are 20 bars, which at 150 beats per minute last 20 * 4 *
        // 60 / 150 = 32 seconds.
        return float(bars) * 4.0f * 60.0f / st.bpm;
    };
    // Long enough for a minute and a little more: add a bridge, chorus and verse in turn, and
    // close with a four-bar tag when that is all it needs.
    const char* more = "CBACB";
    for (int k = 0; lengthOf(form) < 62.0f; ++k) {
        // The tag is tried before a full section. At 150 beats per minute IAB takes C and B to
        // reach 57.6 seconds, then the tag brings IABCBT to 64.
        if (lengthOf(form + "T") >= 62.0f) form += "T";
        else form += more[k % 5];
    }
    float beat = 0;
    int section = 0;
    for (char c : form) {
        const int bars = (c == 'I' || c == 'T') ? 4 : 8;
        // Intro and tag share the verse's chords, of which they use the first four bars.
        const int* prog = c == 'B' ? st.progB : c == 'C' ? st.progC : st.progA;
        drums(st, p.events, beat, bars, c == 'I', c == 'C', true);
        bassLine(st, p.events, beat, prog, bars);
        // The arpeggio waits for the chorus, bridge and tag, so the intro and the verses stay
        // thinner.
        harmony(st, p.events, beat, prog, bars, st.arp && c != 'A' && c != 'I');
        // Intro and tag get no melody. The last argument is the register in scale degrees: the
        // chorus sits two steps above the verse, the bridge two below.
        if (c == 'A') composeMelody(st, p.events, beat, prog, bars, st.motifSeed, 7);
        if (c == 'B') composeMelody(st, p.events, beat, prog, bars, st.motifSeed + 1, 9);
        // Adding the section number gives each bridge a tune of its own, while verses and choruses
        // keep theirs when they return.
        if (c == 'C') composeMelody(st, p.events, beat, prog, bars, st.motifSeed + 2 + section, 5);
        beat += float(bars) * 4;
        p.bars += bars;
        ++section;
    }
    return p;
}

// ---- Rendering ---------------------------------------------------------------------------------

struct Track {
    std::vector<float> left, right;
    size_t length;
    explicit Track(size_t n) : left(n, 0.0f), right(n, 0.0f), length(n) {}
    // The position wraps round, so a tail running past the end lands on the first bars. A pan of
    // 0.35 scales left by 0.65 and right by 1.35. The length must not be zero.
    void add(size_t at, float v, float pan) {
        const size_t i = at % length;
        left[i] += v * (1.0f - pan) ;
        right[i] += v * (1.0f + pan);
    }
};

// Adds one note or hit to the two tracks: dry goes straight to the mix, wet feeds the echo in
// render. Drum voices have fixed lengths and ignore the event's own.
void renderEvent(const Style& st, const Event& e, double secondsPerBeat, Track& dry, Track& wet, uint32_t seed) {
    // Computed from the beat counted from the start of the piece, in double, so rounding does not
    // build up. At 150 beats per minute, beat 3 is 1.2 seconds, or sample 26460.
    const size_t start = size_t(std::llround(double(e.beat) * secondsPerBeat * RATE));
    const float noteSeconds = float(double(e.len) * secondsPerBeat);
    const float hz = midiToHz(float(e.note));
    Noise nz(seed);
    switch (e.inst) {
        case LEAD: {
            Osc a, b;
            Svf f;
            const float release = 0.12f, total = noteSeconds + release;
            const size_t n = size_t(total * RATE);
            Decay filterEnv(0.35f, RATE), ampEnv(0.25f, RATE), rel(release, RATE);
            Osc vibrato;
            for (size_t i = 0; i < n; ++i) {
                const float t = float(i) / RATE;
                // Vibrato sets in after 0.18 seconds, so short notes stay steady. Its depth of 0.6
                // percent is about a tenth of a semitone.
                const float vib = t > 0.18f ? 1.0f + 0.006f * vibrato.sine(5.5f / RATE) : 1.0f;
                const float dt = hz * vib / RATE;
                float v = 0;
                switch (st.leadWave) {
                    // The second oscillator runs 0.6 percent sharp, so the two drift in and out of
                    // step and thicken the tone: at 440 Hz they beat about 2.6 times a second.
                    case SAW: v = 0.6f * a.saw(dt) + 0.4f * b.saw(dt * 1.006f); break;
                    case SQUARE: v = 0.6f * a.square(dt) + 0.4f * b.square(dt * 1.004f); break;
                    case TRIANGLE: v = 0.8f * a.triangle(dt) + 0.3f * b.sine(dt * 2.0f); break;
                    case PULSE: v = 0.7f * a.square(dt, 0.25f) + 0.3f * b.triangle(dt * 2.0f); break;
                }
                const float envF = 0.35f + 0.65f * filterEnv.next();
                // The filter is set again every eighth sample to save work; the first time is at
                // sample 0, before it is used. Adding the note's own frequency keeps the cutoff
                // above the fundamental of high notes.
                if (i % 8 == 0) f.set(st.leadCutoff * envF + hz, 1.2f, RATE);
                v = f.lp(v);
                // The 6 ms ramp from silence avoids a click at the start. The release envelope is
                // not stepped until the note's length is over, so it begins from its start there.
                float env = std::min(1.0f, t / 0.006f) * (0.75f + 0.25f * ampEnv.next());
                if (t > noteSeconds) env *= rel.next();
                v *= env * e.vel * 0.22f;
                dry.add(start + i, v, -0.08f);
                wet.add(start + i, v * 0.35f, -0.08f);
            }
            break;
        }
        case BASS: {
            Osc a, sub;
            Svf f;
            const float total = noteSeconds + 0.05f;
            const size_t n = size_t(total * RATE);
            Decay filterEnv(0.18f, RATE), ampEnv(0.2f, RATE), rel(0.05f, RATE);
            for (size_t i = 0; i < n; ++i) {
                const float t = float(i) / RATE;
                const float dt = hz / RATE;
                float v = 0.55f * a.saw(dt) + 0.6f * sub.sine(dt);
                const float fe = filterEnv.next();
                if (i % 8 == 0) f.set(250 + 900 * fe, 1.4f, RATE);
                v = f.lp(v);
                float env = std::min(1.0f, t / 0.004f) * (0.7f + 0.3f * ampEnv.next());
                if (t > noteSeconds) env *= rel.next();
                // The bass goes to the dry track alone and in the centre, so the echo does not
                // blur the low end.
                dry.add(start + i, v * env * e.vel * 0.34f, 0.0f);
            }
            break;
        }
        case PAD: {
            Osc o[2];
            OnePole lp;
            lp.set(1400, RATE);
            const float total = noteSeconds + 0.5f;
            const size_t n = size_t(total * RATE);
            const float det[2] = {0.996f, 1.004f};
            // The two detuned waves start half a cycle apart, so they do not begin in step.
            for (int k = 0; k < 2; ++k) o[k].phase = float(k) / 2.0f;
            Decay rel(0.5f, RATE);
            for (size_t i = 0; i < n; ++i) {
                const float t = float(i) / RATE;
                float v = 0;
                for (int k = 0; k < 2; ++k) v += o[k].saw(hz * det[k] / RATE);
                v = lp.lp(v);
                float env = std::min(1.0f, t / 0.35f);
                if (t > noteSeconds) env *= rel.next();
                v *= env * e.vel * 0.07f;
                // The place in the stereo picture follows the note number: remainders 0, 1 and 2
                // by three give left, centre and right. Note 60 is at -0.4, note 62 at +0.4.
                dry.add(start + i, v, (e.note % 3 - 1) * 0.4f);
                wet.add(start + i, v * 0.3f, 0.0f);
            }
            break;
        }
        case ARP: {
            Osc a;
            Svf f;
            // There is no release stage here: the amplitude envelope shapes the whole note, and
            // its length just sets how long it is computed.
            const size_t n = size_t((noteSeconds + 0.15f) * RATE);
            Decay filterEnv(0.12f, RATE), ampEnv(0.22f, RATE);
            for (size_t i = 0; i < n; ++i) {
                const float t = float(i) / RATE;
                float v = a.square(hz / RATE, 0.3f);
                const float fe = filterEnv.next();
                if (i % 8 == 0) f.set(800 + 3500 * fe, 1.5f, RATE);
                v = f.lp(v) * ampEnv.next() * std::min(1.0f, t / 0.002f);
                v *= e.vel * 0.09f;
                // The direct sound sits to the right and its echo feed to the left, which widens
                // the figure.
                dry.add(start + i, v, 0.35f);
                wet.add(start + i, v * 0.5f, -0.35f);
            }
            break;
        }
        case KICK: {
            Osc a;
            const size_t n = size_t(0.35f * RATE);
            Decay pitch(0.06f, RATE), amp(0.3f, RATE), click(0.004f, RATE);
            for (size_t i = 0; i < n; ++i) {
                const float f = 45 + 110 * pitch.next();
                float v = a.sine(f / RATE) * amp.next() + 0.3f * nz.white() * click.next();
                // Clipping comes before the velocity, so a softer kick is quieter but keeps the
                // same shape.
                dry.add(start + i, softClip(v * 1.4f) * e.vel * 0.55f, 0.0f);
            }
            break;
        }
        case SNARE:
        case CLAP: {
            Osc a;
            Svf bp;
            bp.set(e.inst == SNARE ? 1900.0f : 1200.0f, 1.0f, RATE);
            const size_t n = size_t(0.25f * RATE);
            Decay amp(e.inst == SNARE ? 0.17f : 0.2f, RATE), body(0.08f, RATE);
            for (size_t i = 0; i < n; ++i) {
                const float t = float(i) / RATE;
                float env = amp.next();
                // The clap's level swings once per 10 ms for the first 30 ms, with peaks at 0, 10
                // and 20 ms like several hands just apart. At 30 ms the factor is back at 1, so it
                // joins the plain decay without a jump.
                if (e.inst == CLAP) env *= (t < 0.03f) ? (0.5f + 0.5f * std::cos(2 * PI * t / 0.01f)) : 1.0f;
                float v = bp.bp(nz.white()) * env * 1.6f;
                const float b = body.next();
                if (e.inst == SNARE) v += 0.5f * a.triangle(190.0f / RATE) * b;
                dry.add(start + i, v * e.vel * 0.3f, 0.05f);
                wet.add(start + i, v * e.vel * 0.06f, 0.0f);
            }
            break;
        }
        case HAT:
        case OPENHAT:
        case CRASH: {
            OnePole hp;
            hp.set(e.inst == CRASH ? 5000.0f : 7000.0f, RATE);
            const float len = e.inst == HAT ? 0.05f : e.inst == OPENHAT ? 0.25f : 1.6f;
            // A fifth longer than the envelope time, so more of the tail is kept; a crash is
            // computed for 1.92 seconds.
            const size_t n = size_t(len * 1.2f * RATE);
            const float pan = e.inst == CRASH ? -0.3f : 0.25f;
            Decay amp(len, RATE);
            for (size_t i = 0; i < n; ++i) {
                const float v = hp.hp(nz.white()) * amp.next() * e.vel * (e.inst == CRASH ? 0.16f : 0.13f);
                dry.add(start + i, v, pan);
            }
            break;
        }
        default: {  // TOM
            Osc a;
            const float base = midiToHz(float(e.note));
            const size_t n = size_t(0.3f * RATE);
            Decay pitch(0.05f, RATE), amp(0.25f, RATE);
            for (size_t i = 0; i < n; ++i) {
                // The pitch starts above the note and drops to it as the envelope falls.
                const float v = a.sine(base * (1.0f + 0.6f * pitch.next()) / RATE) * amp.next();
                dry.add(start + i, v * e.vel * 0.35f, -0.2f);
            }
            break;
        }
    }
}

Buffer render(const Style& st, const Piece& piece) {
    const double secondsPerBeat = 60.0 / double(st.bpm);
    // Exactly the bars of the piece, without room for tails, since Track wraps them. 40 bars at
    // 150 beats per minute are 64 seconds, or 1411200 samples per channel.
    const size_t length = size_t(std::llround(double(piece.bars) * 4.0 * secondsPerBeat * RATE));
    Track dry(length), wet(length);
    uint32_t seed = uint32_t(st.motifSeed) * 977u;
    // Each event gets its own seed, so repeated hats differ yet each build is the same. Inserting
    // an event shifts the noise of those after it.
    for (const Event& e : piece.events) renderEvent(st, e, secondsPerBeat, dry, wet, seed++);
    // Dotted-eighth echo on the wet bus, running round the loop so the echoes of the last bars
    // sound over the first ones.
    const size_t d = size_t(std::llround(0.75 * secondsPerBeat * RATE));
    std::vector<float> el(length, 0.0f), er(length, 0.0f);
    // In the first pass the opening samples read the end of the buffer while it is still zero;
    // later passes find it filled. Each pass computes afresh from the wet track and does not add
    // to the last, so the level does not grow.
    for (int pass = 0; pass < 3; ++pass)
        for (size_t i = 0; i < length; ++i) {
            // The length is added before subtracting because the values are unsigned and would
            // wrap below zero.
            const size_t j = (i + length - d) % length;
            // Each side is fed from the other, so echoes cross between left and right, each at
            // 0.35 of the one before.
            el[i] = wet.left[i] + 0.35f * er[j];
            er[i] = wet.right[i] + 0.35f * el[j];
        }
    // The file starts 40 ms before the first downbeat, in the tail of the last bar, so the loop
    // point never falls on a drum hit.
    const size_t lead = size_t(0.04 * RATE);
    Buffer out(RATE, 2, length);
    for (size_t i = 0; i < length; ++i) {
        // The first output frame comes from 40 ms before the end of the loop, and the downbeat
        // lands at about frame 882. Nothing is lost; the loop is just rotated.
        const size_t j = (i + length - lead) % length;
        out.data[2 * i] = softClip((dry.left[j] + el[j] * 0.6f) * 1.1f);
        out.data[2 * i + 1] = softClip((dry.right[j] + er[j] * 0.6f) * 1.1f);
    }
    // Done last, on the finished mix. Changing voice levels still changes the sound, because they
    // decide how hard the soft clipping above is driven.
    normalise(out, 0.89f);
    return out;
}

}  // namespace

void buildMusic(BuildContext& ctx) {
    const int count = int(sizeof STYLES / sizeof STYLES[0]);
    // Sized before the jobs start, one slot per piece. Each job writes its own slot alone and the
    // table is constant, so no lock is needed; the vectors must not grow meanwhile.
    std::vector<std::string> bytes(static_cast<size_t>(count));
    std::vector<float> seconds(static_cast<size_t>(count));
    runParallel(count, [&](int i) {
        const Style& st = STYLES[i];
        const Piece piece = compose(st);
        const Buffer pcm = render(st, piece);
        seconds[size_t(i)] = float(pcm.frames()) / RATE;
        // The last argument comes from the table index, not from a clock or random source, so it
        // is the same on each build and different for each piece.
        bytes[size_t(i)] = encodeVorbis(pcm, QUALITY, 0x5A4B0000 + i + 1);
    });
    for (int i = 0; i < count; ++i) {
        // An empty result counts as a failed encoding and ends the program. Files are written here
        // in table order after the jobs, so the pieces before the failed one have already been
        // passed to writeDataFile.
        if (bytes[size_t(i)].empty()) {
            std::fprintf(stderr, "databuild: cannot encode %s\n", STYLES[i].file);
            std::exit(1);
        }
        writeDataFile(ctx, STYLES[i].file, bytes[size_t(i)]);
    }
    progress("music", std::to_string(count) + " pieces, " + std::to_string(int(seconds[0])) + " s and more each");
}

#pragma once

#include <map>
#include <string>
#include <vector>

namespace assets {

// A sound or piece of music as text: instruments and the notes they play.
// One statement a line; "#" after a blank starts a comment. Times and lengths are in beats
// (tempo 60, the default, makes a beat one second).
//
//   tempo 92                   beats per minute
//   length 64                  total length in beats (default: when the last note has died away)
//   peak -3                    loudest sample, in dBFS (default -3)
//   echo 0.75 0.3 0.25         delay in beats, feedback, wet share
//   instrument NAME key=value...
//   note START LENGTH PITCH INSTRUMENT [VELOCITY]
//   seq START STEP INSTRUMENT VELOCITY : PITCH PITCH/2 - PITCH ...
//
// Instrument keys: wave (sine, triangle, pluck, noise), harmonics
// ("1:1,2:0.4,3:0.2" as frequency ratio:amplitude, sine only), attack,
// decay, release (seconds), sustain (0..1), cutoff (low-pass, Hz; 0 = off),
// bend (semitones at the start, gliding to the note over bendtime seconds),
// vibrato (semitones) and vibratorate (Hz), gain. Pitches are note names
// with an octave (C4, F#3, Bb5; A4 = 440 Hz). In a seq each pitch lasts one
// STEP, PITCH/N lasts N steps, "-" is a rest.
struct SoundScore {
    enum class Wave {
        Sine,
        Triangle,
        Pluck,
        Noise
    };

    struct Instrument {
        Wave wave = Wave::Sine;
        // Empty: the fundamental alone.
        std::vector<std::pair<double, double>> harmonics;
        double attack = 0.005;
        double decay = 0.2;
        double sustain = 0.0;
        double release = 0.05;
        double cutoff = 0.0;
        double bend = 0.0;
        double bendTime = 0.05;
        double vibrato = 0.0;
        double vibratoRate = 5.0;
        double gain = 1.0;
    };

    struct Note {
        double startBeats = 0;
        double lengthBeats = 0;
        double frequency = 0;
        std::string instrument;
        double velocity = 1.0;
        // Source line, which also seeds the note's noise.
        int line = 0;
    };

    double tempo = 60.0;
    double lengthBeats = 0.0; // 0: until the last note has died away
    double peakDb = -3.0;
    double echoBeats = 0.0;
    double echoFeedback = 0.0;
    double echoMix = 0.0;
    std::map<std::string, Instrument> instruments;
    std::vector<Note> notes;

    double secondsPerBeat() const { return 60.0 / tempo; }

    // False with "line N: reason" messages in errors.
    static bool parse(const std::string& text, SoundScore& out, std::vector<std::string>& errors);
    // Hz of a note name such as "C4", "F#3", "Bb5"; 0 when it is none.
    static double frequencyOf(const std::string& name);
};

} // namespace assets

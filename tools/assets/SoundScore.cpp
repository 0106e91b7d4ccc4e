/*
 * Turns score text into instruments and into notes with a frequency in Hz. Each line loses its
 * comment, is split into words and is handled by its first word; instrument settings go through
 * setInstrumentKey and pitches through frequencyOf. The text is read in one pass, so an instrument
 * must be defined above the lines that play it. A bad line adds a message and reading goes on, and
 * parse succeeds when the call added no message.
 */
#include "SoundScore.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace assets {

namespace {

constexpr double kA4 = 440.0;
constexpr int kA4Midi = 69;
// Generous bounds that only catch typing mistakes.
constexpr double kMaxSeconds = 600.0;
constexpr double kMaxFrequency = 20000.0;

// The whole text has to be a number: "3x" fails because strtod stops at the x. The isfinite test
// refuses "inf" and "nan", which strtod accepts. `out` may be overwritten even when this returns
// false.
bool number(const std::string& text, double& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> result;
    for (std::string w; in >> w;)
        result.push_back(w);
    return result;
}

bool setInstrumentKey(SoundScore::Instrument& ins, const std::string& key, const std::string& value, std::string& why)
{
    if (key == "wave") {
        if (value == "sine")
            ins.wave = SoundScore::Wave::Sine;
        else if (value == "triangle")
            ins.wave = SoundScore::Wave::Triangle;
        else if (value == "pluck")
            ins.wave = SoundScore::Wave::Pluck;
        else if (value == "noise")
            ins.wave = SoundScore::Wave::Noise;
        else {
            why = "unknown wave \"" + value + "\" (sine, triangle, pluck, noise)";
            return false;
        }
        return true;
    }
    if (key == "harmonics") {
        // Repeating the key replaces the earlier list instead of adding to it.
        ins.harmonics.clear();
        std::istringstream in(value);
        for (std::string pair; std::getline(in, pair, ',');) {
            const auto colon = pair.find(':');
            double ratio = 0, amplitude = 0;
            // "1:1,2:0.4" becomes the pairs (1, 1) and (2, 0.4). The ratio must be positive, while
            // the amplitude may be any finite number.
            if (colon == std::string::npos || !number(pair.substr(0, colon), ratio)
                || !number(pair.substr(colon + 1), amplitude) || ratio <= 0) {
                why = "harmonics are ratio:amplitude pairs separated by commas";
                return false;
            }
            ins.harmonics.emplace_back(ratio, amplitude);
        }
        return !ins.harmonics.empty();
    }
    // The remaining keys are all numeric, so the value is converted before the key is looked up.
    double v = 0;
    if (!number(value, v)) {
        why = "the value of " + key + " is not a number";
        return false;
    }
    // Pointers to members let one loop check and store all the numeric settings. Both limits are
    // inclusive, and a value out of range leaves the member as it was.
    struct Field {
        const char* name;
        double SoundScore::Instrument::*member;
        double low, high;
    };
    static const Field fields[] = {
        {"attack", &SoundScore::Instrument::attack, 0, 10},
        {"decay", &SoundScore::Instrument::decay, 0.0005, 30},
        {"sustain", &SoundScore::Instrument::sustain, 0, 1},
        {"release", &SoundScore::Instrument::release, 0, 30},
        {"cutoff", &SoundScore::Instrument::cutoff, 0, 20000},
        {"bend", &SoundScore::Instrument::bend, -48, 48},
        {"bendtime", &SoundScore::Instrument::bendTime, 0.0005, 10},
        {"vibrato", &SoundScore::Instrument::vibrato, 0, 2},
        {"vibratorate", &SoundScore::Instrument::vibratoRate, 0, 20},
        {"gain", &SoundScore::Instrument::gain, 0, 4},
    };
    for (const Field& f : fields) {
        if (key == f.name) {
            if (v < f.low || v > f.high) {
                why = key + " must lie between " + std::to_string(f.low) + " and " + std::to_string(f.high);
                return false;
            }
            ins.*(f.member) = v;
            return true;
        }
    }
    why = "unknown instrument key \"" + key + "\"";
    return false;
}

} // namespace

// Accepts a capital letter, at most one accidental and a single octave digit from 0 to 8. F#3
// gives semitone 6 and MIDI note (3 + 1) * 12 + 6 = 54, which is 15 semitones below A4, so about
// 185 Hz.
double SoundScore::frequencyOf(const std::string& name)
{
    // Semitones above C, because octave numbers change at C and not at A.
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        return 0;
    int semitone = kSemitone[name[0] - 'A'];
    std::size_t i = 1;
    // The result may leave the 0..11 range, which the sum below absorbs: Cb4 gives 60 - 1 = 59,
    // the same note as B3.
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // Exactly one character must be left. The size test comes first, so "C#" is refused before
    // name[i] is compared.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8')
        return 0;
    const int midi = (name[i] - '0' + 1) * 12 + semitone;
    return kA4 * std::pow(2.0, (midi - kA4Midi) / 12.0);
}

bool SoundScore::parse(const std::string& text, SoundScore& out, std::vector<std::string>& errors)
{
    const std::size_t before = errors.size();
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // "#" after a blank (or first on the line) starts a comment; inside a
        // word it is a sharp (F#4).
        for (std::size_t hash = line.find('#'); hash != std::string::npos; hash = line.find('#', hash + 1)) {
            // The search goes on past a sharp, so in "note 0 1 F#4 lead # soft" the second "#" is
            // the one that cuts the line.
            if (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t') {
                line.erase(hash);
                break;
            }
        }
        const std::vector<std::string> w = words(line);
        if (w.empty())
            continue;
        auto fail = [&](const std::string& why) {
            errors.push_back("line " + std::to_string(lineNumber) + ": " + why);
        };
        const std::string& cmd = w[0];
        double a = 0, b = 0, c = 0;
        // These settings hold for the whole score wherever they stand, and the last valid one
        // wins. A refused value leaves the previous one in place.
        if (cmd == "tempo" || cmd == "length" || cmd == "peak") {
            if (w.size() != 2 || !number(w[1], a)) {
                fail(cmd + " takes one number");
                continue;
            }
            if (cmd == "tempo" && (a < 10 || a > 400))
                fail("tempo must lie between 10 and 400");
            else if (cmd == "tempo")
                out.tempo = a;
            else if (cmd == "length" && a <= 0)
                fail("length must be positive");
            else if (cmd == "length")
                out.lengthBeats = a;
            else if (a > -1.0 || a < -40.0)
                fail("peak must lie between -40 and -1 dBFS");
            else
                out.peakDb = a;
        } else if (cmd == "echo") {
            if (w.size() != 4 || !number(w[1], a) || !number(w[2], b) || !number(w[3], c) || a <= 0 || b < 0
                || b >= 0.95 || c < 0 || c > 1) {
                fail("echo takes a delay in beats, a feedback below 0.95 and a wet share of 0..1");
                continue;
            }
            out.echoBeats = a;
            out.echoFeedback = b;
            out.echoMix = c;
        } else if (cmd == "instrument") {
            if (w.size() < 2) {
                fail("instrument needs a name");
                continue;
            }
            // Filled separately and stored only when every setting was accepted, so a bad line
            // leaves an earlier instrument of that name alone. A valid redefinition replaces it
            // entirely, with defaults for keys not given again, and also applies to notes already
            // read, since they hold just the name.
            Instrument ins;
            bool ok = true;
            for (std::size_t i = 2; i < w.size() && ok; ++i) {
                const auto eq = w[i].find('=');
                std::string why;
                if (eq == std::string::npos) {
                    fail("instrument settings are key=value");
                    ok = false;
                } else if (!setInstrumentKey(ins, w[i].substr(0, eq), w[i].substr(eq + 1), why)) {
                    fail(why);
                    ok = false;
                }
            }
            if (ok)
                out.instruments[w[1]] = ins;
        } else if (cmd == "note") {
            double velocity = 1.0;
            if ((w.size() != 5 && w.size() != 6) || !number(w[1], a) || !number(w[2], b) || a < 0 || b <= 0
                || (w.size() == 6 && !number(w[5], velocity))) {
                fail("note takes START LENGTH PITCH INSTRUMENT [VELOCITY]");
                continue;
            }
            const double f = frequencyOf(w[3]);
            if (f <= 0 || f > kMaxFrequency) {
                fail("\"" + w[3] + "\" is not a pitch such as C4, F#3 or Bb5");
                continue;
            }
            if (!out.instruments.count(w[4])) {
                fail("instrument \"" + w[4] + "\" is not defined above");
                continue;
            }
            out.notes.push_back({a, b, f, w[4], velocity, lineNumber});
        } else if (cmd == "seq") {
            double velocity = 0;
            // Seven words is the shortest form with one pitch. The colon must be a word of its
            // own, with blanks on both sides.
            if (w.size() < 7 || w[5] != ":" || !number(w[1], a) || !number(w[2], b) || !number(w[4], velocity) || a < 0
                || b <= 0) {
                fail("seq takes START STEP INSTRUMENT VELOCITY : PITCH...");
                continue;
            }
            if (!out.instruments.count(w[3])) {
                fail("instrument \"" + w[3] + "\" is not defined above");
                continue;
            }
            // Start of the next pitch in beats. With start 0 and step 0.5, "C4 E4/2 - G4" puts C4
            // at 0, E4 at 0.5 for one beat, a rest at 1.5 and G4 at 2.
            double t = a;
            for (std::size_t i = 6; i < w.size(); ++i) {
                std::string pitch = w[i];
                double steps = 1;
                if (const auto slash = pitch.find('/'); slash != std::string::npos) {
                    if (!number(pitch.substr(slash + 1), steps) || steps <= 0) {
                        fail("\"" + w[i] + "\": the steps after / must be a positive number");
                        break;
                    }
                    pitch.erase(slash);
                }
                // A rest adds no note but still moves t on, and it can be lengthened too, as in
                // "-/2".
                if (pitch != "-") {
                    const double f = frequencyOf(pitch);
                    if (f <= 0) {
                        fail("\"" + pitch + "\" is not a pitch such as C4, F#3 or Bb5");
                        break;
                    }
                    out.notes.push_back({t, b * steps, f, w[3], velocity, lineNumber});
                }
                t += b * steps;
            }
        } else {
            fail("unknown statement \"" + cmd + "\"");
        }
    }
    // Reported only when nothing else went wrong, so that a score whose sole note was refused does
    // not get a second message.
    if (errors.size() == before && out.notes.empty())
        errors.push_back("the score plays no note");
    // Checked after the last line because a tempo statement may follow the notes. At tempo 60 a
    // note may end at beat 600 but no later; the first one beyond that is reported.
    for (const Note& n : out.notes) {
        if ((n.startBeats + n.lengthBeats) * out.secondsPerBeat() > kMaxSeconds) {
            errors.push_back("line " + std::to_string(n.line) + ": the note ends after 10 minutes");
            break;
        }
    }
    return errors.size() == before;
}

} // namespace assets

/*
 * Writes a run out as one JSON object per line and reads such text back into a Recording. While
 * writing, the calls go Open, Start, then for each frame BeginFrame ahead of its Input and Output,
 * and last Finish; the frame tag comes from the latest BeginFrame. While reading, small helpers
 * check each value and throw Damage, which ParseRecording turns into one error sentence with the
 * line's number. The closing line's counts tie the halves together: the writer tallies frames and
 * event lines, and the reader holds them against what it found.
 */
#include "app/Recording.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/Version.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace isle {
namespace {

using json = nlohmann::json;
using T = RawInputEvent::Type;

struct TypeName {
    T type;
    const char* name;
};
// Read in both directions. A type absent from this table would be written without its "in", and
// the reader would then refuse that line as none of the known kinds.
constexpr TypeName kTypes[] = {{T::PointerDown, "down"},   {T::PointerMove, "move"},  {T::PointerUp, "up"},
                               {T::PointerCancel, "cancel"}, {T::KeyDown, "key_down"}, {T::KeyUp, "key_up"},
                               {T::FocusLost, "focus_lost"}};

// Floats go out as JSON numbers that read back bit for bit; a platform may
// hand over a position that is not a number, which JSON has no number for.
json FloatToJson(float f) {
    // The library would write a non-finite number as null, which FloatFromJson refuses, so each of
    // the three cases gets a string of its own.
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    return f;
}

// What is wrong with one line of the file.
struct Damage {
    // A clause, not a sentence: ParseRecording puts the recording's name and line number in front
    // of it. Throwing it lets a helper several calls deep stop the whole parse.
    std::string what;
};

// Reverses FloatToJson. A float widened to double on the way out narrows back to the same float;
// `what` names the value for the error.
float FloatFromJson(const json& j, const char* what) {
    if (j.is_number()) return float(j.get<double>());
    if (j == "nan") return std::nanf("");
    if (j == "inf") return INFINITY;
    if (j == "-inf") return -INFINITY;
    throw Damage{std::string(what) + " is not a number"};
}

// The result points into `object`, so it is good only as long as that is. A key whose value is
// null counts as present, which OptionalField relies on.
const json& Field(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) throw Damage{std::string("\"") + key + "\" is missing"};
    return *it;
}

// Both bounds are allowed values. A number written as 3.0 is a float to the parser and is refused.
int64_t WholeNumber(const json& j, const char* what, int64_t lowest, int64_t highest) {
    if (!j.is_number_integer()) throw Damage{std::string(what) + " is not a whole number"};
    // Read straight as int64_t, 18446744073709551615 would wrap to -1. Capped at INT64_MAX it
    // stays large, so a screen width, limited to 65536, is refused as out of range.
    const int64_t n = j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX) ? INT64_MAX : j.get<int64_t>();
    if (n < lowest || n > highest) throw Damage{std::string(what) + " is out of range"};
    return n;
}

// Adds the two screen keys to a copy of `line`, so the header and a frame's screen line share the
// form ScreenFromJson reads.
json ScreenToJson(const RecordedScreen& s, json line) {
    line["screen"] = {s.size.width, s.size.height};
    line["safe_area"] = {FloatToJson(s.safeArea.left), FloatToJson(s.safeArea.right), FloatToJson(s.safeArea.top),
                         FloatToJson(s.safeArea.bottom)};
    return line;
}

RecordedScreen ScreenFromJson(const json& line) {
    const json& size = Field(line, "screen");
    const json& safe = Field(line, "safe_area");
    if (!size.is_array() || size.size() != 2) throw Damage{"\"screen\" is not [width, height]"};
    if (!safe.is_array() || safe.size() != 4) throw Damage{"\"safe_area\" is not [left, right, top, bottom]"};
    RecordedScreen s;
    // Sides run from 1 to 65536: an empty screen is refused, and the narrowing to int cannot
    // overflow.
    s.size.width = int(WholeNumber(size[0], "the screen's width", 1, 1 << 16));
    s.size.height = int(WholeNumber(size[1], "the screen's height", 1, 1 << 16));
    s.safeArea = {FloatFromJson(safe[0], "the safe area"), FloatFromJson(safe[1], "the safe area"),
                  FloatFromJson(safe[2], "the safe area"), FloatFromJson(safe[3], "the safe area")};
    return s;
}

// Leaves out the frame, which Recorder::Input adds.
json InputToJson(const RawInputEvent& e) {
    json line = json::object();
    for (const TypeName& t : kTypes)
        if (t.type == e.type) line["in"] = t.name;
    switch (e.type) {
        case T::PointerDown:
        case T::PointerMove:
        case T::PointerUp:
        case T::PointerCancel:
            line["id"] = e.pointer;
            // The presence of "p" is itself the record of hasPosition; InputFromJson restores the
            // flag from it.
            if (e.hasPosition) line["p"] = {FloatToJson(e.position.x), FloatToJson(e.position.y)};
            break;
        case T::KeyDown:
        // Saved as the enum's number, so a recording depends on how Key is numbered.
        case T::KeyUp: line["key"] = int(e.key); break;
        case T::FocusLost: break;
    }
    return line;
}

RawInputEvent InputFromJson(const json& line) {
    const json& name = Field(line, "in");
    RawInputEvent e;
    bool known = false;
    // A name that is not a string equals no table entry, so it too ends up as an unknown event,
    // printed by dump() whatever its type.
    for (const TypeName& t : kTypes)
        if (name == t.name) {
            e.type = t.type;
            known = true;
        }
    if (!known) throw Damage{"unknown input event " + name.dump()};
    if (e.type == T::KeyDown || e.type == T::KeyUp) {
        e.key = Key(WholeNumber(Field(line, "key"), "the key", INT32_MIN, INT32_MAX));
    } else if (e.type != T::FocusLost) {
        e.pointer = int(WholeNumber(Field(line, "id"), "the finger", INT32_MIN, INT32_MAX));
        auto p = line.find("p");
        e.hasPosition = p != line.end();
        if (e.hasPosition) {
            if (!p->is_array() || p->size() != 2) throw Damage{"\"p\" is not [x, y]"};
            e.position = {FloatFromJson((*p)[0], "the position"), FloatFromJson((*p)[1], "the position")};
        } else if (e.type == T::PointerDown || e.type == T::PointerMove) {
            // Only an up or a cancel may come without a position.
            throw Damage{"a finger's down or move without a position"};
        }
    }
    return e;
}

// The key must be there: null means the option was not given, a missing key means damage. `read`
// is a plain function pointer, so the lambdas passed may capture nothing, and callers spell out V
// because it cannot be deduced from a lambda.
template <class V>
std::optional<V> OptionalField(const json& header, const char* key, V (*read)(const json&)) {
    const json& j = Field(header, key);
    if (j.is_null()) return std::nullopt;
    return read(j);
}

void ReadHeader(const json& h, Recording& r) {
    r.seed = OptionalField<uint64_t>(h, "seed", [](const json& j) {
        // Not read through WholeNumber, which would cap seeds above INT64_MAX.
        if (!j.is_number_unsigned()) throw Damage{"the seed is not a whole number from 0"};
        return j.get<uint64_t>();
    });
    r.level = OptionalField<int>(h, "level",
                                 [](const json& j) { return int(WholeNumber(j, "the level", 1, 1000000)); });
    r.seconds = OptionalField<double>(h, "seconds", [](const json& j) {
        if (!j.is_number() || !(j.get<double>() >= 0)) throw Damage{"the time limit is not a number from 0"};
        return j.get<double>();
    });
    const json& autoplay = Field(h, "autoplay");
    const json& trace = Field(h, "trace");
    if (!autoplay.is_boolean() || !trace.is_boolean()) throw Damage{"\"autoplay\" and \"trace\" must be true or false"};
    r.autoplay = autoplay.get<bool>();
    r.trace = trace.get<bool>();
    r.screen = ScreenFromJson(h);
    const json& saved = Field(h, "prefs");
    if (!saved.is_object()) throw Damage{"\"prefs\" is not an object"};
    // Decode takes text, so the parsed object is turned back into it. One bad entry refuses the
    // whole recording: a replay begun from partly different saved data would not be the same run.
    prefs::DecodeResult decoded = prefs::Decode(saved.dump());
    if (decoded.fileError) throw Damage{"the saved data in it is unusable: " + *decoded.fileError};
    if (decoded.badEntries) throw Damage{"the saved data in it has a bad entry: " + decoded.firstEntryError};
    r.prefs = std::move(decoded.values);
}

}  // namespace

std::optional<Recording> ReadRecording(const std::filesystem::path& file, std::string& error) {
    const auto text = ReadFileBytes(file);
    if (!text) {
        error = "cannot open the recording " + file.string();
        return std::nullopt;
    }
    return ParseRecording(*text, file.string(), error);
}

std::optional<Recording> ParseRecording(std::string_view text, const std::string& name, std::string& error) {
    Recording r;
    int64_t number = 0;
    bool ended = false;
    int64_t expectedLines = 0;
    int64_t lastFrame = 0;
    try {
        // Lines end at '\n'; a last line without one counts, an empty text has none.
        for (size_t at = 0; at < text.size();) {
            // For "a\nb" the first round takes "a" and sets `at` to 2; the second finds no
            // newline, takes "b" and sets `at` to 4, past the end. A blank line between others is
            // not skipped: it fails as not JSON.
            size_t end = text.find('\n', at);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view content = text.substr(at, end - at);
            at = end + 1;
            ++number;
            // Tested before parsing, so even a blank line after the end line is refused.
            if (ended) throw Damage{"there is more after the last line"};
            json line;
            try {
                line = json::parse(content);
            } catch (const json::exception&) {
                throw Damage{"it is not JSON"};
            }
            if (!line.is_object()) throw Damage{"it is not a JSON object"};
            if (number == 1) {
                // A missing "format" reads as null and so differs, like a value of the wrong type.
                // Checking this first lets a foreign file be called that, rather than be blamed
                // for a missing field.
                if (line.value("format", json()) != kRecordingFormat)
                    throw Damage{"it is not an islefall recording (no \"format\":\"islefall-recording\")"};
                if (line.value("format_version", json()) != kRecordingFormatVersion)
                    throw Damage{"its format version is not " + std::to_string(kRecordingFormatVersion)};
                const json& version = Field(line, "version");
                if (!version.is_string()) throw Damage{"\"version\" is not a string"};
                r.version = version.get<std::string>();
                // Returns without Damage, since the file may be sound. It comes before ReadHeader,
                // so another version's header fields are not interpreted.
                if (r.version != kProgramVersion) {
                    error = "the recording " + name + " was made by islefall " + r.version +
                            "; this is islefall " + kProgramVersion +
                            ", which replays only its own version's recordings";
                    return std::nullopt;
                }
                ReadHeader(line, r);
                continue;
            }
            if (auto end = line.find("end"); end != line.end()) {
                r.frames = WholeNumber(*end, "the number of frames", 0, INT64_MAX);
                expectedLines = WholeNumber(Field(line, "lines"), "the number of event lines", 0, INT64_MAX);
                const json& quit = Field(line, "quit");
                if (!quit.is_boolean()) throw Damage{"\"quit\" must be true or false"};
                r.quit = quit.get<bool>();
                // Frames count from 0, so a run of 10 has tags up to 9. With no frames the test is
                // skipped, because lines written before the first frame are tagged 0 as well.
                if (r.frames > 0 && lastFrame >= r.frames) throw Damage{"a frame is tagged past the last one"};
                // Only "out" lines are counted, not steps, screens or input.
                if (expectedLines != int64_t(r.lines.size()))
                    throw Damage{"it counts " + std::to_string(expectedLines) + " event lines, the file holds " +
                                 std::to_string(r.lines.size())};
                ended = true;
                continue;
            }
            const int64_t f = WholeNumber(Field(line, "f"), "the frame", 0, INT64_MAX);
            // Equal tags are fine, since one frame may have many lines.
            if (f < lastFrame) throw Damage{"its frame comes before the previous line's"};
            lastFrame = f;
            // The kind is chosen by the first of these keys found: "dt", "screen", "in", "out".
            if (auto dt = line.find("dt"); dt != line.end()) {
                const float step = FloatFromJson(*dt, "the frame step");
                // FloatFromJson lets "nan" and "inf" through, so they are stopped here. A step of
                // 0 is accepted.
                if (!std::isfinite(step) || step < 0) throw Damage{"the frame step is not a duration"};
                r.steps[f] = step;
            } else if (line.contains("screen")) {
                r.screens[f] = ScreenFromJson(line);
            } else if (line.contains("in")) {
                r.input[f].push_back(InputFromJson(line));
            } else if (auto out = line.find("out"); out != line.end()) {
                if (!out->is_string()) throw Damage{"the event line is not a string"};
                r.lines.push_back({f, out->get<std::string>()});
            } else {
                throw Damage{"it is none of the kinds a recording holds"};
            }
        }
    } catch (const Damage& d) {
        error = "the recording " + name + " is damaged at line " + std::to_string(number) + ": " + d.what;
        return std::nullopt;
    } catch (const json::exception& e) {
        // Errors raised by the library outside the parse call above, in its own words.
        error = "the recording " + name + " is damaged at line " + std::to_string(number) + " (" +
                e.what() + ")";
        return std::nullopt;
    }
    if (number == 0) {
        error = "the recording " + name + " is empty";
        return std::nullopt;
    }
    if (!ended) {
        error = "the recording " + name + " ends before its last line: the recorded run was cut short";
        return std::nullopt;
    }
    // Steps are stored only where they change, so without one at frame 0 a replay would have no
    // recorded step to start from.
    if (r.frames > 0 && r.steps.find(0) == r.steps.end()) {
        error = "the recording " + name + " is damaged: it has no step for its first frame";
        return std::nullopt;
    }
    return r;
}

std::unique_ptr<Recorder> Recorder::Open(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<Recorder> r(new Recorder());
    r->path_ = file;
    // "w" empties an existing file. "b" keeps each '\n' a single byte, as the parser's line split
    // expects.
    r->out_.reset(std::fopen(file.c_str(), "wb"));
    if (!r->out_) {
        error = "cannot create the recording " + file.string();
        return nullptr;
    }
    return r;
}

// Callers pass dump() output, where a newline inside a string is escaped, so one object stays on
// one line. Write errors are not looked at here: the stream remembers them until Finish asks.
void Recorder::WriteLine(const std::string& text) {
    std::fputs(text.c_str(), out_.get());
    std::fputc('\n', out_.get());
}

void Recorder::Start(World& world, const Options& options) {
    // Kept as the baseline, so BeginFrame writes a screen line only for a later change.
    screen_ = {world.screen(), world.safeInsets()};
    json h = {{"format", kRecordingFormat},
              {"format_version", kRecordingFormatVersion},
              {"version", kProgramVersion},
              {"seed", options.seed ? json(*options.seed) : json()},
              {"level", options.level ? json(*options.level) : json()},
              {"autoplay", options.autoplay},
              {"trace", options.trace},
              {"seconds", options.seconds ? json(*options.seconds) : json()}};
    h = ScreenToJson(screen_, h);
    const std::string prefs = prefs::Encode(world.prefs().values());
    h["prefs"] = json::parse(std::string_view(prefs));  // the one parser instantiation
    WriteLine(h.dump());
}

void Recorder::BeginFrame(World& world, float dt) {
    if (finished_) return;
    // The tag is the count before this frame: the third call sets current_ to 2 and frames_ to 3.
    current_ = frames_++;
    // An empty step_ differs from any dt, so frame 0 always gets its step line. Steps of 0.5, 0.5
    // and 0.25 give lines for frames 0 and 2 only.
    if (step_ != dt) {
        step_ = dt;
        WriteLine(json{{"f", current_}, {"dt", FloatToJson(dt)}}.dump());
    }
    const RecordedScreen now{world.screen(), world.safeInsets()};
    if (!(now == screen_)) {
        screen_ = now;
        WriteLine(ScreenToJson(now, json{{"f", current_}}).dump());
    }
}

void Recorder::Input(const RawInputEvent& e) {
    if (finished_) return;
    json line = InputToJson(e);
    line["f"] = current_;
    WriteLine(line.dump());
}

// The event line is stored as a JSON string, so its quotes are escaped and the reader gets the
// same text back. It must be valid UTF-8, or dump() throws.
void Recorder::Output(const std::string& line) {
    if (finished_) return;
    ++lines_;
    WriteLine(json{{"f", current_}, {"out", line}}.dump());
}

bool Recorder::Finish(bool quit) {
    if (finished_) return true;
    WriteLine(json{{"end", frames_}, {"lines", lines_}, {"quit", quit}}.dump());
    // From here BeginFrame, Input and Output return early, which keeps them off the stream that is
    // released below.
    finished_ = true;
    const bool whole = std::fflush(out_.get()) == 0 && !std::ferror(out_.get());
    // release() stops Closer from closing the file a second time. fclose stands first in the
    // condition so that it runs even when the flush has failed, and its own result catches a late
    // write error.
    if (std::fclose(out_.release()) != 0 || !whole) {
        log::Error("The recording " + path_.string() + " could not be written whole");
        return false;
    }
    return true;
}

}  // namespace isle

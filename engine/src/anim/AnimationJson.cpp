// Reading clips and animator controllers from JSON (shapes in AnimationClip.h and
// AnimatorController.h). Every fault is reported with the place it was found; unknown fields
// are faults too, so a misspelt "lenght" does not pass unnoticed.
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "anim/Indexed.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

namespace {

using nlohmann::json;

// A fault found while reading; carries the place.
struct Fault {
  std::string message;
};

// Ends the whole parse: the Fault passes through all readers up to the public parse functions,
// which turn it into an error text. An empty place is left out together with its colon.
[[noreturn]] void Fail(const std::string& at, const std::string& what) {
  throw Fault{at.empty() ? what : at + ": " + what};
}

// Run before the fields are read, so that a value of the wrong kind is reported as such and does
// not look like an object whose fields are missing.
void OnlyFields(const json& j, const std::string& at, std::initializer_list<std::string_view> ok) {
  if (!j.is_object()) Fail(at, "expected an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (std::string_view k : ok) known = known || it.key() == k;
    if (!known) Fail(at, "unknown field '" + it.key() + "'");
  }
}

float Number(const json& j, const std::string& at) {
  if (!j.is_number()) Fail(at, "expected a number");
  const double v = j.get<double>();
  if (!std::isfinite(v)) Fail(at, "expected a finite number");
  return static_cast<float>(v);
}

std::string Text(const json& j, const std::string& at) {
  if (!j.is_string()) Fail(at, "expected a text");
  return j.get<std::string>();
}

bool Flag(const json& j, const std::string& at) {
  if (!j.is_boolean()) Fail(at, "expected true or false");
  return j.get<bool>();
}

// Null means the field is absent. A field that holds a JSON null is found, and then fails the type
// check of whoever reads it. The pointer leads into j and is good only while j lives.
const json* Field(const json& j, const char* name) {
  auto it = j.find(name);
  return it == j.end() ? nullptr : &*it;
}

// Join("a", "b") gives "a.b"; with an empty place it gives just "b", without a leading dot.
std::string Join(const std::string& at, const std::string& part) {
  return at.empty() ? part : at + "." + part;
}

// Reads one clip and throws Fault at the first problem. The place is where the clip sits in a
// larger document, and is empty when the clip is the whole document.
std::shared_ptr<AnimationClip> ReadClip(const json& j, const std::string& at) {
  OnlyFields(j, at, {"name", "length", "wrap", "tracks", "events"});
  auto clip = std::make_shared<AnimationClip>();
  const json* name = Field(j, "name");
  if (!name) Fail(at, "a clip needs a \"name\"");
  clip->name = Text(*name, Join(at, "name"));
  if (clip->name.empty()) Fail(Join(at, "name"), "empty name");
  // A clip that is the whole document has no place to report, so from here on its messages carry
  // its name instead. This is why the name is read before the other fields.
  const std::string here = at.empty() ? "clip '" + clip->name + "'" : at;
  if (const json* wrap = Field(j, "wrap")) {
    const std::string w = Text(*wrap, Join(here, "wrap"));
    if (w == "once")
      clip->wrap = WrapMode::Once;
    else if (w == "loop")
      clip->wrap = WrapMode::Loop;
    else
      Fail(Join(here, "wrap"), "expected \"once\" or \"loop\", not \"" + w + "\"");
  }
  // The latest key or event time met so far, over all tracks and events; it serves as the length
  // when the clip gives none.
  float last = 0;
  if (const json* tracks = Field(j, "tracks")) {
    if (!tracks->is_array()) Fail(Join(here, "tracks"), "expected an array");
    for (size_t i = 0; i < tracks->size(); ++i) {
      const json& t = (*tracks)[i];
      const std::string tat = Join(here, anim::Indexed("tracks", i));
      OnlyFields(t, tat, {"path", "property", "interpolation", "keys"});
      AnimationTrack track;
      if (const json* path = Field(t, "path")) track.path = Text(*path, Join(tat, "path"));
      const json* property = Field(t, "property");
      if (!property) Fail(tat, "a track needs a \"property\"");
      const std::string p = Text(*property, Join(tat, "property"));
      if (!AnimatedPropertyFromName(p, track.property))
        Fail(Join(tat, "property"), "unknown property \"" + p + "\"");
      // When the field is absent, the track keeps the interpolation it was constructed with.
      if (const json* interp = Field(t, "interpolation")) {
        const std::string s = Text(*interp, Join(tat, "interpolation"));
        if (s == "linear")
          track.interpolation = Interpolation::Linear;
        else if (s == "constant")
          track.interpolation = Interpolation::Constant;
        else
          Fail(Join(tat, "interpolation"),
               "expected \"linear\" or \"constant\", not \"" + s + "\"");
      }
      // A track without keys is refused here, so a missing field, a wrong type and an empty array
      // share one message.
      const json* keys = Field(t, "keys");
      if (!keys || !keys->is_array() || keys->empty())
        Fail(Join(tat, "keys"), "expected a non-empty array of keys");
      for (size_t k = 0; k < keys->size(); ++k) {
        const json& key = (*keys)[k];
        const std::string kat = Join(tat, anim::Indexed("keys", k));
        Keyframe kf;
        // Two spellings of the same key: [0.5, 2] means {"time": 0.5, "value": 2}. In either form
        // both numbers are required.
        if (key.is_array()) {
          if (key.size() != 2) Fail(kat, "expected [time, value]");
          kf.time = Number(key[0], kat + "[0]");
          kf.value = Number(key[1], kat + "[1]");
        } else {
          OnlyFields(key, kat, {"time", "value"});
          const json* time = Field(key, "time");
          const json* value = Field(key, "value");
          if (!time || !value) Fail(kat, "expected {\"time\": t, \"value\": v}");
          kf.time = Number(*time, Join(kat, "time"));
          kf.value = Number(*value, Join(kat, "value"));
        }
        if (kf.time < 0) Fail(kat, "time before 0");
        // Keys are not sorted for the file's author; each must be at or after the one before it,
        // and equal times pass.
        if (!track.keys.empty() && kf.time < track.keys.back().time)
          Fail(kat, "keys out of time order");
        last = std::max(last, kf.time);
        track.keys.push_back(kf);
      }
      clip->tracks.push_back(std::move(track));
    }
  }
  if (const json* events = Field(j, "events")) {
    if (!events->is_array()) Fail(Join(here, "events"), "expected an array");
    for (size_t i = 0; i < events->size(); ++i) {
      const json& e = (*events)[i];
      const std::string eat = Join(here, anim::Indexed("events", i));
      OnlyFields(e, eat, {"time", "method", "arg"});
      const json* time = Field(e, "time");
      const json* method = Field(e, "method");
      if (!time || !method) Fail(eat, "an event needs a \"time\" and a \"method\"");
      const float t = Number(*time, Join(eat, "time"));
      if (t < 0) Fail(Join(eat, "time"), "time before 0");
      std::string m = Text(*method, Join(eat, "method"));
      if (m.empty()) Fail(Join(eat, "method"), "empty method name");
      // Stays default-constructed when the event has no "arg".
      MessageArg arg;
      if (const json* a = Field(e, "arg")) {
        if (a->is_number()) {
          const double v = a->get<double>();
          if (!std::isfinite(v)) Fail(Join(eat, "arg"), "expected a finite number");
          arg = v;
        } else if (a->is_string())
          arg = a->get<std::string>();
        else
          Fail(Join(eat, "arg"), "expected a number or a text");
      }
      last = std::max(last, t);
      // Unlike keys, events may be listed in any order, since AddEvent inserts each at its place
      // in time.
      clip->AddEvent(t, std::move(m), std::move(arg));
    }
  }
  // Keys up to 1.5 and an event at 2 give a length of 2. A "length" field replaces this value,
  // even with a smaller one.
  clip->length = last;
  if (const json* length = Field(j, "length")) {
    clip->length = Number(*length, Join(here, "length"));
    if (clip->length < 0) Fail(Join(here, "length"), "length must be 0 or more seconds");
  }
  // Run last because an event can be tested against the length only when both are known: with an
  // event at 2 and a given length of 1, the clip is refused here.
  if (std::string e = clip->Validate(); !e.empty()) Fail(at, e);
  return clip;
}

// Turns the library's exception into a Fault, so that the public functions have one type to catch
// for bad syntax and bad content alike.
json ParseText(std::string_view text) {
  try {
    return json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    // The library's text names the byte where reading stopped.
    throw Fault{std::string("not valid JSON: ") + e.what()};
  }
}

}  // namespace

// A fault in the text is returned in error and not thrown; value is then left unset, because the
// assignment is never reached.
ParseResult<AnimationClip> ParseAnimationClip(std::string_view text) {
  ParseResult<AnimationClip> out;
  try {
    out.value = ReadClip(ParseText(text), "");
  } catch (const Fault& f) {
    out.error = f.message;
  }
  return out;
}

ClipListResult ParseAnimationClips(std::string_view text) {
  ClipListResult out;
  try {
    const json j = ParseText(text);
    if (!j.is_array()) Fail("", "expected an array of clips");
    for (size_t i = 0; i < j.size(); ++i) {
      auto clip = ReadClip(j[i], anim::Indexed("", i));
      // Names must be unique within the list, because FindClip would only ever return the first of
      // two.
      if (FindClip(out.clips, clip->name))
        Fail(anim::Indexed("", i), "a second clip '" + clip->name + "'");
      out.clips.push_back(std::move(clip));
    }
  } catch (const Fault& f) {
    // All or nothing: a fault in the third clip also drops the two already read.
    out.clips.clear();
    out.error = f.message;
  }
  return out;
}

// Reads the parts in the order in which they depend on each other: the name, which goes into the
// places reported later, then the controller's own clips, then the states that refer to them. The
// library supplies further clips for states to name.
ParseResult<AnimatorController> ParseAnimatorController(
    std::string_view text, std::span<const std::shared_ptr<const AnimationClip>> library) {
  ParseResult<AnimatorController> out;
  try {
    const json j = ParseText(text);
    OnlyFields(j, "", {"name", "defaultState", "clips", "states", "transitions", "triggers"});
    auto c = std::make_shared<AnimatorController>();
    if (const json* name = Field(j, "name")) c->name = Text(*name, "name");
    const std::string here = "controller '" + c->name + "'";
    if (const json* d = Field(j, "defaultState"))
      c->defaultState = Text(*d, here + ".defaultState");
    // Kept only for lookup by name while the states are read. A clip that no state picks up is
    // freed when parsing ends.
    std::vector<std::shared_ptr<const AnimationClip>> own;
    if (const json* clips = Field(j, "clips")) {
      if (!clips->is_array()) Fail(here + ".clips", "expected an array");
      for (size_t i = 0; i < clips->size(); ++i)
        own.push_back(ReadClip((*clips)[i], here + "." + anim::Indexed("clips", i)));
    }
    const json* states = Field(j, "states");
    if (!states || !states->is_array() || states->empty())
      Fail(here + ".states", "expected a non-empty array of states");
    for (size_t i = 0; i < states->size(); ++i) {
      const json& s = (*states)[i];
      const std::string sat = here + "." + anim::Indexed("states", i);
      OnlyFields(s, sat, {"name", "clip", "speed", "loop"});
      AnimatorState state;
      const json* name = Field(s, "name");
      if (!name) Fail(sat, "a state needs a \"name\"");
      state.name = Text(*name, sat + ".name");
      if (const json* clip = Field(s, "clip")) {
        // A state can hold its clip inline or name one. An inline clip belongs to that state alone
        // and cannot be found by name from another.
        if (clip->is_object()) {
          state.clip = ReadClip(*clip, sat + ".clip");
        } else {
          const std::string clipName = Text(*clip, sat + ".clip");
          state.clip = FindClip(own, clipName);
          // The library is asked second, so a controller's own "walk" hides a library clip of that
          // name.
          if (!state.clip) state.clip = FindClip(library, clipName);
          if (!state.clip) Fail(sat + ".clip", "no clip '" + clipName + "'");
        }
        // The clip's wrap mode is only the default for the state, so it has to be set before the
        // "loop" field is read.
        state.loop = state.clip->wrap == WrapMode::Loop;
      }
      if (const json* speed = Field(s, "speed")) state.speed = Number(*speed, sat + ".speed");
      // An explicit value wins over the clip: a clip with wrap "loop" in a state with "loop":
      // false plays once.
      if (const json* loop = Field(s, "loop")) state.loop = Flag(*loop, sat + ".loop");
      c->states.push_back(std::move(state));
    }
    if (const json* transitions = Field(j, "transitions")) {
      if (!transitions->is_array()) Fail(here + ".transitions", "expected an array");
      for (size_t i = 0; i < transitions->size(); ++i) {
        const json& t = (*transitions)[i];
        const std::string tat = here + "." + anim::Indexed("transitions", i);
        OnlyFields(t, tat, {"from", "to", "trigger", "exitTime", "toSelf"});
        // The state names are stored as text here, and Animator::Compile turns them into indexes.
        AnimatorTransition tr;
        const json* from = Field(t, "from");
        const json* to = Field(t, "to");
        if (!from || !to) Fail(tat, "a transition needs \"from\" and \"to\"");
        tr.from = Text(*from, tat + ".from");
        tr.to = Text(*to, tat + ".to");
        if (const json* trig = Field(t, "trigger")) tr.trigger = Text(*trig, tat + ".trigger");
        if (const json* exit = Field(t, "exitTime")) {
          // The field's presence is recorded apart from its value, so that an exitTime of 0
          // differs from having none.
          tr.hasExitTime = true;
          tr.exitTime = Number(*exit, tat + ".exitTime");
        }
        if (const json* self = Field(t, "toSelf")) tr.toSelf = Flag(*self, tat + ".toSelf");
        c->transitions.push_back(std::move(tr));
      }
    }
    // These add to the names used by the transitions, which Animator::Compile gathers as well,
    // keeping each name once.
    if (const json* triggers = Field(j, "triggers")) {
      if (!triggers->is_array()) Fail(here + ".triggers", "expected an array");
      for (size_t i = 0; i < triggers->size(); ++i)
        c->triggers.push_back(Text((*triggers)[i], here + "." + anim::Indexed("triggers", i)));
    }
    // Checked before the result is handed over, so a controller that fails comes back as an error
    // without a value.
    if (std::string e = c->Validate(); !e.empty()) Fail("", e);
    out.value = std::move(c);
  } catch (const Fault& f) {
    out.error = f.message;
  }
  return out;
}

}  // namespace engine

/*
 * Turns template values (JSON) or a settings struct into one tween per component. A registry maps
 * each kind name to a factory and to the shape of value it accepts; reading a template checks its
 * fields against that entry before the settings are stored. Build then looks the kind up again,
 * lets its factory make the tween and applies the shared settings such as delay, loops and ease.
 * Restart and Play build anew when the tween they hold is gone or killed, so the settings, not the
 * tween, are the lasting state. Bad values throw std::invalid_argument, while building without a
 * usable kind throws std::logic_error.
 */
#include "engine/TweenAnimation.h"

#include <cctype>
#include <cmath>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace {

using Value = TweenAnimation::Value;
using Shape = TweenAnimation::ValueShape;

// Never returns, so the readers below can go straight on to convert a value once their check has
// passed.
[[noreturn]] void Fail(const std::string& field, const std::string& why) {
    throw std::invalid_argument("TweenAnimation: field '" + field + "' " + why);
}

// [SECTION] Built-in kinds

/// A setter that leaves z alone when the template gave only x and y.
std::function<void(Vector3)> KeepZ(bool keep, std::function<Vector3()> get, std::function<void(Vector3)> set) {
    if (!keep) return set;
    // The current z is read at every step, not once, so something else may move the node in z
    // while the tween runs. For a 'to' of [3, 4] the tween itself carries z = 0, and this replaces
    // it before the value reaches the node.
    return [get = std::move(get), set = std::move(set)](Vector3 v) {
        v.z = get().z;
        set(v);
    };
}

// The getter is copied into KeepZ because Tweens::To needs it again below. A 'from' start is
// applied at once through the same wrapped setter, so it leaves z alone too. A single number (a
// uniform scale) has size 1, so it drives z as well.
TweenPtr VectorTween(const TweenAnimation& a, std::function<Vector3()> get, std::function<void(Vector3)> set) {
    bool keepZ = a.To().size == 2;
    auto setter = KeepZ(keepZ, get, std::move(set));
    if (a.From().Given()) return Tweens::FromTo(std::move(setter), a.From().AsVector3(), a.To().AsVector3(), a.Duration());
    return Tweens::To(std::move(get), std::move(setter), a.To().AsVector3(), a.Duration());
}

TweenPtr FloatTween(const TweenAnimation& a, std::function<float()> get, std::function<void(float)> set) {
    if (a.From().Given()) return Tweens::FromTo(std::move(set), a.From().AsFloat(), a.To().AsFloat(), a.Duration());
    return Tweens::To(std::move(get), std::move(set), a.To().AsFloat(), a.Duration());
}

std::map<std::string, TweenAnimation::Kind> BuiltInKinds() {
    // The node is safe to capture: the animation is the tween's target, and dies with it.
    std::map<std::string, TweenAnimation::Kind> kinds;
    kinds["move"] = {[](TweenAnimation& a) {
                         Node* n = &a.GetNode();
                         return VectorTween(a, [n] { return n->Position(); }, [n](Vector3 p) { n->SetPosition(p); });
                     },
                     Shape::Vector};
    kinds["localMove"] = {[](TweenAnimation& a) {
                              Node* n = &a.GetNode();
                              return VectorTween(a, [n] { return n->LocalPosition(); },
                                                 [n](Vector3 p) { n->SetLocalPosition(p); });
                          },
                          Shape::Vector};
    kinds["scale"] = {[](TweenAnimation& a) {
                          Node* n = &a.GetNode();
                          return VectorTween(a, [n] { return n->LocalScale(); }, [n](Vector3 s) { n->SetLocalScale(s); });
                      },
                      Shape::NumberOrVector};
    kinds["rotate"] = {[](TweenAnimation& a) {
                           Node* n = &a.GetNode();
                           return FloatTween(a, [n] { return n->LocalRotation(); }, [n](float r) { n->SetLocalRotation(r); });
                       },
                       Shape::Number};
    // Captures the component itself, as the value lives there; Build makes the component the
    // tween's target, which ties the two lifetimes.
    kinds["float"] = {[](TweenAnimation& a) {
                          return FloatTween(a, [&a] { return a.FloatValue(); }, [&a](float v) { a.SetFloatValue(v); });
                      },
                      Shape::Number};
    // A single number shakes x and y only: 0.5 becomes (0.5, 0.5, 0), where AsVector3 would also
    // give z 0.5. The final false refuses a 'from', since a shake starts and ends at the node's
    // own position.
    kinds["shake"] = {[](TweenAnimation& a) {
                          const auto& s = a.Options();
                          Vector3 strength = s.to.size == 1 ? Vector3{s.to.v[0], s.to.v[0], 0} : s.to.AsVector3();
                          return Tweens::Shake(&a.GetNode(), s.duration, strength, s.vibrato, s.randomness, s.snapping,
                                               s.fadeOut);
                      },
                      Shape::NumberOrVector, false};
    return kinds;
}

std::map<std::string, TweenAnimation::Kind>& Kinds() {
    // Filled on first use, so a RegisterKind call made during static initialisation already finds
    // the built-in kinds in place.
    static std::map<std::string, TweenAnimation::Kind> kinds = BuiltInKinds();
    return kinds;
}

// [SECTION] Reading templates

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, so each char goes through unsigned
    // char first.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

float ReadNumber(const nlohmann::json& v, const std::string& field) {
    if (!v.is_number()) Fail(field, "must be a number");
    double d = v.get<double>();
    // The bound lies just under the largest float (about 3.4e38), so the cast below cannot
    // overflow: 1e39 is a finite double but is refused here.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) Fail(field, "must be a finite number");
    return static_cast<float>(d);
}

float ReadSeconds(const nlohmann::json& v, const std::string& field) {
    float s = ReadNumber(v, field);
    if (s < 0) Fail(field, "must be zero or more seconds");
    return s;
}

// Takes only JSON integers: 3 passes, 3.0 does not.
int ReadInt(const nlohmann::json& v, const std::string& field) {
    if (!v.is_number_integer()) Fail(field, "must be a whole number");
    auto n = v.get<long long>();
    if (n < -1000000 || n > 1000000) Fail(field, "is out of range");
    return static_cast<int>(n);
}

bool ReadBool(const nlohmann::json& v, const std::string& field) {
    if (!v.is_boolean()) Fail(field, "must be true or false");
    return v.get<bool>();
}

std::string ReadString(const nlohmann::json& v, const std::string& field) {
    if (!v.is_string()) Fail(field, "must be a string");
    return v.get<std::string>();
}

Value ReadValue(const nlohmann::json& v, const std::string& field) {
    Value value;
    if (v.is_number()) {
        value.size = 1;
        value.v[0] = ReadNumber(v, field);
        return value;
    }
    if (!v.is_array() || v.empty() || v.size() > 4) Fail(field, "must be a number or a list of 2 to 4 numbers");
    // The size is kept beside the numbers because later steps depend on it: CheckShape tests it,
    // and VectorTween uses it to decide whether z is driven.
    value.size = static_cast<int>(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) value.v[i] = ReadNumber(v[i], field);
    return value;
}

// A value that was never given has size 0 and fails every shape, so callers test an optional value
// with Given() first.
void CheckShape(const Value& value, Shape shape, const std::string& field, const std::string& kind) {
    int n = value.size;
    bool ok = true;
    const char* want = "";
    switch (shape) {
        case Shape::Any: ok = n >= 1 && n <= 4; want = "a number or a list of 2 to 4 numbers"; break;
        case Shape::Number: ok = n == 1; want = "a number"; break;
        case Shape::Vector: ok = n == 2 || n == 3; want = "a list of 2 or 3 numbers"; break;
        case Shape::NumberOrVector: ok = n >= 1 && n <= 3; want = "a number or a list of 2 or 3 numbers"; break;
        case Shape::Color: ok = n == 3 || n == 4; want = "a list of 3 or 4 numbers (r, g, b, a)"; break;
    }
    if (!ok) Fail(field, "of a '" + kind + "' animation must be " + want);
}

}  // namespace

// [SECTION] Value

float TweenAnimation::Value::AsFloat() const {
    if (size != 1) throw std::invalid_argument("TweenAnimation: a number was expected");
    return v[0];
}

// One number fills all three axes, which makes a scale of 2 uniform; two numbers leave z at 0, and
// KeepZ has to restore it where that matters.
Vector3 TweenAnimation::Value::AsVector3() const {
    if (size == 1) return {v[0], v[0], v[0]};
    if (size != 2 && size != 3) throw std::invalid_argument("TweenAnimation: a list of 2 or 3 numbers was expected");
    return {v[0], v[1], size == 3 ? v[2] : 0.0f};
}

// Three numbers give an opaque colour, with alpha 1.
Color TweenAnimation::Value::AsColor() const {
    if (size != 3 && size != 4) throw std::invalid_argument("TweenAnimation: a list of 3 or 4 numbers was expected");
    return {v[0], v[1], v[2], size == 4 ? v[3] : 1.0f};
}

// [SECTION] TweenAnimation

void TweenAnimation::RegisterKind(const std::string& name, Kind kind) {
    if (name.empty()) throw std::invalid_argument("TweenAnimation::RegisterKind: a kind needs a name");
    if (!kind.factory) throw std::invalid_argument("TweenAnimation::RegisterKind: kind '" + name + "' has no factory");
    // An existing name is replaced, built-in ones included. Tweens already made keep running; the
    // new factory is used from the next Build.
    Kinds()[name] = std::move(kind);
}

bool TweenAnimation::HasKind(const std::string& name) { return Kinds().count(name) != 0; }

void TweenAnimation::Configure(const nlohmann::json& values) {
    if (!values.is_object()) throw std::invalid_argument("TweenAnimation: the template values must be an object");
    // Everything is read into a fresh local, so an exception leaves the current settings
    // untouched, and fields absent from the template get their defaults rather than their earlier
    // values. A tween already made is not changed here.
    Settings s;
    bool hasKind = false, hasTo = false;
    for (auto& [field, v] : values.items()) {
        if (field == "id") {
            s.id = ReadString(v, field);
        } else if (field == "kind") {
            s.kind = ReadString(v, field);
            hasKind = true;
        } else if (field == "from") {
            s.from = ReadValue(v, field);
        } else if (field == "to") {
            s.to = ReadValue(v, field);
            hasTo = true;
        } else if (field == "duration") {
            s.duration = ReadSeconds(v, field);
        } else if (field == "delay") {
            s.delay = ReadSeconds(v, field);
        } else if (field == "ease") {
            std::string name = ReadString(v, field);
            try {
                s.ease = EaseFromName(name);
            } catch (const std::invalid_argument&) {
                // Rethrown through Fail so that the message names the template field.
                Fail(field, "names an unknown ease '" + name + "'");
            }
        } else if (field == "loops") {
            s.loops = ReadInt(v, field);
            // 0 is refused here, although Tween::SetLoops would take it as 1.
            if (s.loops < -1 || s.loops == 0) Fail(field, "must be -1 (endless) or 1 or more");
        } else if (field == "loopType") {
            std::string type = ReadString(v, field);
            if (SameIgnoringCase(type, "Restart")) s.loopType = LoopType::Restart;
            else if (SameIgnoringCase(type, "Yoyo")) s.loopType = LoopType::Yoyo;
            else Fail(field, "must be \"Restart\" or \"Yoyo\", not \"" + type + "\"");
        } else if (field == "autoPlay") {
            s.autoPlay = ReadBool(v, field);
        } else if (field == "autoKill") {
            s.autoKill = ReadBool(v, field);
        } else if (field == "unscaled") {
            s.unscaled = ReadBool(v, field);
        } else if (field == "vibrato") {
            s.vibrato = ReadInt(v, field);
            if (s.vibrato < 1) Fail(field, "must be 1 or more");
        } else if (field == "randomness") {
            s.randomness = ReadNumber(v, field);
            if (s.randomness < 0 || s.randomness > 180) Fail(field, "must be from 0 to 180 degrees");
        } else if (field == "snapping") {
            s.snapping = ReadBool(v, field);
        } else if (field == "fadeOut") {
            s.fadeOut = ReadBool(v, field);
        } else {
            throw std::invalid_argument("TweenAnimation: unknown field '" + field + "'");
        }
    }
    if (!hasKind) throw std::invalid_argument("TweenAnimation: field 'kind' is missing");
    if (!hasTo) throw std::invalid_argument("TweenAnimation: field 'to' is missing");
    // Shapes can only be checked once all fields are in, since 'from' and 'to' may be read before
    // the 'kind' that decides what they must look like.
    Validate(s);
    _settings = std::move(s);
}

void TweenAnimation::Validate(const Settings& s) {
    auto it = Kinds().find(s.kind);
    if (it == Kinds().end()) Fail("kind", "names an unknown kind '" + s.kind + "'");
    const Kind& kind = it->second;
    CheckShape(s.to, kind.values, "to", s.kind);
    if (s.from.Given()) {
        if (!kind.takesFrom) Fail("from", "is not taken by a '" + s.kind + "' animation");
        CheckShape(s.from, kind.values, "from", s.kind);
        // Each value can fit the shape alone and still not match: for 'scale', from 1 and to [2,
        // 2] both pass CheckShape but are refused here. VectorTween relies on this, as it judges
        // by 'to' alone whether z is kept.
        if (s.from.size != s.to.size) Fail("from", "must have as many numbers as 'to'");
    }
}

void TweenAnimation::SetOptions(Settings settings) {
    // Validated before the old tween is killed, so rejected settings leave the animation running
    // as it was.
    Validate(settings);
    if (_tween) _tween->Kill();
    _tween = nullptr;
    _settings = std::move(settings);
    // On an inactive or disabled component only the settings are stored; a later Restart or Play
    // builds the tween.
    if (IsActiveAndEnabled()) Build();
}

void TweenAnimation::Awake() {
    // A component without a kind is left idle instead of letting Build throw; SetOptions can
    // supply one later.
    if (!_settings.kind.empty()) Build();
}

void TweenAnimation::OnDestroy() {
    // Killed without completing, so DelComplete is not raised during destruction.
    if (_tween) _tween->Kill();
    _tween = nullptr;
}

void TweenAnimation::Build() {
    if (_settings.kind.empty())
        throw std::logic_error("TweenAnimation on '" + GetNode().Name() + "': no kind is set");
    auto it = Kinds().find(_settings.kind);
    if (it == Kinds().end())
        throw std::logic_error("TweenAnimation on '" + GetNode().Name() + "': unknown kind '" + _settings.kind + "'");
    // The kind is looked up before this point, so an unknown one throws with the old tween still
    // running. The old tween must be gone before the factory runs, or two tweens would drive the
    // same value.
    if (_tween) _tween->Kill();
    TweenPtr tween = it->second.factory(*this);
    if (!tween) throw std::logic_error("TweenAnimation: kind '" + _settings.kind + "' made no tween");
    // A new tween takes its first step in the next frame, so all of these settings arrive in time.
    // SetTarget replaces the node that a helper such as Shake has set, making this component the
    // target.
    tween->SetDelay(_settings.delay)
        .SetLoops(_settings.loops, _settings.loopType)
        .SetUpdate(_settings.unscaled)
        .SetAutoKill(_settings.autoKill)
        .SetTarget(this)
        .SetId(_settings.id);
    // With no ease given the factory's choice stands: linear for a shake, OutQuad for the other
    // built-in kinds.
    if (_settings.ease) tween->SetEase(*_settings.ease);
    tween->OnComplete([this] { DelComplete.Raise(); });
    // Pausing holds back the steps only; a 'from' value has already been applied when the factory
    // made the tween.
    if (!_settings.autoPlay) tween->Pause();
    _tween = std::move(tween);
}

void TweenAnimation::Restart() {
    // An auto-killed tween is still held but no longer active, so it is built again. Without a
    // 'from' it then starts from whatever the value is by that time, whereas a tween kept alive
    // goes back to the start it first read.
    if (!_tween || !_tween->IsActive()) Build();
    _tween->Restart();
}

void TweenAnimation::Play() {
    // The Play below also undoes the pause that Build applies when autoPlay is off.
    if (!_tween || !_tween->IsActive()) Build();
    _tween->Play();
}

void TweenAnimation::Pause() {
    if (_tween) _tween->Pause();
}

void TweenAnimation::Kill() {
    // The pointer is kept; Restart and Play recognise the dead tween by IsActive and build a new
    // one.
    if (_tween) _tween->Kill();
}

void TweenAnimation::SetFloatValue(float value) {
    // Stored before the event is raised, so a listener that reads FloatValue sees the new number.
    // With a 'from', the first raise happens inside Build, before the new tween is stored.
    _floatValue = value;
    DelValueChanged.Raise(value);
}

// Looks only at components on this node, this one included, and returns 0 when none has the id.
int TweenAnimation::RestartById(const std::string& id) {
    int restarted = 0;
    for (TweenAnimation* a : GetNode().GetComponents<TweenAnimation>())
        if (a->Id() == id) {
            a->Restart();
            ++restarted;
        }
    return restarted;
}

// Searches the current engine's scene instead of one node; each match goes through Restart, so
// finished animations are rebuilt and counted too.
int TweenAnimation::RestartAllById(const std::string& id) {
    int restarted = 0;
    for (TweenAnimation* a : Engine::Current().GetScene().FindObjectsOfType<TweenAnimation>(true))
        if (a->Id() == id) {
            a->Restart();
            ++restarted;
        }
    return restarted;
}

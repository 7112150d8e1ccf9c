/*
 * Converts JSON to component fields and back with templates picked by field type, and gathers each
 * component type's fields, methods and factories into one registry record. TypeBuilder::Field
 * wraps the matching codec in functions that take a plain Component; the registration macro runs
 * T::Reflect during static initialisation, and the builder's destructor hands over the record.
 * Read returns an empty string on success, otherwise an error text that outer codecs prefix with
 * an index or key. References take two steps: Read clears the field and defers a bind callback
 * that fills it later, so the field must keep its address until then.
 */
#pragma once
// How component fields are read from scene data, written back, and remapped
// by Instantiate. Specialise FieldCodec<T> for new field types; give enums a
// names table with TOV_ENUM_NAMES so data can use the enumerator names.
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math_util.h"
#include "engine/core/ref.h"
#include "engine/core/transform_ref.h"
#include "engine/core/type_registry.h"

namespace tov {

// Filled by the scene loader. References inside scene data are resolved after
// the whole tree exists, so codecs hand them over through deferReference.
struct FieldReadContext {
  std::string file;
  std::string objectPath;
  // bind receives the target object (nullptr for an explicit null) and
  // returns an error text, or empty on success.
  std::function<void(const nlohmann::json& value, std::function<std::string(GameObject*)> bind)>
      deferReference;
};

// An enum without a table is read from integers only, and any integer that fits its underlying
// type is accepted.
template <class E>
struct EnumNames {
  static constexpr bool defined = false;
};

// Entries are pairs such as {Op::add, "add"}. Use the macro at global scope or directly inside
// tov, since a specialisation must be declared in a namespace that encloses the template, and
// before the first use of the enum's codec, or the primary template would already be chosen.
#define TOV_ENUM_NAMES(E, ...)                                               \
  template <>                                                                \
  struct tov::EnumNames<E> {                                                 \
    static constexpr bool defined = true;                                    \
    static const std::vector<std::pair<E, const char*>>& List() {            \
      static const std::vector<std::pair<E, const char*>> l = {__VA_ARGS__}; \
      return l;                                                              \
    }                                                                        \
  };

// Declared without a body, so registering a field whose type has no codec fails to compile instead
// of dropping the field. The second parameter is the slot for the enable_if conditions of the
// partial specialisations below.
template <class T, class = void>
struct FieldCodec;

// True when FieldCodec<T> holds references that Instantiate must remap.
template <class T>
constexpr bool IsRefField() {
  // Codecs of plain values do not declare kIsRef at all, so its presence is tested before its
  // value is used.
  if constexpr (requires { FieldCodec<T>::kIsRef; })
    return FieldCodec<T>::kIsRef;
  else
    return false;
}

namespace codec_detail {
inline std::string TypeError(const char* want, const nlohmann::json& j) {
  return std::string("expected ") + want + ", got " + j.dump();
}

// Shortest text that reads back as the same double ("1000", "3.4e+38").
std::string NumberText(double v);
// "the number 4294967301 is out of range (-2147483648 to 2147483647)"
std::string OutOfRange(const nlohmann::json& j, const std::string& lo, const std::string& hi);

// Reads a JSON number into T without wrapping or overflowing: an integer
// outside T's range, a fraction for an integer type, or a number beyond
// float's range (1e39 would become infinity) is refused with a message.
template <class T>
std::string ReadNumber(T& out, const nlohmann::json& j) {
  // bool is kept out because it has its own codec with different rules. out is assigned only after
  // the checks pass, so a refused number leaves the old value in place.
  static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>);
  using Limits = std::numeric_limits<T>;
  if (!j.is_number()) return TypeError("a number", j);
  if constexpr (std::is_integral_v<T>) {
    if (!j.is_number_integer()) return TypeError("an integer", j);
    // The JSON library keeps unsigned and signed integers apart, and each is compared in its own
    // 64-bit type. For an int, 4294967301 is above 2147483647 and is refused instead of wrapping
    // to 5; for an unsigned type, -1 fails in_range.
    bool fits = j.is_number_unsigned() ? std::cmp_less_equal(j.get<uint64_t>(), Limits::max())
                                       : std::in_range<T>(j.get<int64_t>());
    if (!fits) return OutOfRange(j, std::to_string(Limits::min()), std::to_string(Limits::max()));
    out = j.is_number_unsigned() ? static_cast<T>(j.get<uint64_t>())
                                 : static_cast<T>(j.get<int64_t>());
  } else {
    const double d = j.get<double>();
    // The test runs on the double, before narrowing, because a float could no longer tell 1e39
    // from infinity. Lost precision is accepted: 0.1 becomes the nearest float. When T is double,
    // only non-finite values are refused.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(Limits::max()))
      return OutOfRange(j, NumberText(-static_cast<double>(Limits::max())),
                        NumberText(static_cast<double>(Limits::max())));
    out = static_cast<T>(d);
  }
  return {};
}

// "[i]: what" / "key: what" for an element of a value.
std::string At(int index, const std::string& what);
std::string At(const char* key, const std::string& what);

// "add (0), minus (1)" and "unknown value 99; known: add (0), ..."
std::string EnumList(const std::vector<std::pair<const char*, int64_t>>& names);
std::string UnknownEnum(const nlohmann::json& j, const std::string& known);

// "" when lo <= v <= hi, else what the data must hold instead.
std::string RangeError(double v, double lo, double hi);

// Takes an array of exactly N numbers or an object with the first N of the keys x, y, z, w;
// further keys are ignored. Since there are four keys, N must not exceed 4. Elements are stored
// one at a time, so an error at index 2 leaves 0 and 1 already overwritten.
template <int N>
std::string ReadFloats(float* out, const nlohmann::json& j, const char* what) {
  if (j.is_array() && j.size() == N) {
    for (int i = 0; i < N; ++i) {
      // A wrong shape is reported with the whole value, while a number that float cannot hold is
      // reported with its position, as in "[1]: the number ...".
      if (!j[i].is_number()) return TypeError(what, j);
      if (std::string err = ReadNumber(out[i], j[i]); !err.empty()) return At(i, err);
    }
    return {};
  }
  static const char* keys[] = {"x", "y", "z", "w"};
  if (j.is_object()) {
    for (int i = 0; i < N; ++i) {
      auto it = j.find(keys[i]);
      if (it == j.end() || !it->is_number()) return TypeError(what, j);
      if (std::string err = ReadNumber(out[i], *it); !err.empty()) return At(keys[i], err);
    }
    return {};
  }
  return TypeError(what, j);
}
}  // namespace codec_detail

template <>
struct FieldCodec<bool> {
  static std::string Read(bool& v, const nlohmann::json& j, FieldReadContext&) {
    // The comparison with 0 and 1 is by numeric value, so 1.0 also reads as true, while 2 or
    // "true" is refused.
    if (j.is_boolean())
      v = j.get<bool>();
    else if (j == 0 || j == 1)  // older data wrote switches as 0 / 1
      v = j == 1;
    else
      return codec_detail::TypeError("a boolean", j);
    return {};
  }
  static nlohmann::json Write(const bool& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static std::string Read(T& v, const nlohmann::json& j, FieldReadContext&) {
    return codec_detail::ReadNumber(v, j);
  }
  static nlohmann::json Write(const T& v) { return v; }
};

// Enums with a names table take a name or the number of a listed value;
// anything else (op 99, -7) is refused rather than stored as a value no
// code handles.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Read(E& v, const nlohmann::json& j, FieldReadContext&) {
    if (j.is_number_integer()) {
      // The number goes through the underlying type first, so an overflow is caught before the
      // cast: for an enum stored in uint8_t, 257 is refused instead of turning into 1.
      std::underlying_type_t<E> n{};
      if (std::string err = codec_detail::ReadNumber(n, j); !err.empty()) return err;
      if constexpr (EnumNames<E>::defined) {
        bool known = false;
        for (auto& entry : EnumNames<E>::List()) known = known || entry.first == static_cast<E>(n);
        if (!known) return codec_detail::UnknownEnum(j, Known());
      }
      v = static_cast<E>(n);
      return {};
    }
    if constexpr (EnumNames<E>::defined) {
      if (j.is_string()) {
        // Names must match exactly, including case.
        for (auto& [e, n] : EnumNames<E>::List())
          if (j.get<std::string>() == n) {
            v = e;
            return {};
          }
        return codec_detail::UnknownEnum(j, Known());
      }
    }
    return codec_detail::TypeError("an enumerator", j);
  }
  // When two enumerators share a value, the name listed first is written. A value that is not in
  // the table is written as its number.
  static nlohmann::json Write(const E& v) {
    if constexpr (EnumNames<E>::defined) {
      for (auto& [e, n] : EnumNames<E>::List())
        if (e == v) return n;
    }
    return static_cast<std::underlying_type_t<E>>(v);
  }

 private:
  // "add (0), minus (1), ..."
  static std::string Known() {
    // Called only where a table is defined. As a member of a template it is not instantiated
    // otherwise, so enums without List() still compile.
    std::vector<std::pair<const char*, int64_t>> names;
    for (auto& [e, n] : EnumNames<E>::List()) names.emplace_back(n, static_cast<int64_t>(e));
    return codec_detail::EnumList(names);
  }
};

template <>
struct FieldCodec<std::string> {
  static std::string Read(std::string& v, const nlohmann::json& j, FieldReadContext&) {
    if (!j.is_string()) return codec_detail::TypeError("a string", j);
    v = j.get<std::string>();
    return {};
  }
  static nlohmann::json Write(const std::string& v) { return v; }
};

template <int N>
struct VecCodec {
  using V = glm::vec<N, float, glm::defaultp>;
  // Passing &v[0] relies on glm storing the components of a vector next to each other.
  static std::string Read(V& v, const nlohmann::json& j, FieldReadContext&) {
    return codec_detail::ReadFloats<N>(&v[0], j, "a vector");
  }
  static nlohmann::json Write(const V& v) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};
template <>
struct FieldCodec<glm::vec2> : VecCodec<2> {};
template <>
struct FieldCodec<glm::vec3> : VecCodec<3> {};
template <>
struct FieldCodec<glm::vec4> : VecCodec<4> {};

// Rotations are written as euler angles in degrees [x, y, z].
template <>
struct FieldCodec<glm::quat> {
  static std::string Read(glm::quat& v, const nlohmann::json& j, FieldReadContext&) {
    // The angles go into a local first, so the field keeps its old rotation when the data is
    // malformed or the conversion yields a non-finite quaternion.
    glm::vec3 e;
    std::string err = codec_detail::ReadFloats<3>(&e[0], j, "euler angles [x, y, z]");
    if (!err.empty()) return err;
    glm::quat q = QuatFromEulerDegrees(e);
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
      return "euler angles " + j.dump() + " give no rotation";
    v = q;
    return {};
  }
  static nlohmann::json Write(const glm::quat& q) {
    return FieldCodec<glm::vec3>::Write(EulerDegreesFromQuat(q));
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string Read(std::vector<T>& v, const nlohmann::json& j, FieldReadContext& ctx) {
    if (!j.is_array()) return codec_detail::TypeError("an array", j);
    // Clearing before resizing makes each element start from its default value, so nothing from
    // the previous contents survives into the new list.
    v.clear();
    // The full size is set before any element is read. Reference codecs keep the address of v[i]
    // for their deferred bind, and growing the vector inside the loop would move elements and
    // leave those addresses dangling. For the same reason the vector must not be resized until the
    // references are bound.
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      std::string err = FieldCodec<T>::Read(v[i], j[i], ctx);
      if (!err.empty()) {
        // Prefixes add up through nested lists: reading [[1], ["a"]] as a list of int lists
        // reports "[1]: [0]: expected a number, got "a"".
        std::string where = "[";
        where += std::to_string(i);
        where += "]: ";
        where += err;
        return where;
      }
    }
    return {};
  }
  static nlohmann::json Write(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (auto& e : v) a.push_back(FieldCodec<T>::Write(e));
    return a;
  }
  // Taken from the element type, so a list of lists of references is remapped too, and a list of
  // numbers is not.
  static constexpr bool kIsRef = IsRefField<T>();
  static void Remap(std::vector<T>& v, const RefRemapper& r) {
    if constexpr (kIsRef)
      for (auto& e : v) FieldCodec<T>::Remap(e, r);
  }
};

// References: null, or a path inside the loaded tree (resolved by the loader).
template <>
struct FieldCodec<Ref<GameObject>> {
  static constexpr bool kIsRef = true;
  static std::string Read(Ref<GameObject>& v, const nlohmann::json& j, FieldReadContext& ctx) {
    // Reset comes first so that the old target is gone even when the data is null, the read fails
    // or the bind has not run yet.
    v.Reset();
    if (j.is_null()) return {};
    if (!ctx.deferReference) return "references are not supported here";
    // The callback holds the field by reference and runs after Read has returned, so the component
    // that owns the field must still exist, unmoved, at that time. A null target simply leaves the
    // reference empty.
    ctx.deferReference(j, [&v](GameObject* go) {
      v.Reset(go);
      return std::string();
    });
    return {};
  }
  static nlohmann::json Write(const Ref<GameObject>& v);
  // When the remapper returns no counterpart, the reference keeps its present target instead of
  // being cleared.
  static void Remap(Ref<GameObject>& v, const RefRemapper& r) {
    if (GameObject* g = v.get())
      if (GameObject* m = r.mapObject(g)) v.Reset(m);
  }
};

template <>
struct FieldCodec<TransformRef> {
  static constexpr bool kIsRef = true;
  static std::string Read(TransformRef& v, const nlohmann::json& j, FieldReadContext& ctx) {
    return FieldCodec<Ref<GameObject>>::Read(v.objectRef(), j, ctx);
  }
  static nlohmann::json Write(const TransformRef& v) {
    // The cast is needed only to call objectRef(); the called Write takes a const reference, so
    // nothing is changed through it.
    return FieldCodec<Ref<GameObject>>::Write(const_cast<TransformRef&>(v).objectRef());
  }
  static void Remap(TransformRef& v, const RefRemapper& r) {
    FieldCodec<Ref<GameObject>>::Remap(v.objectRef(), r);
  }
};

template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static constexpr bool kIsRef = true;
  static std::string Read(Ref<C>& v, const nlohmann::json& j, FieldReadContext& ctx) {
    v.Reset();
    if (j.is_null()) return {};
    if (!ctx.deferReference) return "references are not supported here";
    // The data names an object, and the component is looked up on it at bind time. GetComponent
    // returns the first live match, derived types included, so with two components of the type the
    // first one is bound. A missing component is an error, a null object is not.
    ctx.deferReference(j, [&v](GameObject* go) -> std::string {
      if (!go) return {};
      C* c = go->GetComponent<C>();
      if (!c) return "object '" + go->name + "' has no component of the referenced type";
      v.Reset(c);
      return {};
    });
    return {};
  }
  static nlohmann::json Write(const Ref<C>& v) {
    return v ? nlohmann::json(v->gameObject()->name) : nlohmann::json();
  }
  // A counterpart that is not a C makes dynamic_cast return null, which empties the reference; no
  // counterpart at all leaves it as it was.
  static void Remap(Ref<C>& v, const RefRemapper& r) {
    if (C* c = v.get())
      if (Component* m = r.mapComponent(c)) v.Reset(dynamic_cast<C*>(m));
  }
};

template <class T>
concept RefCodec = IsRefField<T>();

// Registration of a component type:
//   struct Coin : Component { int value; void Pick();
//     static void Reflect(TypeBuilder<Coin>& t) { t.Field("value", &Coin::value).Method("Pick",
//     &Coin::Pick); } };
//   TOV_REGISTER_COMPONENT(Coin)
template <class T>
class TypeBuilder {
 public:
  // create and clone stay empty when T is abstract or lacks the needed constructor, so callers
  // must test them before use, as AddComponentByType does with create.
  explicit TypeBuilder(std::string name) {
    info_.name = std::move(name);
    info_.type = typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info_.create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
      info_.clone = [](const Component& c) {
        // The cast is unchecked: clone may only be given a component whose type is T. The field
        // and method functions below rely on the same rule.
        return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
      };
  }
  // Registration happens here, once, after the whole chain of calls in Reflect has filled info_.
  // The record is moved out, so nothing may use it afterwards.
  ~TypeBuilder() { TypeRegistry::Get().Add(std::move(info_)); }

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.baseType = typeid(B);
    return *this;
  }

  // The member may belong to a base class of T, which lets a derived component register inherited
  // fields. The lambdas capture the member pointer by value and so do not depend on the builder's
  // lifetime.
  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.type = typeid(M);
    f.read = [member](Component& c, const nlohmann::json& j, FieldReadContext& ctx) {
      return FieldCodec<M>::Read(static_cast<T&>(c).*member, j, ctx);
    };
    f.write = [member](const Component& c) {
      return FieldCodec<M>::Write(static_cast<const T&>(c).*member);
    };
    if constexpr (RefCodec<M>)
      f.remap = [member](Component& c, const RefRemapper& r) {
        FieldCodec<M>::Remap(static_cast<T&>(c).*member, r);
      };
    info_.fields.push_back(std::move(f));
    // Cleared for each field, so Range() after a string field throws instead of applying the check
    // of an earlier number.
    lastRangeCheck_ = nullptr;
    if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>)
      lastRangeCheck_ = [member](const Component& c, double lo, double hi) {
        return codec_detail::RangeError(static_cast<double>(static_cast<const T&>(c).*member), lo,
                                        hi);
      };
    return *this;
  }

  // Limits the number field declared just before: data outside lo..hi is
  // refused by the loader (the level format lists these ranges).
  TypeBuilder& Range(double lo, double hi) {
    if (!lastRangeCheck_)
      throw std::logic_error(info_.name + ": Range() follows a field that is not a number");
    FieldInfo& f = info_.fields.back();
    // Wraps the existing read: the value is parsed and stored first, then checked, so a value
    // outside the range is already in the field when the error is returned. The check is copied,
    // not moved, so a second Range() on the same field still works, and both limits then apply.
    f.read = [read = std::move(f.read), check = lastRangeCheck_, lo, hi](
                 Component& c, const nlohmann::json& j, FieldReadContext& ctx) {
      std::string err = read(c, j, ctx);
      return err.empty() ? check(c, lo, hi) : err;
    };
    return *this;
  }
  TypeBuilder& Min(double lo) { return Range(lo, std::numeric_limits<double>::infinity()); }

  // Only methods without parameters that return void fit. Registering a name twice keeps the later
  // one.
  template <class C>
  TypeBuilder& Method(std::string name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.methods[std::move(name)] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }

 private:
  ComponentTypeInfo info_;
  std::function<std::string(const Component&, double, double)> lastRangeCheck_;
};

// The spelling passed as T becomes the registered type name and part of a variable name, so it
// must be a plain identifier: use the macro inside the type's namespace instead of writing
// game::Coin.
#define TOV_REGISTER_COMPONENT(T)                    \
  namespace {                                        \
  [[maybe_unused]] const bool kRegistered_##T = [] { \
    ::tov::TypeBuilder<T> builder(#T);               \
    T::Reflect(builder);                             \
    return true;                                     \
  }();                                               \
  }

}  // namespace tov

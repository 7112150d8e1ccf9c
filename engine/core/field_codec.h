#pragma once
// How component fields are read from scene data, written back, and remapped
// by Instantiate. Specialise FieldCodec<T> for new field types; give enums a
// names table with TOV_ENUM_NAMES so data can use the enumerator names.
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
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

template <class E>
struct EnumNames {
  static constexpr bool defined = false;
};

#define TOV_ENUM_NAMES(E, ...)                                               \
  template <>                                                                \
  struct tov::EnumNames<E> {                                                 \
    static constexpr bool defined = true;                                    \
    static const std::vector<std::pair<E, const char*>>& List() {            \
      static const std::vector<std::pair<E, const char*>> l = {__VA_ARGS__}; \
      return l;                                                              \
    }                                                                        \
  };

template <class T, class = void>
struct FieldCodec;

// True when FieldCodec<T> holds references that Instantiate must remap.
template <class T>
constexpr bool IsRefField() {
  if constexpr (requires { FieldCodec<T>::kIsRef; })
    return FieldCodec<T>::kIsRef;
  else
    return false;
}

namespace codec_detail {
inline std::string TypeError(const char* want, const nlohmann::json& j) {
  return std::string("expected ") + want + ", got " + j.dump();
}
template <int N>
std::string ReadFloats(float* out, const nlohmann::json& j, const char* what) {
  if (j.is_array() && j.size() == N) {
    for (int i = 0; i < N; ++i) {
      if (!j[i].is_number()) return TypeError(what, j);
      out[i] = j[i].get<float>();
    }
    return {};
  }
  static const char* keys[] = {"x", "y", "z", "w"};
  if (j.is_object()) {
    for (int i = 0; i < N; ++i) {
      auto it = j.find(keys[i]);
      if (it == j.end() || !it->is_number()) return TypeError(what, j);
      out[i] = it->template get<float>();
    }
    return {};
  }
  return TypeError(what, j);
}
}  // namespace codec_detail

template <>
struct FieldCodec<bool> {
  static std::string Read(bool& v, const nlohmann::json& j, FieldReadContext&) {
    if (j.is_boolean())
      v = j.get<bool>();
    else if (j.is_number_integer())
      v = j.get<int>() != 0;
    else
      return codec_detail::TypeError("a boolean", j);
    return {};
  }
  static nlohmann::json Write(const bool& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static std::string Read(T& v, const nlohmann::json& j, FieldReadContext&) {
    if (!j.is_number()) return codec_detail::TypeError("a number", j);
    if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) return codec_detail::TypeError("an integer", j);
    }
    v = j.get<T>();
    return {};
  }
  static nlohmann::json Write(const T& v) { return v; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string Read(E& v, const nlohmann::json& j, FieldReadContext&) {
    if (j.is_number_integer()) {
      v = static_cast<E>(j.get<int>());
      return {};
    }
    if constexpr (EnumNames<E>::defined) {
      if (j.is_string()) {
        for (auto& [e, n] : EnumNames<E>::List())
          if (j.get<std::string>() == n) {
            v = e;
            return {};
          }
        return "unknown enumerator " + j.dump();
      }
    }
    return codec_detail::TypeError("an enumerator", j);
  }
  static nlohmann::json Write(const E& v) {
    if constexpr (EnumNames<E>::defined) {
      for (auto& [e, n] : EnumNames<E>::List())
        if (e == v) return n;
    }
    return static_cast<int>(v);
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
    glm::vec3 e;
    std::string err = codec_detail::ReadFloats<3>(&e[0], j, "euler angles [x, y, z]");
    if (err.empty()) v = QuatFromEulerDegrees(e);
    return err;
  }
  static nlohmann::json Write(const glm::quat& q) {
    return FieldCodec<glm::vec3>::Write(EulerDegreesFromQuat(q));
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string Read(std::vector<T>& v, const nlohmann::json& j, FieldReadContext& ctx) {
    if (!j.is_array()) return codec_detail::TypeError("an array", j);
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      std::string err = FieldCodec<T>::Read(v[i], j[i], ctx);
      if (!err.empty()) {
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
    v.Reset();
    if (j.is_null()) return {};
    if (!ctx.deferReference) return "references are not supported here";
    ctx.deferReference(j, [&v](GameObject* go) {
      v.Reset(go);
      return std::string();
    });
    return {};
  }
  static nlohmann::json Write(const Ref<GameObject>& v);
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
  explicit TypeBuilder(std::string name) {
    info_.name = std::move(name);
    info_.type = typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info_.create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
      info_.clone = [](const Component& c) {
        return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
      };
  }
  ~TypeBuilder() { TypeRegistry::Get().Add(std::move(info_)); }

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.baseType = typeid(B);
    return *this;
  }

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
    return *this;
  }

  template <class C>
  TypeBuilder& Method(std::string name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.methods[std::move(name)] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }

 private:
  ComponentTypeInfo info_;
};

#define TOV_REGISTER_COMPONENT(T)                    \
  namespace {                                        \
  [[maybe_unused]] const bool kRegistered_##T = [] { \
    ::tov::TypeBuilder<T> builder(#T);               \
    T::Reflect(builder);                             \
    return true;                                     \
  }();                                               \
  }

}  // namespace tov

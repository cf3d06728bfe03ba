#pragma once
// Authored fields are declared once per type, in a static Reflect(FieldList<T>&) function; that one list
// drives loading from content, copying templates, saving and the debug inspector.
//
//   struct Spin : engine::Component {
//       float speed = 90;
//       static void Reflect(engine::FieldList<Spin>& f) { f.Add("speed", &Spin::speed); }
//   };
//   KESTRUM_REGISTER(Spin, engine::Component, "Spin")      // in the .cpp
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <concepts>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/json.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"

namespace engine {

// Reading content: knows where it is (for messages) and how to resolve references.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Throws a content error naming the file and the current place in it.
    [[noreturn]] virtual void Fail(const std::string& message) = 0;
    // Resolves an authored reference (an object or component path of the same file, or a content path of an
    // asset or template). `wanted` is the C++ type the field holds, for the message.
    virtual Object* ResolveReference(const Json& value, const std::type_info& wanted) = 0;
    void PushPlace(std::string place) { places_.push_back(std::move(place)); }
    void PopPlace() { places_.pop_back(); }
    const std::vector<std::string>& places() const { return places_; }

private:
    std::vector<std::string> places_;
};

class SaveContext {
public:
    virtual ~SaveContext() = default;
    virtual Json ReferenceTo(const Object& target) = 0;
};

// Copying a tree: references that lead inside the copied tree are re-pointed to the copies.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    virtual Object* Remap(Object* original) = 0;
};

class FieldInfo {
public:
    explicit FieldInfo(std::string name) : name_(std::move(name)) {}
    virtual ~FieldInfo() = default;
    const std::string& name() const { return name_; }
    virtual void Read(void* object, const Json& value, LoadContext& ctx) const = 0;
    virtual Json Write(const void* object, SaveContext& ctx) const = 0;
    virtual void Copy(void* destination, const void* source, CopyContext& ctx) const = 0;

private:
    std::string name_;
};

template <class T, class = void>
struct Codec;

template <class T>
class FieldList;

// A type declares its own fields (an inherited Reflect of a base type does not count).
template <class T>
concept Reflected = requires(FieldList<T>& f) { T::Reflect(f); };

// Fields of a reflected struct or class, built once.
template <class T>
const std::vector<std::unique_ptr<FieldInfo>>& FieldsOf() {
    static const std::vector<std::unique_ptr<FieldInfo>> fields = [] {
        FieldList<T> list;
        T::Reflect(list);
        return std::move(list.fields);
    }();
    return fields;
}

// Reads each field present in `value` (an object); unknown keys are an error; absent keys keep defaults.
void ReadFields(const std::vector<const std::vector<std::unique_ptr<FieldInfo>>*>& lists,
                const std::vector<void*>& objects, const Json& value, LoadContext& ctx,
                std::initializer_list<std::string_view> reservedKeys = {});
void ReadObjectFields(const TypeInfo& type, Polymorphic& object, const Json& value, LoadContext& ctx,
                      std::initializer_list<std::string_view> reservedKeys = {});
Json WriteObjectFields(const TypeInfo& type, Polymorphic& object, SaveContext& ctx);
void CopyObjectFields(const TypeInfo& type, Polymorphic& destination, Polymorphic& source, CopyContext& ctx);

template <class T, class M>
class MemberField final : public FieldInfo {
public:
    MemberField(std::string name, M T::*member) : FieldInfo(std::move(name)), member_(member) {}
    void Read(void* object, const Json& value, LoadContext& ctx) const override {
        Codec<M>::Read(static_cast<T*>(object)->*member_, value, ctx);
    }
    Json Write(const void* object, SaveContext& ctx) const override {
        return Codec<M>::Write(static_cast<const T*>(object)->*member_, ctx);
    }
    void Copy(void* destination, const void* source, CopyContext& ctx) const override {
        Codec<M>::Copy(static_cast<T*>(destination)->*member_, static_cast<const T*>(source)->*member_, ctx);
    }

private:
    M T::*member_;
};

template <class T>
class FieldList {
public:
    template <class M>
    FieldList& Add(std::string name, M T::*member) {
        fields.push_back(std::make_unique<MemberField<T, M>>(std::move(name), member));
        return *this;
    }
    std::vector<std::unique_ptr<FieldInfo>> fields;
};

// ---- codecs ---------------------------------------------------------------------------------------------

template <class T>
struct ValueCopy {
    static void Copy(T& d, const T& s, CopyContext&) { d = s; }
};

template <>
struct Codec<bool> : ValueCopy<bool> {
    static void Read(bool& v, const Json& j, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.Fail("expected true or false");
        v = j.get<bool>();
    }
    static Json Write(const bool& v, SaveContext&) { return v; }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct Codec<T> : ValueCopy<T> {
    static void Read(T& v, const Json& j, LoadContext& ctx) {
        if (!j.is_number_integer()) ctx.Fail("expected a whole number");
        // Above the signed range the number is held unsigned: compare it as such, not wrapped negative.
        if (j.is_number_unsigned()) {
            const auto n = j.get<unsigned long long>();
            if (n > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
                ctx.Fail("number out of range: " + std::to_string(n));
            v = static_cast<T>(n);
            return;
        }
        auto n = j.get<long long>();
        if (n < static_cast<long long>(std::numeric_limits<T>::min()) ||
            n > static_cast<long long>(std::numeric_limits<T>::max()))
            ctx.Fail("number out of range: " + std::to_string(n));
        v = static_cast<T>(n);
    }
    static Json Write(const T& v, SaveContext&) { return v; }
};

// A number that fits T (finite, within its range); anything else fails naming the number.
template <class T>
T ReadFiniteNumber(const Json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number");
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<T>::max()))
        ctx.Fail("number out of range: " + j.dump());
    return static_cast<T>(d);
}

template <class T>
    requires std::is_floating_point_v<T>
struct Codec<T> : ValueCopy<T> {
    static void Read(T& v, const Json& j, LoadContext& ctx) {
        v = ReadFiniteNumber<T>(j, ctx);
    }
    static Json Write(const T& v, SaveContext&) { return v; }
};

template <>
struct Codec<std::string> : ValueCopy<std::string> {
    static void Read(std::string& v, const Json& j, LoadContext& ctx) {
        if (!j.is_string()) ctx.Fail("expected text");
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v, SaveContext&) { return v; }
};

// Vectors are authored as arrays of numbers: [x, y], [x, y, z], [x, y, z, w].
template <int N>
struct VectorCodec {
    template <class V>
    static void ReadNumbers(V& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array() || j.size() != N || !std::all_of(j.begin(), j.end(), [](auto& e) { return e.is_number(); }))
            ctx.Fail("expected an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) v[i] = ReadFiniteNumber<float>(j[i], ctx);
    }
};

template <glm::length_t N>
struct Codec<glm::vec<N, float, glm::defaultp>> : ValueCopy<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Read(V& v, const Json& j, LoadContext& ctx) { VectorCodec<N>::ReadNumbers(v, j, ctx); }
    static Json Write(const V& v, SaveContext&) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

// Rotations: Euler degrees [x, y, z] (applied z, then x, then y) or a quaternion {"x","y","z","w"}.
template <>
struct Codec<glm::quat> : ValueCopy<glm::quat> {
    static void Read(glm::quat& q, const Json& j, LoadContext& ctx);
    static Json Write(const glm::quat& q, SaveContext&);
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Color> : ValueCopy<Color> {
    static void Read(Color& c, const Json& j, LoadContext& ctx);
    static Json Write(const Color& c, SaveContext&);
};

// Enumerations declare their names with a constexpr function found by argument-dependent lookup:
//   constexpr auto EnumNames(Mode) { return std::array{std::pair{Mode::Idle, "Idle"}, ...}; }
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumNames(e); };

// The declared name of an enumeration value, or nullptr for a value without one.
template <NamedEnum E>
constexpr const char* EnumName(E value) {
    for (const auto& [v, name] : EnumNames(value))
        if (v == value) return name;
    return nullptr;
}

template <NamedEnum E>
struct Codec<E> : ValueCopy<E> {
    static void Read(E& v, const Json& j, LoadContext& ctx) {
        for (const auto& [value, name] : EnumNames(E{})) {
            if ((j.is_string() && j.get<std::string>() == name) ||
                (j.is_number_integer() && j.get<long long>() == static_cast<long long>(value))) {
                v = value;
                return;
            }
        }
        std::string known;
        for (const auto& [value, name] : EnumNames(E{})) known += (known.empty() ? "" : ", ") + std::string(name);
        ctx.Fail("unknown value " + j.dump() + "; expected one of " + known);
    }
    static Json Write(const E& v, SaveContext&) {
        if (const char* name = EnumName(v)) return name;
        return static_cast<long long>(v);
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static void Read(std::vector<T>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected an array");
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.PushPlace(std::to_string(i));
            Codec<T>::Read(v[i], j[i], ctx);
            ctx.PopPlace();
        }
    }
    static Json Write(const std::vector<T>& v, SaveContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(Codec<T>::Write(e, ctx));
        return a;
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, CopyContext& ctx) {
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) Codec<T>::Copy(d[i], s[i], ctx);
    }
};

// A value that may be left unset: null in content.
template <class T>
struct Codec<std::optional<T>> {
    static void Read(std::optional<T>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        Codec<T>::Read(v.emplace(), j, ctx);
    }
    static Json Write(const std::optional<T>& v, SaveContext& ctx) { return v ? Codec<T>::Write(*v, ctx) : Json(nullptr); }
    static void Copy(std::optional<T>& d, const std::optional<T>& s, CopyContext& ctx) {
        if (!s) {
            d.reset();
            return;
        }
        if (!d) d.emplace();
        Codec<T>::Copy(*d, *s, ctx);
    }
};

// std::vector<bool> hands out proxies, not bools, so lists of flags need their own codec.
template <>
struct Codec<std::vector<bool>> {
    static void Read(std::vector<bool>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.Fail("expected an array");
        v.assign(j.size(), false);
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_boolean()) {
                ctx.PushPlace(std::to_string(i));
                ctx.Fail("expected true or false");
            }
            v[i] = j[i].get<bool>();
        }
    }
    static Json Write(const std::vector<bool>& v, SaveContext&) {
        Json a = Json::array();
        for (bool b : v) a.push_back(b);
        return a;
    }
    static void Copy(std::vector<bool>& d, const std::vector<bool>& s, CopyContext&) { d = s; }
};

// A nested record with its own Reflect list (not an engine object).
template <Reflected T>
    requires(!std::is_base_of_v<Object, T>)
struct Codec<T> {
    static void Read(T& v, const Json& j, LoadContext& ctx) { ReadFields({&FieldsOf<T>()}, {&v}, j, ctx); }
    static Json Write(const T& v, SaveContext& ctx) {
        Json o = Json::object();
        for (const auto& f : FieldsOf<T>()) o[f->name()] = f->Write(&v, ctx);
        return o;
    }
    static void Copy(T& d, const T& s, CopyContext& ctx) {
        for (const auto& f : FieldsOf<T>()) f->Copy(&d, &s, ctx);
    }
};

// A polymorphic value: {"$type": "Name", ...fields}; null for none.
std::unique_ptr<Polymorphic> ReadPolymorphic(const Json& j, const std::type_info& base, LoadContext& ctx);
Json WritePolymorphic(Polymorphic& value, SaveContext& ctx);
std::unique_ptr<Polymorphic> CopyPolymorphic(Polymorphic& value, CopyContext& ctx);

template <class B>
    requires std::is_base_of_v<Polymorphic, B>
struct Codec<std::unique_ptr<B>> {
    static void Read(std::unique_ptr<B>& v, const Json& j, LoadContext& ctx) {
        auto p = ReadPolymorphic(j, typeid(B), ctx);
        v.reset(p ? dynamic_cast<B*>(p.release()) : nullptr);
    }
    static Json Write(const std::unique_ptr<B>& v, SaveContext& ctx) {
        return v ? WritePolymorphic(*v, ctx) : Json(nullptr);
    }
    static void Copy(std::unique_ptr<B>& d, const std::unique_ptr<B>& s, CopyContext& ctx) {
        d.reset(s ? dynamic_cast<B*>(CopyPolymorphic(*s, ctx).release()) : nullptr);
    }
};

template <class T>
struct Codec<Ref<T>> {
    static void Read(Ref<T>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        Object* o = ctx.ResolveReference(j, typeid(T));
        T* target = dynamic_cast<T*>(o);
        if (o && !target)
            ctx.Fail("the reference " + j.dump() + " leads to a " + o->TypeName() + ", not a " +
                     TypeRegistry::NameOf(typeid(T)));
        v = target;
    }
    static Json Write(const Ref<T>& v, SaveContext& ctx) {
        T* p = v.get();
        if (!p) return nullptr;
        const Object* o;
        if constexpr (std::is_base_of_v<Object, T>)
            o = p;
        else
            o = dynamic_cast<const Object*>(p);
        return ctx.ReferenceTo(*o);
    }
    static void Copy(Ref<T>& d, const Ref<T>& s, CopyContext& ctx) {
        T* p = s.get();
        if (!p) {
            d = nullptr;
            return;
        }
        Object* o;
        if constexpr (std::is_base_of_v<Object, T>)
            o = p;
        else
            o = dynamic_cast<Object*>(p);
        d = dynamic_cast<T*>(ctx.Remap(o));
    }
};

// ---- registration ---------------------------------------------------------------------------------------

template <class T>
constexpr int CreationPriorityOf() {
    if constexpr (requires { T::kCreationPriority; })
        return T::kCreationPriority;
    else
        return 0;
}

class DataAsset;

template <class T, class Base>
struct TypeRegistrar {
    TypeRegistrar(const char* contentName) {
        static_assert(std::is_base_of_v<Polymorphic, T>);
        TypeInfo info(typeid(T), typeid(Base));
        info.contentName = contentName;
        std::string_view simple(contentName);
        if (auto dot = simple.find_last_of('.'); dot != std::string_view::npos) simple.remove_prefix(dot + 1);
        info.name = std::string(simple);
        info.priority = CreationPriorityOf<T>();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [] { return std::unique_ptr<Polymorphic>(std::make_unique<T>()); };
        info.upcast = [](Polymorphic* p) -> void* { return static_cast<T*>(p); };
        if constexpr (Reflected<T>) info.fields = &FieldsOf<T>();
        if constexpr (requires { T::RegisterMessages(info.messages); }) T::RegisterMessages(info.messages);
        info.kind = std::is_base_of_v<Component, T>   ? TypeKind::Component
                    : std::is_base_of_v<DataAsset, T> ? TypeKind::Asset
                                                      : TypeKind::Record;
        Finish(info);
    }
    static void Finish(TypeInfo& info) { TypeRegistry::Add(std::move(info)); }
};

}  // namespace engine

#define KESTRUM_CONCAT_INNER(a, b) a##b
#define KESTRUM_CONCAT(a, b) KESTRUM_CONCAT_INNER(a, b)
// Registers Type (derived from Base, or Base == Type for a root record) under its content name.
#define KESTRUM_REGISTER(Type, Base, ContentName) \
    static const ::engine::TypeRegistrar<Type, Base> KESTRUM_CONCAT(kestrumRegistrar_, __COUNTER__){ContentName};

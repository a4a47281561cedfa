#pragma once
// The methods and members that stored callbacks (EventDelegate) reach by name.
//
// C++ cannot look a method up by its name, so every class whose methods templates bind by
// name registers them here once (at start-up or in a test):
//
//     EventMethods::RegisterType<PopupFancy, GamePopupBase>();   // its base, for the base walk
//     EventMethods::RegisterMethod("OnFadeDone", &PopupFancy::OnFadeDone);
//     EventMethods::RegisterField("value", &Slider::value);       // readable by parameters
//
// A lookup starts at the most derived registered type the object is an instance of (so an
// unregistered subclass finds its registered base) and walks up the registered bases. Methods
// may take parameters of any copyable type; a method that returns a value can be registered,
// and the callback that names it refuses it when it resolves. Main thread only.

#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/object.hpp"
#include "ui_framework/effects/tweeners/type_name.hpp"

/// A stored argument that does not fit the parameter it is passed to.
class EventArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class EventMethods {
public:
    /// A method callable by name.
    struct Method {
        std::string name;
        bool returnsVoid = true;
        std::vector<std::type_index> parameterTypes;
        /// Calls the method on `target` with one value per parameter; throws EventArgumentError
        /// when a value does not fit.
        std::function<void(eng::Object* target, const std::vector<std::any>& args)> invoke;
    };
    /// Reads a field or property of an object.
    using Getter = std::function<std::any(const eng::Object* object)>;

    /// Declares T (and its base, for the walk up); registering methods declares T on its own, and a
    /// base once declared stays.
    template <class T, class Base = void>
    static void RegisterType() {
        static_assert(std::is_base_of_v<eng::Object, T>, "callbacks reach scene objects only");
        std::optional<std::type_index> base;
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, T>, "Base must be a base of T");
            RegisterType<Base>();
            base = std::type_index(typeid(Base));
        }
        Declare(typeid(T), &IsInstance<T>, base);
    }

    /// Registers `method` of T under `name` (a later registration under the same name replaces it).
    template <class T, class R, class... A>
    static void RegisterMethod(std::string name, R (T::*method)(A...)) {
        AddMethod<T, R, A...>(std::move(name), [method](T* t, auto&&... args) -> void {
            (t->*method)(std::forward<decltype(args)>(args)...);
        });
    }
    /// Registers a const `method` of T under `name`.
    template <class T, class R, class... A>
    static void RegisterMethod(std::string name, R (T::*method)(A...) const) {
        AddMethod<T, R, A...>(std::move(name), [method](T* t, auto&&... args) -> void {
            (t->*method)(std::forward<decltype(args)>(args)...);
        });
    }
    /// Registers a data member of T that parameters can read by `name`.
    template <class T, class V>
    static void RegisterField(std::string name, V T::*field) {
        RegisterType<T>();
        AddMember(typeid(T), std::move(name), [field](const eng::Object* o) -> std::any {
            return std::any(dynamic_cast<const T*>(o)->*field);
        });
    }
    /// Registers a getter of T that parameters can read by `name`.
    template <class T, class V>
    static void RegisterProperty(std::string name, V (T::*getter)() const) {
        RegisterType<T>();
        AddMember(typeid(T), std::move(name), [getter](const eng::Object* o) -> std::any {
            return std::any(std::remove_cvref_t<V>((dynamic_cast<const T*>(o)->*getter)()));
        });
    }

    /// The method `name` on the object's type or its nearest registered base that has one, or null.
    static std::shared_ptr<const Method> FindMethod(const eng::Object* target, std::string_view name);
    /// The reader of field or property `name` on the object's type or its bases; empty when none.
    static Getter FindMember(const eng::Object* object, std::string_view name);
    /// The object's own (most derived) type name, for log lines.
    static std::string TypeNameOf(const eng::Object* object);

    /// The stored value `v` as a parameter of type A: an empty value gives A's default, an
    /// object gives a pointer of a matching type; anything else must be an A.
    template <class A>
    static std::remove_cvref_t<A> ArgAs(const std::any& v, size_t index) {
        using D = std::remove_cvref_t<A>;
        if (!v.has_value()) {
            if constexpr (std::is_default_constructible_v<D>) return D{};
        } else if (const D* p = std::any_cast<D>(&v)) {
            return *p;
        } else if constexpr (std::is_pointer_v<D>) {
            using Pointee = std::remove_cv_t<std::remove_pointer_t<D>>;
            if constexpr (std::is_base_of_v<eng::Object, Pointee>) {
                if (auto* const* o = std::any_cast<eng::Object*>(&v))
                    if (auto* t = dynamic_cast<D>(*o)) return t;
            }
        }
        throw EventArgumentError("parameter " + std::to_string(index) + " expects " + DemangledTypeName<D>());
    }

private:
    template <class T>
    static bool IsInstance(const eng::Object* o) {
        return dynamic_cast<const T*>(o) != nullptr;
    }

    template <class T, class R, class... A, class Call>
    static void AddMethod(std::string name, Call call) {
        static_assert(((!std::is_lvalue_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>) && ...),
                      "stored callbacks cannot pass non-const references");
        RegisterType<T>();
        auto m = std::make_shared<Method>();
        m->name = name;
        m->returnsVoid = std::is_void_v<R>;
        m->parameterTypes = {std::type_index(typeid(std::remove_cvref_t<A>))...};
        m->invoke = [call](eng::Object* target, const std::vector<std::any>& args) {
            if (args.size() != sizeof...(A)) throw EventArgumentError("wrong number of parameters");
            Invoke<T, A...>(call, dynamic_cast<T*>(target), args, std::index_sequence_for<A...>{});
        };
        AddMethodEntry(typeid(T), std::move(name), std::move(m));
    }

    template <class T, class... A, class Call, size_t... I>
    static void Invoke(const Call& call, T* target, const std::vector<std::any>& args, std::index_sequence<I...>) {
        call(target, ArgAs<A>(args[I], I)...);
    }

    static void Declare(const std::type_info& type, bool (*isInstance)(const eng::Object*),
                        std::optional<std::type_index> base);
    static void AddMethodEntry(const std::type_info& type, std::string name, std::shared_ptr<const Method> method);
    static void AddMember(const std::type_info& type, std::string name, Getter getter);
};

// Declares the public members of a library's class. A member's Velt types follow from the C++ types of its lambda, so
// the two cannot disagree, and only the parameters' names are left to give:
//
//     members.method(u"setPosition", {u"position"}, [](VGLObject& self, ArrayOf<double> position) { ... });
#pragma once

#include "common/Arguments.h"
#include "velt/VGraphics.h"

#include <tuple>

namespace velt {

/// What `loadNames` answers.
constexpr int namesLoaded = 0;
constexpr int askAgainLater = 1;

/// The qualified name of the language class whose native objects are of class T.
template <class T>
constexpr const char16_t* classNameOf = T::className;
template <>
inline constexpr const char16_t* classNameOf<VGraphics> = u"Library.VGX.Graphics";

/// The factory of a class whose native objects are of class T.
template <class T>
VObject* createObject(VClass* cls)
{
    return new T(cls);
}

template <class T>
VClass* classOf()
{
    return libManager->findClass(classNameOf<T>);
}

/// The id of the class that a parameter or a result of type T has in Velt.
template <class T>
u32 classIdOf()
{
    if constexpr (std::is_same_v<T, bool>)
        return libManager->classId_bool();
    else if constexpr (std::is_same_v<T, i32>)
        return libManager->classId_int();
    else if constexpr (std::is_same_v<T, u32>)
        return libManager->classId_uint();
    else if constexpr (std::is_same_v<T, float>)
        return libManager->classId_float();
    else if constexpr (std::is_same_v<T, double>)
        return libManager->classId_double();
    else if constexpr (std::is_same_v<T, StringArgument>)
        return libManager->classId_String();
    else if constexpr (std::is_same_v<T, AnyArray>)
        return libManager->classId_Array();
    else
        return libManager->classIdOfClass(classOf<std::remove_cvref_t<std::remove_pointer_t<T>>>());
}

template <class T>
struct VeltType {
    static VType* make() { return libManager->newType(classIdOf<T>()); }
};

template <class Element>
struct VeltType<ArrayOf<Element>> {
    // A `VTypeArray` begins with its `VType`, which a library can't see.
    static VType* make() { return reinterpret_cast<VType*>(libManager->newArrayTypeOf(VeltType<Element>::make())); }
};

/// The parameters of a member, as the variadic operations of the interface take them.
template <class... Parameters>
struct ParameterList {
    /// Takes exactly one name for each parameter.
    ParameterList(std::conditional_t<true, const char16_t*, Parameters>... given) : names{given...} {}

    /// Calls `add` with the count, followed by each parameter's name and type.
    template <class Add>
    void passTo(Add add) const
    {
        [&]<std::size_t... Index>(std::index_sequence<Index...>)
        {
            std::apply(add, std::tuple_cat(std::tuple(u32{sizeof...(Parameters)}),
                                           std::tuple(names[Index], VeltType<Parameters>::make())...));
        }
        (std::index_sequence_for<Parameters...>{});
    }

    std::array<const char16_t*, sizeof...(Parameters)> names;
};

namespace detail {

template <class Function, class... Parameters>
struct AllParameters {
    using List = ParameterList<Parameters...>;
};

template <class Function, class... All>
struct ParametersAfterReceiver;

template <class Function, class Self, class... Parameters>
struct ParametersAfterReceiver<Function, Self, Parameters...> : AllParameters<Function, Parameters...> {
};

} // namespace detail

template <class Function>
using StaticParameters = typename NativeSignature<Function>::template Apply<detail::AllParameters>::List;
template <class Function>
using InstanceParameters = typename NativeSignature<Function>::template Apply<detail::ParametersAfterReceiver>::List;

class Members {
public:
    explicit Members(VClass* cls) : class_(cls) {}

    template <class Function>
    void constructor(const InstanceParameters<Function>& parameters, Function function)
    {
        parameters.passTo([&](auto... list) {
            libManager->addConstructor(class_, VAccess::Public, nativeInstanceMethod(function), list...);
        });
    }

    template <class Function>
    void method(const char16_t* name, const InstanceParameters<Function>& parameters, Function function)
    {
        add<Function>(&VLibInterface::addInstanceMethod, &VLibInterface::addInstanceVoidMethod, name, parameters,
                      nativeInstanceMethod(function));
    }

    template <class Function>
    void virtualMethod(const char16_t* name, const InstanceParameters<Function>& parameters, Function function)
    {
        add<Function>(&VLibInterface::addVirtualMethod, &VLibInterface::addVirtualVoidMethod, name, parameters,
                      nativeInstanceMethod(function));
    }

    template <class Function>
    void staticMethod(const char16_t* name, const StaticParameters<Function>& parameters, Function function)
    {
        add<Function>(&VLibInterface::addStaticMethod, &VLibInterface::addStaticVoidMethod, name, parameters,
                      nativeStaticMethod(function));
    }

private:
    template <class Function>
    void add(auto withResult, auto withoutResult, const char16_t* name, const auto& parameters, auto native)
    {
        using Result = typename NativeSignature<Function>::Result;
        parameters.passTo([&](auto... list) {
            if constexpr (std::is_void_v<Result>)
                (libManager->*withoutResult)(class_, VAccess::Public, name, native, list...);
            else
                (libManager->*withResult)(class_, VAccess::Public, VeltType<Result>::make(), name, native, list...);
        });
    }

    VClass* class_;
};

template <class T>
Members membersOf()
{
    return Members(classOf<T>());
}

/// No export of a library is called when the runtime shuts down. But the runtime empties the static attributes then,
/// once the program's threads have ended, so an object that only a private one holds learns of it by its destruction.
class ShutdownHook {
public:
    /// For `loadImplementation`.
    void declareIn(VClass* cls);
    /// For `initStaticAttributes`.
    void install(void (*action)()) const;

private:
    VAttribute* attribute_ = nullptr;
};

} // namespace velt

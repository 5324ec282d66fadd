// Turns an ordinary typed lambda into a native method. Unpacking the arguments, checking them for null and for their
// native class, storing the result and reporting a failure are written here, once. A `String` comes as its object base,
// since `VString` is opaque to a library, and the runtime gives its text:
//
//     std::u16string_view textOf(VObject& string)
//     {
//         return libManager->stringChars(reinterpret_cast<VString*>(&string));
//     }
//
//     nativeStaticMethod([](VObject& left, VObject& right) { return textOf(left) == textOf(right); })
//
// A parameter or a result is a number, bool or char16_t; a `Reference`; a `T&` for an object that must be there; a
// `T*` for one that may be null; or any type for which `NativeValue` is specialised. The first parameter of the lambda
// of an instance method is the receiver, such as `VTally& self` for a native class `VTally` of the library's own.
#pragma once

#include "velt/VLibInterface.h"

#include <array>
#include <utility>

namespace velt {

/// Thrown by a native to stop the program with a runtime error. An empty message is not printed.
struct NativeFailure {
    std::u16string message;
    u32 code = NATIVE_ERROR;
};

/// Thrown for a receiver or an argument that is null, or is an object of the wrong native class.
struct NullArgument {};

/// How values of a C++ type lie in an argument block.
template <class T>
struct NativeValue {
    static constexpr u32 size = sizeof(T);
    static T read(const u8* slot) { return load<T>(slot); }
    static void write(void* slot, T value) { store(slot, value); }
};

template <class T>
struct NativeValue<T*> {
    static constexpr u32 size = sizeof(Reference);
    static T* read(const u8* slot) { return of(load<Reference>(slot).object()); }
    static T* of(VObject* object) { return objectAs<std::remove_const_t<T>>(object); }
    static void write(void* slot, T* object) { store(slot, Reference(object)); }
};

template <class T>
struct NativeValue<T&> {
    static constexpr u32 size = sizeof(Reference);
    static T& read(const u8* slot) { return of(load<Reference>(slot).object()); }
    static T& of(VObject* object)
    {
        T* typed = objectAs<std::remove_const_t<T>>(object);
        return typed ? *typed : throw NullArgument{};
    }
};

/// The result and parameter types of a lambda.
template <class Function>
struct NativeSignature : NativeSignature<decltype(&Function::operator())> {
};

template <class Function, class R, class... Ps>
struct NativeSignature<R (Function::*)(Ps...) const> {
    using Result = R;
    template <template <class, class...> class Use>
    using Apply = Use<Function, Ps...>;
};

namespace detail {

/// Reports the NativeFailure or NullArgument in flight and gives its result code. Other exceptions travel on.
u32 reportNativeFailure();

template <class... Parameters, class Call, std::size_t... Index>
decltype(auto) unpackArguments(Call call, [[maybe_unused]] const u8* args, std::index_sequence<Index...>)
{
    [[maybe_unused]] constexpr auto offsets = [] {
        std::array<u32, sizeof...(Parameters) + 1> sums{0, NativeValue<Parameters>::size...};
        for (std::size_t i = 1; i < sums.size(); ++i)
            sums[i] += sums[i - 1];
        return sums;
    }();
    return call(NativeValue<Parameters>::read(args + offsets[Index])...);
}

template <class Result, class... Parameters, class Call>
u32 callNative(Call call, const u8* args, [[maybe_unused]] void* result)
{
    constexpr auto indexes = std::index_sequence_for<Parameters...>{};
    try {
        if constexpr (std::is_void_v<Result>)
            unpackArguments<Parameters...>(call, args, indexes);
        else
            NativeValue<Result>::write(result, unpackArguments<Parameters...>(call, args, indexes));
        return NATIVE_OK;
    } catch (...) {
        return reportNativeFailure();
    }
}

template <class Function, class... Parameters>
struct StaticThunk {
    static u32 withResult(u8* args, void* result)
    {
        return callNative<typename NativeSignature<Function>::Result, Parameters...>(Function{}, args, result);
    }
    static u32 withoutResult(u8* args) { return withResult(args, nullptr); }
};

template <class Function, class... All>
struct InstanceThunk;

template <class Function, class Self, class... Parameters>
struct InstanceThunk<Function, Self, Parameters...> {
    static u32 withResult(VObject* self, u8* args, void* result)
    {
        const auto call = [self](Parameters... values) { return Function{}(NativeValue<Self>::of(self), values...); };
        return callNative<typename NativeSignature<Function>::Result, Parameters...>(call, args, result);
    }
    static u32 withoutResult(VObject* self, u8* args) { return withResult(self, args, nullptr); }
};

template <class Function, template <class, class...> class Thunk>
constexpr auto thunkOf()
{
    using Applied = typename NativeSignature<Function>::template Apply<Thunk>;
    if constexpr (std::is_void_v<typename NativeSignature<Function>::Result>)
        return &Applied::withoutResult;
    else
        return &Applied::withResult;
}

} // namespace detail

/// A VNativeInstanceMethod or VNativeInstanceVoidMethod for a lambda without captures whose first parameter, a `T&`
/// or a `T*`, is the receiver.
template <class Function>
constexpr auto nativeInstanceMethod(Function)
{
    return detail::thunkOf<Function, detail::InstanceThunk>();
}

/// A VNativeStaticMethod or VNativeStaticVoidMethod for a lambda without captures.
template <class Function>
constexpr auto nativeStaticMethod(Function)
{
    return detail::thunkOf<Function, detail::StaticThunk>();
}

} // namespace velt

// Declares the members of a core class. A native is an ordinary lambda, as "velt/Native.h" describes, and the member's
// parameter and result types are read off its C++ signature:
//
//     members.method(u"getMemorySize", {}, [](const VArray& array) { return array.byteSize(); });
#pragma once

#include "corelib/InPlaceCalls.h"
#include "model/VClassRegistry.h"

#include <span>

namespace velt {

/// The primitives that have no C++ type of their own. A `BoolByte` is a `bool` with its byte kept as it is. A
/// `MethodValue` and a `TypeValue` can be any 32 bits.
enum class BoolByte : u8 {};
enum class MethodValue : u32 {};
enum class TypeValue : u32 {};

/// The class of the language that a C++ type stands for.
template <class T>
inline constexpr u32 classIdOf = T::classId;

// clang-format off
template <> inline constexpr u32 classIdOf<void> = coreClasses::voidId;
template <> inline constexpr u32 classIdOf<bool> = coreClasses::boolId;
template <> inline constexpr u32 classIdOf<BoolByte> = coreClasses::boolId;
template <> inline constexpr u32 classIdOf<char16_t> = coreClasses::charId;
template <> inline constexpr u32 classIdOf<u8> = coreClasses::byteId;
template <> inline constexpr u32 classIdOf<i8> = coreClasses::sbyteId;
template <> inline constexpr u32 classIdOf<u16> = coreClasses::ushortId;
template <> inline constexpr u32 classIdOf<i16> = coreClasses::shortId;
template <> inline constexpr u32 classIdOf<u32> = coreClasses::uintId;
template <> inline constexpr u32 classIdOf<i32> = coreClasses::intId;
template <> inline constexpr u32 classIdOf<u64> = coreClasses::ulongId;
template <> inline constexpr u32 classIdOf<i64> = coreClasses::longId;
template <> inline constexpr u32 classIdOf<float> = coreClasses::floatId;
template <> inline constexpr u32 classIdOf<double> = coreClasses::doubleId;
template <> inline constexpr u32 classIdOf<MethodValue> = coreClasses::methodId;
template <> inline constexpr u32 classIdOf<TypeValue> = coreClasses::typeId;
template <> inline constexpr u32 classIdOf<VObject> = coreClasses::Object;
template <> inline constexpr u32 classIdOf<VArray> = coreClasses::Array;
template <> inline constexpr u32 classIdOf<VString> = coreClasses::String;
// clang-format on

/// Specialise it for a type that is more than a class.
template <class T>
TypePtr veltTypeOf()
{
    return makeType(classIdOf<T>);
}

/// A member that the class refuses is reported by the class, and left out.
class Members {
public:
    using Name = std::u16string_view;
    using ParameterNames = std::initializer_list<Name>;

    explicit Members(u32 classId) : class_(VClassRegistry::classAt(classId)) {}

    template <class T>
    VAttribute* instanceConstant(Name name)
    {
        return class_.addInstanceConstant(VAccess::Public, classIdOf<T>, name);
    }
    template <class T>
    VAttribute* staticConstant(Name name)
    {
        return class_.addStaticConstant(VAccess::Public, classIdOf<T>, name);
    }

    template <class Native>
    void constructor(ParameterNames names, Native native)
    {
        inPlace(addConstructor(nativeInstanceMethod(native), names, instanceSignature<Native>),
                inPlaceInstanceHandler<Native>());
    }
    template <class Native>
    void method(Name name, ParameterNames names, Native native)
    {
        inPlace(add(name, nativeInstanceMethod(native), names, instanceSignature<Native>),
                inPlaceInstanceHandler<Native>());
    }
    template <class Native>
    void virtualMethod(Name name, ParameterNames names, Native native)
    {
        inPlace(addVirtual(name, nativeInstanceMethod(native), names, instanceSignature<Native>),
                inPlaceInstanceHandler<Native>());
    }
    template <class Native>
    void staticMethod(Name name, ParameterNames names, Native native)
    {
        inPlace(add(name, nativeStaticMethod(native), names, staticSignature<Native>), inPlaceStaticHandler<Native>());
    }
    template <class Native>
    void unaryOperator(Name token, Native native)
    {
        inPlace(addOperator(token, nativeInstanceMethod(native), instanceSignature<Native>),
                inPlaceInstanceHandler<Native>());
    }
    template <class Native>
    void binaryOperator(Name token, Native native)
    {
        inPlace(addOperator(token, nativeInstanceMethod(native), instanceSignature<Native>),
                inPlaceInstanceHandler<Native>());
    }

private:
    using TypeMaker = TypePtr (*)();
    /// The result's type, then those of the parameters.
    using Signature = std::span<const TypeMaker>;

    template <class Native, class... Parameters>
    struct StaticTypes {
        template <class T>
        static constexpr TypeMaker maker = &veltTypeOf<std::remove_cvref_t<std::remove_pointer_t<T>>>;
        static constexpr std::array makers{maker<typename NativeSignature<Native>::Result>, maker<Parameters>...};
    };
    template <class Native, class... All>
    struct InstanceTypes;
    template <class Native, class Self, class... Parameters>
    struct InstanceTypes<Native, Self, Parameters...> : StaticTypes<Native, Parameters...> {
    };

    template <class Native>
    static constexpr Signature staticSignature = NativeSignature<Native>::template Apply<StaticTypes>::makers;
    template <class Native>
    static constexpr Signature instanceSignature = NativeSignature<Native>::template Apply<InstanceTypes>::makers;

    static VParamList parametersOf(ParameterNames names, Signature signature);

    // Each gives whether the class took the member.
    bool addConstructor(VNativeInstanceVoidMethod native, ParameterNames names, Signature signature);
    bool add(Name name, VNativeInstanceMethod native, ParameterNames names, Signature signature);
    bool add(Name name, VNativeInstanceVoidMethod native, ParameterNames names, Signature signature);
    bool add(Name name, VNativeStaticMethod native, ParameterNames names, Signature signature);
    bool add(Name name, VNativeStaticVoidMethod native, ParameterNames names, Signature signature);
    bool addVirtual(Name name, VNativeInstanceMethod native, ParameterNames names, Signature signature);
    bool addOperator(Name token, VNativeInstanceMethod native, Signature signature);
    /// Gives the member just taken its in-place handler.
    void inPlace(bool added, Handler handler);

    VClass& class_;
};

} // namespace velt

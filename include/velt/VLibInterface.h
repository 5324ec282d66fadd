// The only door between a native library and the runtime. A library calls each operation by its position, so their
// order never changes. Texts end with a zero unit, and every type that is handed in becomes the runtime's.
#pragma once

#include "velt/Diagnostics.h"
#include "velt/VObject.h"

#include <string>
#include <vector>

namespace velt {

class VArray;
class VAttribute;
class VBaseClass;
class VInterface;
class VMethodAbstract;
class VNamespace;
class VString;
class VThread;
class VType;
class VTypeArray;
class VTypeMethodRef;
struct FrameList;
struct VFrame;

enum class VAccess : u32 { Public = 0, Private = 1, Protected = 2 };

// The forms of a native method. The arguments lie packed in declaration order, each in the width of its type, and
// the result's slot follows them. Any result code but NATIVE_OK stops the program.
using VNativeInstanceMethod = u32 (*)(VObject* self, u8* args, void* result);
using VNativeInstanceVoidMethod = u32 (*)(VObject* self, u8* args);
using VNativeStaticMethod = u32 (*)(u8* args, void* result);
using VNativeStaticVoidMethod = u32 (*)(u8* args);

constexpr u32 NATIVE_OK = 0;
constexpr u32 NATIVE_CONSOLE_READ_FAILED = 0x80000000;
constexpr u32 NATIVE_NULL_ARGUMENT = 0x80020000;
constexpr u32 NATIVE_ERROR = 0x80020001;

/// Makes the native object of a new instance of `cls`, which may be a subclass of the class that named the factory.
using VObjectFactory = VObject* (*)(VClass* cls);

/// The method that a program's `method` value stands for, or null, in a form that only `VLibInterface` understands.
/// Such a value is 4 bytes wide, and so is no address. The odd number made of it here can't be mistaken for one.
inline VMethodAbstract* methodOfValue(u32 value)
{
    return value ? reinterpret_cast<VMethodAbstract*>(std::uintptr_t{value} << 1 | 1) : nullptr;
}

/// The owner that `addAbstractMethod` takes for an abstract method of a class. A class from `createClass` begins with
/// the interface part that holds its methods, as one from `createInterface` is nothing else.
inline VInterface* abstractMethodOwner(VClass* cls)
{
    return reinterpret_cast<VInterface*>(cls);
}

class VLibInterface {
public:
    virtual ~VLibInterface() = default;

    // Slots 1 to 13. Each `...` stands for `count` pairs of a parameter's name (const char16_t*) and its VType*.
    virtual VAttribute* addInstanceAttribute(VClass* cls, VAccess access, u32 typeClassId, const char16_t* name) = 0;
    virtual VAttribute* addInstanceConstant(VClass* cls, VAccess access, u32 typeClassId, const char16_t* name) = 0;
    virtual VAttribute* addStaticAttribute(VClass* cls, VAccess access, u32 typeClassId, const char16_t* name) = 0;
    virtual VAttribute* addStaticConstant(VClass* cls, VAccess access, u32 typeClassId, const char16_t* name) = 0;
    virtual bool addConstructor(VClass* cls, VAccess access, VNativeInstanceVoidMethod function, u32 count, ...) = 0;
    virtual void pinObject(VObject* object) = 0;
    virtual bool addAbstractMethod(VInterface* owner, VAccess access, VType* returnType, const char16_t* name,
                                   u32 count, ...) = 0;
    virtual bool addInstanceMethod(VClass* cls, VAccess access, VType* returnType, const char16_t* name,
                                   VNativeInstanceMethod function, u32 count, ...) = 0;
    virtual bool addInstanceVoidMethod(VClass* cls, VAccess access, const char16_t* name,
                                       VNativeInstanceVoidMethod function, u32 count, ...) = 0;
    virtual bool addStaticMethod(VClass* cls, VAccess access, VType* returnType, const char16_t* name,
                                 VNativeStaticMethod function, u32 count, ...) = 0;
    virtual bool addStaticVoidMethod(VClass* cls, VAccess access, const char16_t* name,
                                     VNativeStaticVoidMethod function, u32 count, ...) = 0;
    virtual bool addVirtualMethod(VClass* cls, VAccess access, VType* returnType, const char16_t* name,
                                  VNativeInstanceMethod function, u32 count, ...) = 0;
    virtual bool addVirtualVoidMethod(VClass* cls, VAccess access, const char16_t* name,
                                      VNativeInstanceVoidMethod function, u32 count, ...) = 0;

    // Slots 14 to 18. `args` comes from `allocateFrame`, holds the arguments packed in declaration order, and is freed
    // by the call. The status is 0 on success and negative, as an i32, on failure; it is positive when the program has
    // been asked to stop.
    virtual VFrame* appendFrame(FrameList* frames, const VFrame* frame) = 0;
    virtual u32 invokeMethod(VMethodAbstract* method, VObject* self, void* args, void* result) = 0;
    virtual u32 invokeVoidMethod(VMethodAbstract* method, VObject* self, void* args) = 0;
    virtual u32 invokeStaticMethod(VMethodAbstract* method, void* args, void* result) = 0;
    virtual u32 invokeStaticVoidMethod(VMethodAbstract* method, void* args) = 0;

    // Slots 19 to 37. New strings and arrays are not registered yet. An array owns malloc'd data unless it is borrowed.
    virtual bool canOpenWindow() = 0;
    virtual void* clearArray(VArray* array) = 0;
    virtual std::string* toUtf8(std::string* out, const std::u16string* text) = 0;
    // Each sequence in `text` that is not UTF-8 becomes one U+FFFD.
    virtual std::u16string* fromUtf8(std::u16string* out, const std::string* text) = 0;
    virtual VArray* newArrayWithBuffer(void* data, u32 length, u32 elementClassId, bool borrowed) = 0;
    virtual VArray* newArray(void* data, u32 length, u32 elementClassId) = 0;
    virtual u8* allocateFrame(VMethodAbstract* method) = 0;
    virtual VNamespace* createChildNamespace(VNamespace* parent, const char16_t* name) = 0;
    virtual FrameList* newFrameList() = 0;
    virtual VString* newString(const char16_t* text) = 0;
    virtual VType* newType(u32 classId) = 0;
    virtual VTypeArray* newArrayTypeOf(VType* element) = 0;
    virtual VTypeArray* newArrayType(u32 elementClassId) = 0;
    virtual VTypeMethodRef* newMethodRefType(VType* returnType, u32 count, ...) = 0; // `count` times VType*
    virtual VType* newVoidType() = 0;
    virtual VClass* createClass(VNamespace* ns, const char16_t* name, u32 parentClassId, VObjectFactory factory) = 0;
    virtual VInterface* createInterface(VNamespace* ns, const char16_t* name, bool isLibrary) = 0;
    virtual void releaseWindow() = 0;
    virtual void deleteFrameList(FrameList* frames) = 0;

    // Slots 38 to 61: queries.
    virtual u32 arrayLength(VArray* array) = 0;
    virtual u32 arrayByteSize(VArray* array) = 0;
    virtual void* arrayData(VArray* array) = 0;
    virtual VAttribute* referenceAttributeAt(VClass* cls, u32 index) = 0;
    virtual u32 attributeOffset(VAttribute* attribute) = 0;
    virtual bool findClassId(const char16_t* name, u32* classId) = 0;
    virtual u32 classIdOfBase(VBaseClass* descriptor) = 0;
    virtual u32 classIdOfInterface(VInterface* descriptor) = 0;
    virtual u32 classIdOfClass(VClass* descriptor) = 0;
    virtual u32 valueSizeOf(u32 classId) = 0;
    virtual const char16_t* classNameOf(u32 classId) = 0;
    virtual VClass* findClass(const char16_t* name) = 0;
    virtual VClass* getClass(u32 classId) = 0;
    virtual VThread* currentThread() = 0;
    virtual VNamespace* findGlobalNamespace(const char16_t* name) = 0;
    virtual VNamespace* findChildNamespace(VNamespace* parent, const char16_t* name) = 0;
    virtual u32 referenceAttributeCount(VClass* cls) = 0;
    virtual u32 instanceDataSize(VClass* cls) = 0;
    virtual bool instanceDataSizeOf(u32 classId, u32* size) = 0;
    virtual const char16_t* stringChars(VString* string) = 0;
    virtual const std::vector<VMethodAbstract*>* methodTableOf(VClass* cls) = 0;
    virtual void acquireWindow() = 0;
    virtual bool isChildAttribute(VAttribute* attribute) = 0;
    virtual bool isChildAttributeAt(VClass* cls, u32 index) = 0;

    // Slots 62 to 74: errors, the collector, and values of attributes.
    virtual void reportError(const char16_t* className, const char16_t* methodName, const char16_t* message,
                             VErrorKind kind) = 0;
    virtual void reportNullArgument(const char16_t* className, const char16_t* methodName) = 0;
    virtual void registerObject(VObject* object) = 0;
    virtual void unpinObject(VObject* object) = 0;
    virtual bool setInstanceValue64(VAttribute* attribute, VObject* object, const u64* value) = 0;
    virtual bool setStaticInt8(VAttribute* attribute, u8 value) = 0;
    virtual bool checkStaticAttribute(VAttribute* attribute, u32 size) = 0;
    virtual bool setStaticDouble(VAttribute* attribute, double value) = 0;
    virtual bool setStaticFloat(VAttribute* attribute, float value) = 0;
    virtual bool setStaticInt32(VAttribute* attribute, u32 value) = 0;
    virtual bool setStaticInt64(VAttribute* attribute, u64 value) = 0;
    virtual bool setStaticInt16(VAttribute* attribute, u16 value) = 0;
    virtual bool setStaticUInt64(VAttribute* attribute, u64 value) = 0;

    // Slots 75 to 80: output.
    virtual void printNewLine() = 0;
    virtual void printLine(const char16_t* text) = 0;
    virtual void print(const char16_t* text) = 0;
    virtual void printUnsigned(u32 value) = 0;
    virtual std::u16string* stackTraceText(std::u16string* out, const FrameList* frames) = 0;
    virtual std::u16string* methodDeclaration(std::u16string* out, VMethodAbstract* method) = 0;

    // Slots 81 to 114: the ids of the core classes.
    virtual u32 classId_void() = 0;
    virtual u32 classId_Object() = 0;
    virtual u32 classId_bool() = 0;
    virtual u32 classId_byte() = 0;
    virtual u32 classId_char() = 0;
    virtual u32 classId_double() = 0;
    virtual u32 classId_float() = 0;
    virtual u32 classId_int() = 0;
    virtual u32 classId_long() = 0;
    virtual u32 classId_method() = 0;
    virtual u32 classId_sbyte() = 0;
    virtual u32 classId_short() = 0;
    virtual u32 classId_type() = 0;
    virtual u32 classId_uint() = 0;
    virtual u32 classId_ulong() = 0;
    virtual u32 classId_ushort() = 0;
    virtual u32 classId_Boolean() = 0;
    virtual u32 classId_Byte() = 0;
    virtual u32 classId_Char() = 0;
    virtual u32 classId_Double() = 0;
    virtual u32 classId_Float() = 0;
    virtual u32 classId_Integer() = 0;
    virtual u32 classId_Long() = 0;
    virtual u32 classId_Method() = 0;
    virtual u32 classId_SByte() = 0;
    virtual u32 classId_Short() = 0;
    virtual u32 classId_Type() = 0;
    virtual u32 classId_UInteger() = 0;
    virtual u32 classId_ULong() = 0;
    virtual u32 classId_UShort() = 0;
    virtual u32 classId_Array() = 0;
    virtual u32 classId_String() = 0;
    virtual u32 classId_Thread() = 0;
    virtual u32 classId_UserPtr() = 0;
};

/// The interface through which this deliverable's copy of the object base reaches the runtime. A native library sets
/// it in its `initialize`.
extern VLibInterface* libManager;

} // namespace velt

// The runtime's side of the native-library interface. A library's code runs outside the heap, so each operation that
// touches a reference enters it for that moment. Every operation passes the gate of SlotGate.h, and answers a null
// pointer, an id or index out of range and a refusal of the gate alike: as it answers for something missing.
#pragma once

#include "model/CoreClasses.h"
#include "model/VAttribute.h"
#include "velt/VLibInterface.h"

namespace velt {

// Declares no data members: the gate and the window counters are process-wide, so it makes no
// difference through which instance a library calls. The invoke operations answer a refusal with a
// status, the others with null, 0 or false where they return anything.
class VLibManager final : public VLibInterface {
public:
    /// Sets how many windows may be open at a time, none being open yet. Until the first call the limit is 0.
    static void resetWindows(i32 limit);

    VAttribute* addInstanceAttribute(VClass* cls, VAccess access, u32 typeClassId, const char16_t* name) override;
    VAttribute* addInstanceConstant(VClass* cls, VAccess access, u32 typeClassId, const char16_t* name) override;
    VAttribute* addStaticAttribute(VClass* cls, VAccess access, u32 typeClassId, const char16_t* name) override;
    VAttribute* addStaticConstant(VClass* cls, VAccess access, u32 typeClassId, const char16_t* name) override;
    // count is the number of pairs, not of arguments: a count of 2 is followed by four pointers,
    // name, type, name, type. The call takes over each type, also when it answers false.
    bool addConstructor(VClass* cls, VAccess access, VNativeInstanceVoidMethod function, u32 count, ...) override;
    void pinObject(VObject* object) override;
    // A method without a result still needs a type here, such as newVoidType gives, since a null
    // returnType is refused.
    bool addAbstractMethod(VInterface* owner, VAccess access, VType* returnType, const char16_t* name, u32 count,
                           ...) override;
    bool addInstanceMethod(VClass* cls, VAccess access, VType* returnType, const char16_t* name,
                           VNativeInstanceMethod function, u32 count, ...) override;
    bool addInstanceVoidMethod(VClass* cls, VAccess access, const char16_t* name, VNativeInstanceVoidMethod function,
                               u32 count, ...) override;
    bool addStaticMethod(VClass* cls, VAccess access, VType* returnType, const char16_t* name,
                         VNativeStaticMethod function, u32 count, ...) override;
    bool addStaticVoidMethod(VClass* cls, VAccess access, const char16_t* name, VNativeStaticVoidMethod function,
                             u32 count, ...) override;
    bool addVirtualMethod(VClass* cls, VAccess access, VType* returnType, const char16_t* name,
                          VNativeInstanceMethod function, u32 count, ...) override;
    bool addVirtualVoidMethod(VClass* cls, VAccess access, const char16_t* name, VNativeInstanceVoidMethod function,
                              u32 count, ...) override;

    VFrame* appendFrame(FrameList* frames, const VFrame* frame) override;
    // A method is named by its address or by an odd value that carries a number: 11 is 5 * 2 + 1
    // and looks up method 5. A refused call frees args too, with std::free, so the library must
    // neither free the block nor use it again. A null result is allowed and drops the value.
    u32 invokeMethod(VMethodAbstract* method, VObject* self, void* args, void* result) override;
    u32 invokeVoidMethod(VMethodAbstract* method, VObject* self, void* args) override;
    // Passes no receiver on, so a method that is not static is refused here for lack of one.
    u32 invokeStaticMethod(VMethodAbstract* method, void* args, void* result) override;
    u32 invokeStaticVoidMethod(VMethodAbstract* method, void* args) override;

    // Only compares the count with the limit and reserves nothing. The count itself moves in
    // acquireWindow, which does not look at the limit, and in releaseWindow.
    bool canOpenWindow() override;
    void* clearArray(VArray* array) override;
    // Overwrites the caller's string and returns out itself. The call looks at the gate without
    // being counted, since it uses nothing that shutdown frees.
    std::string* toUtf8(std::string* out, const std::u16string* text) override;
    std::u16string* fromUtf8(std::u16string* out, const std::string* text) override;
    // Null data goes with a length of 0 only: a length of 3 without data gives null. newArray is
    // the same with borrowed set to false.
    VArray* newArrayWithBuffer(void* data, u32 length, u32 elementClassId, bool borrowed) override;
    VArray* newArray(void* data, u32 length, u32 elementClassId) override;
    u8* allocateFrame(VMethodAbstract* method) override;
    VNamespace* createChildNamespace(VNamespace* parent, const char16_t* name) override;
    FrameList* newFrameList() override;
    VString* newString(const char16_t* text) override;
    VType* newType(u32 classId) override;
    VTypeArray* newArrayTypeOf(VType* element) override;
    VTypeArray* newArrayType(u32 elementClassId) override;
    VTypeMethodRef* newMethodRefType(VType* returnType, u32 count, ...) override;
    VType* newVoidType() override;
    VClass* createClass(VNamespace* ns, const char16_t* name, u32 parentClassId, VObjectFactory factory) override;
    VInterface* createInterface(VNamespace* ns, const char16_t* name, bool isLibrary) override;
    // The count stops at 0. With one window counted and two threads releasing at once, one stores
    // 0; the other's exchange fails, reads 0 and gives up.
    void releaseWindow() override;
    void deleteFrameList(FrameList* frames) override;

    u32 arrayLength(VArray* array) override;
    u32 arrayByteSize(VArray* array) override;
    // In an array of references, each element that is not null is first kept alive for the calling
    // thread's mutator, because the library reads the raw memory outside the heap. The cost grows
    // with the length.
    void* arrayData(VArray* array) override;
    VAttribute* referenceAttributeAt(VClass* cls, u32 index) override;
    u32 attributeOffset(VAttribute* attribute) override;
    bool findClassId(const char16_t* name, u32* classId) override;
    u32 classIdOfBase(VBaseClass* descriptor) override;
    u32 classIdOfInterface(VInterface* descriptor) override;
    u32 classIdOfClass(VClass* descriptor) override;
    u32 valueSizeOf(u32 classId) override;
    const char16_t* classNameOf(u32 classId) override;
    VClass* findClass(const char16_t* name) override;
    VClass* getClass(u32 classId) override;
    VThread* currentThread() override;
    VNamespace* findGlobalNamespace(const char16_t* name) override;
    VNamespace* findChildNamespace(VNamespace* parent, const char16_t* name) override;
    u32 referenceAttributeCount(VClass* cls) override;
    u32 instanceDataSize(VClass* cls) override;
    bool instanceDataSizeOf(u32 classId, u32* size) override;
    // Points into the string's own text, not at a copy, so the string must stay alive while the
    // library reads.
    const char16_t* stringChars(VString* string) override;
    const std::vector<VMethodAbstract*>* methodTableOf(VClass* cls) override;
    void acquireWindow() override;
    bool isChildAttribute(VAttribute* attribute) override;
    bool isChildAttributeAt(VClass* cls, u32 index) override;

    // className and methodName are ignored: only the message and its kind are reported, and a null
    // message reports nothing.
    void reportError(const char16_t* className, const char16_t* methodName, const char16_t* message,
                     VErrorKind kind) override;
    void reportNullArgument(const char16_t* className, const char16_t* methodName) override;
    // The object may be gone on return: once the gate refuses the call, an object that is neither
    // registered, pinned nor a pool constant is deleted at once.
    void registerObject(VObject* object) override;
    void unpinObject(VObject* object) override;
    // The 8 bytes must end within the instance data: with 16 bytes of it, offset 8 fits exactly
    // and offset 12 is refused. When a reference is replaced, the old one is kept alive first and
    // the new one goes in through storeReference.
    bool setInstanceValue64(VAttribute* attribute, VObject* object, const u64* value) override;
    // The setters check the width of the value against the room left, not against the attribute's
    // type, for which there is checkStaticAttribute. In a static block of 8 bytes, offset 7 takes
    // one byte here, while setStaticInt16 refuses it, as 7 + 2 is 9.
    bool setStaticInt8(VAttribute* attribute, u8 value) override;
    bool checkStaticAttribute(VAttribute* attribute, u32 size) override;
    bool setStaticDouble(VAttribute* attribute, double value) override;
    bool setStaticFloat(VAttribute* attribute, float value) override;
    bool setStaticInt32(VAttribute* attribute, u32 value) override;
    bool setStaticInt64(VAttribute* attribute, u64 value) override;
    bool setStaticInt16(VAttribute* attribute, u16 value) override;
    bool setStaticUInt64(VAttribute* attribute, u64 value) override;

    void printNewLine() override;
    void printLine(const char16_t* text) override;
    void print(const char16_t* text) override;
    void printUnsigned(u32 value) override;
    std::u16string* stackTraceText(std::u16string* out, const FrameList* frames) override;
    std::u16string* methodDeclaration(std::u16string* out, VMethodAbstract* method) override;

    // These ids are constants that pass through the gate. While the gate admits only the thread
    // that shuts down, that thread still gets the real ids and the others get 0; once the gate is
    // closed, every thread gets 0.
    u32 classId_void() override { return coreClassId(coreClasses::voidId); }
    u32 classId_Object() override { return coreClassId(coreClasses::Object); }
    u32 classId_bool() override { return coreClassId(coreClasses::boolId); }
    u32 classId_byte() override { return coreClassId(coreClasses::byteId); }
    u32 classId_char() override { return coreClassId(coreClasses::charId); }
    u32 classId_double() override { return coreClassId(coreClasses::doubleId); }
    u32 classId_float() override { return coreClassId(coreClasses::floatId); }
    u32 classId_int() override { return coreClassId(coreClasses::intId); }
    u32 classId_long() override { return coreClassId(coreClasses::longId); }
    u32 classId_method() override { return coreClassId(coreClasses::methodId); }
    u32 classId_sbyte() override { return coreClassId(coreClasses::sbyteId); }
    u32 classId_short() override { return coreClassId(coreClasses::shortId); }
    u32 classId_type() override { return coreClassId(coreClasses::typeId); }
    u32 classId_uint() override { return coreClassId(coreClasses::uintId); }
    u32 classId_ulong() override { return coreClassId(coreClasses::ulongId); }
    u32 classId_ushort() override { return coreClassId(coreClasses::ushortId); }
    u32 classId_Boolean() override { return coreClassId(coreClasses::Boolean); }
    u32 classId_Byte() override { return coreClassId(coreClasses::Byte); }
    u32 classId_Char() override { return coreClassId(coreClasses::Char); }
    u32 classId_Double() override { return coreClassId(coreClasses::Double); }
    u32 classId_Float() override { return coreClassId(coreClasses::Float); }
    u32 classId_Integer() override { return coreClassId(coreClasses::Integer); }
    u32 classId_Long() override { return coreClassId(coreClasses::Long); }
    u32 classId_Method() override { return coreClassId(coreClasses::Method); }
    u32 classId_SByte() override { return coreClassId(coreClasses::SByte); }
    u32 classId_Short() override { return coreClassId(coreClasses::Short); }
    u32 classId_Type() override { return coreClassId(coreClasses::Type); }
    u32 classId_UInteger() override { return coreClassId(coreClasses::UInteger); }
    u32 classId_ULong() override { return coreClassId(coreClasses::ULong); }
    u32 classId_UShort() override { return coreClassId(coreClasses::UShort); }
    u32 classId_Array() override { return coreClassId(coreClasses::Array); }
    u32 classId_String() override { return coreClassId(coreClasses::String); }
    u32 classId_Thread() override { return coreClassId(coreClasses::Thread); }
    u32 classId_UserPtr() override { return coreClassId(coreClasses::UserPtr); }

private:
    // Behind addInstanceAttribute and addStaticAttribute, which differ in kind alone. The two
    // operations for constants don't come through here, because they leave the making of the
    // attribute to VClass.
    static VAttribute* addAttribute(VClass* cls, VAccess access, u32 typeClassId, const char16_t* name,
                                    VeltAttributeType kind);
    /// Null for an id beyond the class table.
    static VBaseClass* descriptorAt(u32 classId);
    /// 0, the id of no class that a library can use, once shutdown has begun.
    static u32 coreClassId(u32 classId);
};

} // namespace velt

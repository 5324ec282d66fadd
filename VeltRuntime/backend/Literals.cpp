#include "backend/Literals.h"

#include "backend/CodeBuilder.h"
#include "velt/Text.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace velt {
namespace {

using namespace coreClasses;

struct IntegerType {
    u32 classId;
    SizeSuffix suffix;
    bool isSigned;
    u64 largest;
};

template <class T>
constexpr IntegerType integerType(u32 classId, SizeSuffix suffix)
{
    return {classId, suffix, std::is_signed_v<T>, std::numeric_limits<T>::max()};
}

constexpr std::array integerTypes{
    integerType<i8>(sbyteId, SizeSuffix::Byte),   integerType<u8>(byteId, SizeSuffix::Byte),
    integerType<i16>(shortId, SizeSuffix::Short), integerType<u16>(ushortId, SizeSuffix::Short),
    integerType<i32>(intId, SizeSuffix::Int),     integerType<u32>(uintId, SizeSuffix::Int),
    integerType<i64>(longId, SizeSuffix::Long),   integerType<u64>(ulongId, SizeSuffix::Long),
};

bool admits(const IntegerType& type, const IntegerConstant& value)
{
    if (value.sizeSuffix != SizeSuffix::None && value.sizeSuffix != type.suffix)
        return false;
    if (value.negative)
        return type.isSigned && value.magnitude <= type.largest + 1;
    return !(type.isSigned && value.unsignedSuffix) && value.magnitude <= type.largest;
}

std::vector<u32> classesOf(const IntegerConstant& value)
{
    std::vector<u32> classIds;
    classIds.reserve(integerTypes.size() + 2);
    for (const IntegerType& type : integerTypes) {
        if (admits(type, value))
            classIds.push_back(type.classId);
    }
    if (value.sizeSuffix == SizeSuffix::None && !value.unsignedSuffix)
        classIds.insert(classIds.end(), {floatId, doubleId});
    return classIds;
}

void emitFloating(const VType& type, double value, CodeBuilder& code)
{
    if (type.classId() == floatId)
        code.emit(OP_PUSH_U32, static_cast<float>(value));
    else
        code.emit(OP_PUSH_U64, value);
}

} // namespace

VLiteralExp::VLiteralExp(SourcePosition source, const std::vector<u32>& classIds) : VExpression(source, VTypeList())
{
    candidateTypes_.reserve(classIds.size());
    for (const u32 classId : classIds)
        candidateTypes_.add(makeType(classId, VConstKind::ConstC));
}

bool VLiteralExp::chooseFirst(std::initializer_list<u32> classIds, const VTypeList* acceptable)
{
    return std::any_of(classIds.begin(), classIds.end(), [&](u32 classId) {
        return (!acceptable || acceptable->containsClass(classId)) && chooseType(VType(classId));
    });
}

VLiteralExpBoolean::VLiteralExpBoolean(SourcePosition source, bool value)
    : Cloneable(source, std::vector<u32>{boolId}), value_(value)
{
}

bool VLiteralExpBoolean::emit(CodeBuilder& code) const
{
    code.emitConstant(chosenType(), value_);
    return true;
}

VLiteralExpCharacter::VLiteralExpCharacter(SourcePosition source, char16_t value)
    : Cloneable(source, std::vector<u32>{charId}), value_(value)
{
}

bool VLiteralExpCharacter::emit(CodeBuilder& code) const
{
    code.emitConstant(chosenType(), value_);
    return true;
}

VLiteralExpString::VLiteralExpString(SourcePosition source, std::u16string text)
    : Cloneable(source, std::vector<u32>{String}), text_(std::move(text))
{
}

bool VLiteralExpString::emit(CodeBuilder& code) const
{
    const std::optional<u16> index = compileState.currentCompileClass->addPoolString(text_);
    if (index)
        code.emit(OP_PUSH_STRING, *index);
    return index.has_value();
}

VLiteralExpFloat::VLiteralExpFloat(SourcePosition source, double value, bool floatSuffix)
    : Cloneable(source, floatSuffix ? std::vector<u32>{doubleId, floatId} : std::vector<u32>{doubleId}), value_(value)
{
}

bool VLiteralExpFloat::resolve(const VTypeList* acceptable)
{
    if (chooseFirst({doubleId, floatId}, acceptable))
        return true;
    if (acceptable->containsClass(floatId))
        reportExpressionError(u"A DOUBLE CANNOT BE USED AS A FLOAT", *this);
    return false;
}

bool VLiteralExpFloat::emit(CodeBuilder& code) const
{
    emitFloating(chosenType(), value_, code);
    return true;
}

VLiteralExpInteger::VLiteralExpInteger(SourcePosition source, IntegerConstant value)
    : Cloneable(source, classesOf(value)), value_(value)
{
}

bool VLiteralExpInteger::resolve(const VTypeList* acceptable)
{
    if (!acceptable)
        return chooseFirst({intId, uintId, longId, ulongId, doubleId}, nullptr);
    return chooseFirst({intId, sbyteId, byteId, shortId, ushortId, uintId, longId, ulongId, floatId, doubleId},
                       acceptable);
}

bool VLiteralExpInteger::emit(CodeBuilder& code) const
{
    const VType& type = chosenType();
    const auto magnitude = static_cast<double>(value_.magnitude);
    if (type.classId() == floatId || type.classId() == doubleId)
        emitFloating(type, value_.negative ? -magnitude : magnitude, code);
    else
        code.emitConstant(type, value_.bits());
    return true;
}

std::u16string VLiteralExpInteger::heading() const
{
    return concatStrings(u"VLiteralExpInteger: type = ", chosenType().toString(), u", value = ",
                         value_.negative ? u"-" : u"", decimalText(value_.magnitude));
}

VNull::VNull(SourcePosition source) : Cloneable(source)
{
    candidateTypes_.add(makeType(methodId));
}

bool VNull::resolve(const VTypeList* acceptable)
{
    if (!acceptable)
        return true;
    const bool wantsObject = std::any_of(acceptable->begin(), acceptable->end(), std::mem_fn(&VType::isReference));
    const bool wantsMethod = acceptable->containsClass(methodId);
    if (wantsObject && wantsMethod)
        return reportExpressionError(u"UNABLE TO DETERMINE \"NULL\" TYPE (AMBIGUOUS CASE)", *this);
    return (wantsObject || wantsMethod) && chooseType(VType(wantsMethod ? methodId : voidId));
}

bool VNull::emit(CodeBuilder& code) const
{
    if (chosenType().isVoid())
        code.emit(OP_PUSH_NULL);
    else
        code.emitConstant(chosenType(), 0);
    return true;
}

bool isNullLiteral(const VExpression& node)
{
    return typeid(node) == typeid(VNull);
}

} // namespace velt

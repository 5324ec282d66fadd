// The classes of `Velt.Lang`. Start-up creates them in this order, so their ids are constants.
#pragma once

#include "velt/Basics.h"

namespace velt::coreClasses {

// The primitives carry the suffix Id, since their names are keywords of C++.
enum : u32 {
    voidId,
    Object,
    boolId,
    byteId,
    charId,
    doubleId,
    floatId,
    intId,
    longId,
    methodId,
    sbyteId,
    shortId,
    typeId,
    uintId,
    ulongId,
    ushortId,
    Boolean,
    Byte,
    Char,
    Double,
    Float,
    Integer,
    Long,
    Method,
    SByte,
    Short,
    Type,
    UInteger,
    ULong,
    UShort,
    Array,
    Exception,
    ExceptionDivideByZero,
    ExceptionIndexOutOfRange,
    ExceptionNullReference,
    InputStream,
    OutputStream,
    Stream,
    String,
    Thread,
    IRun,
    UserPtr,
    count,
};

} // namespace velt::coreClasses

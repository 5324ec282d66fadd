#include "corelib/Streams.h"

#include "corelib/VNumber.h"
#include "platform/Terminal.h"
#include "velt/Text.h"

#include <iostream>

namespace velt {
namespace {

/// The UTF-8 of one write. Short ASCII text, which most is, needs no allocation.
class OutputBytes {
public:
    OutputBytes(std::u16string_view text, bool endsLine)
    {
        if (text.size() < ascii_.size() && std::ranges::all_of(text, [](char16_t unit) { return unit < 0x80; })) {
            *std::ranges::copy(text, ascii_.data()).out = '\n';
            bytes_ = {ascii_.data(), text.size() + 1};
        } else {
            bytes_ = converted_ = toUtf8(text) + '\n';
        }
        bytes_.remove_suffix(endsLine ? 0 : 1);
    }

    std::string_view view() const { return bytes_; }

private:
    std::array<char, 256> ascii_;
    std::string converted_;
    std::string_view bytes_;
};

void writeValue(const VOutputStream& stream, char16_t unit, bool endsLine)
{
    stream.write({&unit, 1}, endsLine);
}

void writeValue(const VOutputStream& stream, const VChar& unit, bool endsLine)
{
    writeValue(stream, unit.value(), endsLine);
}

void writeValue(const VOutputStream& stream, const VString& string, bool endsLine)
{
    stream.write(string.terminatedText(), endsLine);
}

/// `write` or `writeLine`, with one overload for each kind of value.
template <bool endsLine, class... Values>
struct WritersOf {
    static constexpr Members::Name name = endsLine ? u"writeLine" : u"write";

    static void addMethods(Members& members) { (addMethod<Values>(members), ...); }
    static void addStaticMethods(Members& members) { (addStaticMethod<Values>(members), ...); }

    template <class Value>
    static void addMethod(Members& members)
    {
        members.method(name, {u"value"},
                       [](const VOutputStream& self, Value value) { writeValue(self, value, endsLine); });
    }

    template <class Value>
    static void addStaticMethod(Members& members)
    {
        members.staticMethod(name, {u"value"}, [](Value value) { writeValue(VStream::out(), value, endsLine); });
    }
};

template <bool endsLine>
using Writers = WritersOf<endsLine, char16_t, const VChar&, const VString&>;

/// A request to stop is for the thread's next instruction, so the read waits for its line, and the end of the program
/// waits for the read.
std::u16string readConsoleLine()
{
    const BlockingRegion blocking;
    std::cout.flush(); // A prompt must be seen before its answer is awaited.
    if (const auto line = platform::readTerminalLine())
        return fromUtf8Replacing(*line);
    throw NativeFailure{u"", NATIVE_CONSOLE_READ_FAILED};
}

char16_t readChar()
{
    const std::u16string line = readConsoleLine();
    return line.empty() ? u'\0' : line.front();
}

VString* readLine()
{
    return VString::make(untilTerminator(readConsoleLine()));
}

template <class T, class... Arguments>
void setStream(const VAttribute& attribute, Arguments... arguments)
{
    store(attribute.staticAddress(), Reference(makeObject<T>(VClassRegistry::classAt(T::classId), arguments...)));
}

} // namespace

void VOutputStream::loadImplementation()
{
    Members members(classId);
    Writers<false>::addMethods(members);
    Writers<true>::addMethods(members);
}

void VOutputStream::write(std::u16string_view text, bool endsLine) const
{
    std::ostream& stream = stream_ ? *stream_ : throw NullArgument{};
    const OutputBytes bytes(text, endsLine);
    // A full pipe can keep the thread waiting for any length of time.
    const BlockingRegion blocking;
    stream.write(bytes.view().data(), std::ssize(bytes.view()));
    if (endsLine)
        stream.flush();
    // A stream that has failed drops every later write, so a program that went on would write for ever into nothing.
    if (!stream)
        throw NativeFailure{u"ERROR WRITING TO THE OUTPUT STREAM"};
}

void VInputStream::loadImplementation()
{
    Members members(classId);
    members.method(u"readChar", {}, [](const VInputStream&) { return readChar(); });
    members.method(u"readLine", {}, [](const VInputStream&) { return readLine(); });
}

void VStream::loadImplementation()
{
    Members members(classId);
    errAttribute = members.staticConstant<VOutputStream>(u"err");
    inAttribute = members.staticConstant<VInputStream>(u"in");
    outAttribute = members.staticConstant<VOutputStream>(u"out");
    members.staticMethod(u"readChar", {}, [] { return readChar(); });
    members.staticMethod(u"readLine", {}, [] { return readLine(); });
    Writers<false>::addStaticMethods(members);
    Writers<true>::addStaticMethods(members);
}

void VStream::initStaticAttributes()
{
    setStream<VOutputStream>(*errAttribute, &std::cerr);
    setStream<VInputStream>(*inAttribute);
    setStream<VOutputStream>(*outAttribute, &std::cout);
}

const VOutputStream& VStream::out()
{
    const VOutputStream* stream = NativeValue<VOutputStream*>::read(outAttribute->staticAddress());
    return stream ? *stream : throw NativeFailure{u"NULL OUTPUT STREAM ATTRIBUTE"};
}

} // namespace velt

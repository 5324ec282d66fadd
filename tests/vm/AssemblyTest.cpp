/*
 * Turns instruction text into bytecode, puts it in place of a method's body in a small compiled
 * program, and runs that program. The constructor compiles the program, assemble replaces the
 * body, and run then prepares and calls it. encode splits the text and asks operandValue for each
 * operand; both share labels_, which keeps its entries from one assemble to the next.
 */
#include "AssemblyTest.h"

#include "model/VNamespace.h"
#include "velt/Text.h"
#include "vm/Program.h"
#include "vm/VExecutionContext.h"

#include <algorithm>
#include <sstream>

namespace velt::test {
namespace {

// The attributes of Test take 1, 2, 4 and 8 bytes without padding, so box lies at offset 15.
constexpr std::string_view program = R"(
    interface ISized { public int size(); }
    interface IScaled { public int scaled(int factor); }
    class Box : ISized, IScaled {
        private int secret;
        public byte small;
        public Box next;
        public Box(int content) { secret = content; }
        public int size() { return secret; }
        public int scaled(int factor) { return secret * factor; }
        public int twice() { return 2 * secret; }
        private static int hidden() { return 0; }
    }
    class Crate : Box {
        public Crate() : Box(9) {}
        public int size() { return 11; }
    }
    class Tin : ISized {
        public Tin() {}
        public int size() { return 7; }
    }
    class Test {
        byte one; short two; int four; long eight; Box box;
        static byte staticOne; static short staticTwo; static int staticFour; static long staticEight;
        static Box staticBox;
        static Array anyArray;
        static method anyMethod;
        static int(static)() staticReference;
        public static long run() { String pooled = "pooled"; return new Test().onSelf(); }
        public long onSelf() { return 0; }
        public Test itself() { return null; }
        static int four() { return 4; }
        public virtual int three() { return 3; }
        public int five() { return 5; }
        static int minus(int left, int right) { return left - right; }
        static int sizeOf(Box box) { return box.size(); }
        static int sizeOfSized(ISized sized) { return sized.size(); }
        static Box boxed() { return new Box(4); }
    })";

VBaseClass& classNamed(const std::string& name)
{
    return *findClassBySimpleName(fromUtf8Replacing(name)).found;
}

u32 memberIndex(const std::string& word, VOperandKind kind)
{
    const std::size_t dot = word.find('.');
    const std::size_t hash = word.find('#');
    VBaseClass& owner = classNamed(word.substr(0, dot));
    // In "Foo.get#1" dot is 3 and hash is 7, which leaves "get". Without a hash, npos makes the
    // length run past the end, and substr stops at the last character.
    const std::u16string name = fromUtf8Replacing(word.substr(dot + 1, hash - dot - 1));
    if (kind == OPERAND_ATTRIBUTE)
        return owner.asClass()->findAttribute(name)->index();
    return owner.methodsNamed(name)[hash == std::string::npos ? 0 : std::stoul(word.substr(hash + 1))]->index();
}

} // namespace

AssemblyTest::AssemblyTest()
{
    EXPECT_TRUE(compile(program));
}

void AssemblyTest::assemble(std::string_view text, std::u16string_view methodName)
{
    method = static_cast<VMethodBytecode*>(classNamed("Test").methodsNamed(methodName)[0]);
    // Two references of 8 bytes and 32 bytes for numbers make 48, so the numbers start at 16.
    method->frameRefs = 2;
    method->frameSize = 48;
    method->localTypes.clear();
    // The first pass finds the labels.
    encode(text);
    // A label further on may read as 0 in the first pass. Operand widths don't depend on values,
    // so each label keeps its offset and the second pass has them right.
    method->setBytecode(encode(text));
}

CodeVector AssemblyTest::encode(std::string_view text)
{
    CodeVector code;
    std::istringstream lines{std::string(text)};
    for (std::string line, word; std::getline(lines, line, ';');) {
        std::istringstream words(line);
        while (words >> word && word.back() == ':')
            labels_[word] = static_cast<u32>(code.size());
        if (!words)
            continue;
        const auto named = std::ranges::find(opcodeNames, "OP_" + word);
        if (named == opcodeNames.end()) {
            code.push_back(static_cast<u8>(std::stoul(word)));
            continue;
        }
        const auto opcode = static_cast<VOpcode>(named - opcodeNames.begin());
        code.push_back(opcode);
        for (const VOperandKind kind : opcodeOperandKinds[opcode]) {
            const std::size_t start = code.size();
            // Grown before the value is worked out, so that code.size() is the offset behind this
            // operand, from which jumps count.
            code.resize(start + operandWidth(kind));
            const u64 value = words >> word ? operandValue(word, opcode, kind, static_cast<u32>(code.size())) : 0;
            // Takes the low bytes, which come first on a little-endian machine: 300 in two bytes
            // is 2C 01.
            std::copy_n(reinterpret_cast<const u8*>(&value), operandWidth(kind), code.data() + start);
        }
    }
    return code;
}

u64 AssemblyTest::operandValue(const std::string& word, VOpcode opcode, VOperandKind kind, u32 end)
{
    // Labels are tried before names, as both can begin with a letter. OP_LEAVE takes the offset
    // itself, other opcodes the distance from the operand's end: a label at 4 seen from 20 gives
    // 0xFFFFFFF0, which is -16 in 32 bits.
    if (word.back() == ':')
        return labels_[word] - (opcode == OP_LEAVE ? 0 : end);
    if (std::isalpha(word[0]))
        return kind == OPERAND_CLASS_ID ? classNamed(word).classId() : memberIndex(word, kind);
    if (word.find('.') != std::string::npos)
        return kind == OPERAND_U64 ? bitsOf(std::stod(word)) : bitsOf(std::stof(word));
    return std::stoull(word, nullptr, 0);
}

AssemblyTest::Result AssemblyTest::run()
{
    // The status stays fatal when the program is refused before the call, and output then holds
    // what the refusal printed.
    Result result{STEP_FATAL, 0, {}};
    result.output = outputOf([&] {
        if (prepareProgram(Extent::Whole))
            result.status = VExecutionContext::current()->invoke(*classNamed("Test").methodsNamed(u"run")[0], nullptr,
                                                                 nullptr, &result.value);
    });
    return result;
}

} // namespace velt::test

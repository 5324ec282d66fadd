// The fuzzers' own model of a method's code: edits keep the maps on the instructions that they name, and shortcuts
// keep what the code does.
#include "documents/Code.h"
#include "documents/Shortcuts.h"

#include <gtest/gtest.h>

namespace velt::fuzz {
namespace {

/// A bundle of one document whose one method has the code and the maps.
Element bundleOf(const std::string& code, const std::string& maps)
{
    return readBundle("<veltClass>\n<name>Main</name>\n<methods>\n<method name=\"run\">\n" + maps + "<bytecode>" +
                      code + "</bytecode>\n</method>\n</methods>\n</veltClass>\n");
}

Element& methodOf(Element& bundle)
{
    return *methodsWithCode(bundle).at(0);
}

std::string attributeAt(Element& bundle, const char* element, const char* name)
{
    return methodOf(bundle).all(element).at(0)->attributes.at(name);
}

/// What stands where a jump of the map of the switch leads. The switch is the first instruction, or the second.
u8 opcodeAtSwitchJump(const Code& code, const std::string& jump, bool isSecond)
{
    const u64 end = (isSecond ? lengthOf(OP_NOP) : 0) + lengthOf(OP_SWITCH_INTEGRAL);
    u64 offset = 0;
    for (const Instruction& each : code) {
        if (offset == end + fromHex(jump))
            return each.opcode;
        offset += lengthOf(each.opcode);
    }
    return OP_INVALID_ED;
}

// A switch, three short instructions, a push of a byte and a return. The case leads to the return.
const std::string switchCode = "f90000030303450114";
const std::string switchMap =
    "<switchMaps>\n<switchMapIntegral switchId=\"0\" end=\"0\">\n<case key=\"1\" jmp=\"5\"/>\n"
    "</switchMapIntegral>\n</switchMaps>\n";

struct Insertion {
    std::size_t position;
    u64 jump;
    /// Code that is added in front of the target is where the jump leads, as it is for any jump.
    u8 target;
};

TEST(Code, KeepsTheJumpsOfASwitchOnTheirTargetsWhenCodeMoves)
{
    for (const auto& [position, jump, target] : {Insertion{0, 5, OP_RETURN_VOID}, Insertion{1, 6, OP_RETURN_VOID},
                                                 Insertion{4, 6, OP_RETURN_VOID}, Insertion{5, 5, OP_NOP}}) {
        Element bundle = bundleOf(switchCode, switchMap);
        Code code = decode(codeOf(methodOf(bundle)));
        code.insert(code.begin() + static_cast<std::ptrdiff_t>(position), {OP_NOP, {}, code[position].origin});
        codeOf(methodOf(bundle)) = encode(code);
        moveMaps(methodOf(bundle), code);

        SCOPED_TRACE(position);
        EXPECT_EQ(fromHex(attributeAt(bundle, "case", "jmp")), jump);
        EXPECT_EQ(opcodeAtSwitchJump(code, attributeAt(bundle, "case", "jmp"), position == 0), target);
    }
}

TEST(Code, KeepsTheEndOfABlockOnItsLastInstructionWhenCodeIsAddedInFrontOfIt)
{
    // A clear of the stack, and the end of the finally block that begins with it.
    Element bundle = bundleOf("03f7", "<exHandlers>\n<exHandler>\n<finallyBlock startIndex=\"0\" endIndex=\"1\"/>\n"
                                      "</exHandler>\n</exHandlers>\n");
    Code code = decode(codeOf(methodOf(bundle)));
    code.insert(code.begin() + 1, {OP_NOP, {}, code[1].origin});
    codeOf(methodOf(bundle)) = encode(code);
    moveMaps(methodOf(bundle), code);
    EXPECT_EQ(attributeAt(bundle, "finallyBlock", "startIndex"), "0");
    EXPECT_EQ(attributeAt(bundle, "finallyBlock", "endIndex"), "2");
}

struct Shortcut {
    const char* code;
    const char* shortened;
};

const Shortcut shortcuts[] = {
    // A conditional jump over a plain one tests the other way, and the plain one goes on to the next instruction.
    {"4501"
     "0a00000005"
     "0b00000001"
     "14"
     "14",
     "4501"
     "2000000006"
     "0b00000000"
     "14"
     "14"},
    {"4501"
     "2000000005"
     "0b00000001"
     "14"
     "14",
     "4501"
     "0a00000006"
     "0b00000000"
     "14"
     "14"},
    // A jump to a jump leads where the second does, also a leave.
    {"0b00000000"
     "0b00000001"
     "14"
     "14",
     "0b00000006"
     "0b00000001"
     "14"
     "14"},
    {"f60000000a"
     "14"
     "14"
     "14"
     "14"
     "14"
     "0b00000001"
     "14"
     "14",
     "f600000010"
     "14"
     "14"
     "14"
     "14"
     "14"
     "0b00000001"
     "14"
     "14"},
    // A jump to itself stays.
    {"0bfffffffb", "0bfffffffb"},
};

TEST(Shortcuts, LeadJumpsWhereTheyGoInTheEnd)
{
    for (const auto& [code, shortened] : shortcuts) {
        Element after = readBundle(withShortcuts(writeBundle(bundleOf(code, ""))));
        EXPECT_EQ(codeOf(methodOf(after)), shortened) << code;
    }
}

TEST(Shortcuts, InvertNoJumpThatCodeElseLeadsTo)
{
    // The plain jump that the conditional one jumps over is where a catch block begins.
    const std::string code = "4501"
                             "0a00000005"
                             "0b00000001"
                             "14"
                             "14";
    const Element bundle = bundleOf(code, "<exHandlers>\n<exHandler>\n<catchBlock startIndex=\"7\" endIndex=\"7\"/>\n"
                                          "</exHandler>\n</exHandlers>\n");
    Element after = readBundle(withShortcuts(writeBundle(bundle)));
    EXPECT_EQ(codeOf(methodOf(after)), code);
}

TEST(Shortcuts, LeadASwitchWhereAJumpThatItLeadsToGoes)
{
    // A switch whose case leads to a jump to the return.
    Element bundle = bundleOf("f90000"
                              "0b00000001"
                              "14"
                              "14",
                              switchMap.substr(0, switchMap.find("jmp")) + "jmp=\"0\"/>\n"
                                                                           "</switchMapIntegral>\n</switchMaps>\n");
    Element after = readBundle(withShortcuts(writeBundle(bundle)));
    EXPECT_EQ(attributeAt(after, "case", "jmp"), "6");
}

} // namespace
} // namespace velt::fuzz

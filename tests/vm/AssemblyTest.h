// Runs hand-written bytecode as the body of a method of a small compiled program.
//
// The text is a list of instructions with `;` between them. An instruction is an opcode's name without OP_, and its
// operands: a number, `name:` for a label, `Class.member` for a method or an attribute (`Class.member#2` for the third
// method of that name), or the name of a class. A number in place of the opcode is that one byte.
#pragma once

#include "model/VClassRegistry.h"
#include "support/RuntimeTest.h"

#include <map>

namespace velt::test {

class AssemblyTest : public RuntimeTest {
protected:
    struct Result {
        u32 status;
        i64 value;
        std::string output;
    };

    AssemblyTest();

    /// Replaces the body of `Test.run`, a static method that gives a long, or of the instance method `Test.onSelf`. The
    /// frame has references at 0 and 8, and 32 bytes for numbers after them.
    void assemble(std::string_view text, std::u16string_view methodName = u"run");
    u32 offsetOf(const std::string& label) const { return labels_.at(label); }
    bool hasLabel(const std::string& label) const { return labels_.contains(label); }
    /// Prepares the program, and calls `Test.run`.
    Result run();

    VMethodBytecode* method = nullptr;

private:
    CodeVector encode(std::string_view text);
    u64 operandValue(const std::string& word, VOpcode opcode, VOperandKind kind, u32 end);

    std::map<std::string, u32> labels_;
};

} // namespace velt::test

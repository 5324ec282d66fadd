/*
 * Decodes a method's bytecode, switch maps and exception handlers into one text, walking them
 * twice with the same code. The first walk is made for its side effect: looking up a jump target
 * or range limit in `labels_` inserts that offset with an empty name. list() then hands out
 * letters in order of offset, and the second walk prints them. Both walks must look up the same
 * offsets, or a label would come out empty.
 */
#include "Listing.h"

#include "model/VClassRegistry.h"
#include "velt/Text.h"

#include <map>

namespace velt::test {
namespace {

class Lister {
public:
    explicit Lister(const VMethodBytecode& method) : method_(method), code_(method.code()) {}

    // The first pass finds the places that need a label.
    std::string list()
    {
        pass();
        char name = 'a';
        // The map is sorted by offset: targets 9 and 4 become 4 = a and 9 = b, whichever was met
        // first.
        for (auto& [offset, label] : labels_)
            label = name++;
        return pass();
    }

private:
    std::string pass()
    {
        std::string text = instructions() + handlers(method_.handlerMaps);
        // Also holds for empty text: npos + 1 is 0, so substr gives nothing.
        return text.substr(0, text.find_last_not_of(", ") + 1);
    }

    std::string labelAt(u32 offset) { return labels_[offset]; }
    // Asks contains() first, because operator[] alone would make a label of every instruction.
    std::string definitionAt(u32 offset) { return labels_.contains(offset) ? labels_[offset] + ": " : ""; }

    std::string instructions()
    {
        std::string text;
        for (u32 offset = 0; offset < code_.size();) {
            text += definitionAt(offset);
            const auto opcode = static_cast<VOpcode>(code_[offset++]);
            if (opcode == OP_CLEAR_STACK) {
                text = text.substr(0, text.find_last_not_of(", ") + 1) + "; ";
                continue;
            }
            text += std::string_view(opcodeNames[opcode]).substr(std::string_view("OP_").size());
            for (const VOperandKind kind : opcodeOperandKinds[opcode]) {
                // Zero, for the bytes that a narrower operand leaves unwritten.
                u64 value = 0;
                std::memcpy(&value, code_.data() + offset, operandWidth(kind));
                // Moves on before operand() is called, since jumps count from the end of their
                // operand.
                offset += operandWidth(kind);
                if (kind != OPERAND_NONE)
                    text += ' ' + operand(opcode, kind, value, offset);
            }
            text += ", ";
        }
        // A jump or range may end just behind the last instruction, where the loop prints no
        // label.
        return text + definitionAt(static_cast<u32>(code_.size()));
    }

    std::string operand(VOpcode opcode, VOperandKind kind, u64 value, u32 next)
    {
        const auto word = static_cast<u32>(value);
        // Relative, unlike OP_LEAVE: with `next` = 10 a word of 4 means 14, and 0xFFFFFFFC wraps
        // round to 6.
        if (opcode == OP_JUMP || opcode == OP_JUMP_IF_FALSE || opcode == OP_JUMP_IF_TRUE)
            return labelAt(next + word);
        if (opcode == OP_LEAVE)
            return labelAt(word);
        switch (kind) {
        case OPERAND_ATTRIBUTE:
            return toUtf8(VClassRegistry::attributeAt(word)->name());
        case OPERAND_METHOD:
            return signature(*VClassRegistry::methodAt(word));
        case OPERAND_CLASS_ID:
            return toUtf8(VClassRegistry::at(word).name());
        case OPERAND_SWITCH_MAP:
            return switchMap(*method_.switchMaps.at(word), next);
        default:
            const bool isBitPattern = opcode == OP_CAST || value > 0xFFFF;
            return isBitPattern ? "0x" + toUtf8(hexText(value, 2)) : std::to_string(value);
        }
    }

    static std::string signature(const VMethodAbstract& method)
    {
        std::u16string parameters;
        for (const VParameter& parameter : method.parameters())
            parameters += (parameters.empty() ? u"" : u" ") + parameter.type->toString();
        return toUtf8(concatStrings(method.name(), u'(', parameters, u')'));
    }

    std::string switchMap(const VSwitchMapBase& map, u32 origin)
    {
        // Sorted by the text of the key, so the listing does not depend on the order in which the
        // switch map holds its cases.
        std::map<std::string, u32> cases;
        if (const auto* integral = dynamic_cast<const VSwitchMapIntegral*>(&map)) {
            for (const auto& [key, jump] : integral->cases)
                cases[toUtf8(hexText(key))] = jump;
        } else {
            // The cast to a reference throws std::bad_cast for a map of neither kind.
            for (const auto& [key, jump] : dynamic_cast<const VSwitchMapString&>(map).cases)
                cases[toUtf8(key)] = jump;
        }
        std::string text = "{";
        for (const auto& [key, jump] : cases)
            text += key + '=' + labelAt(origin + jump) + ' ';
        return text + "else=" + labelAt(origin + map.fallbackJump()) + '}';
    }

    std::string block(const std::string& kind, const VExHandlerMapBlockBase& range)
    {
        const std::string nested = handlers(range.nested);
        // endIndex is inclusive: a range from 0 to 3 prints the labels of 0 and 4.
        return kind + ' ' + labelAt(range.startIndex) + '-' + labelAt(range.endIndex + 1) +
               (nested.empty() ? "" : " ") + nested;
    }

    std::string handlers(const VExHandlerMaps& maps)
    {
        std::string text;
        for (const auto& map : maps) {
            text += '[' + block("try", map->tryBlock);
            for (const VExHandlerMapBlockCatch& clause : map->catchBlocks) {
                const std::string caught = toUtf8(VClassRegistry::at(clause.argClassId).name());
                text += block(", " + caught + ' ' + std::to_string(clause.argFrameIndex), clause);
            }
            if (map->finallyBlock)
                text += block(", finally", *map->finallyBlock);
            text += ']';
        }
        return text;
    }

    // Both are references, so the method must outlive the Lister.
    const VMethodBytecode& method_;
    const CodeVector& code_;
    std::map<u32, std::string> labels_;
};

} // namespace

std::string listingOf(const VMethodBytecode& method)
{
    return Lister(method).list();
}

} // namespace velt::test

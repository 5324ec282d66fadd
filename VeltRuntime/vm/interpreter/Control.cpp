/*
 * Carries out the switches that need a lookup, and the instructions that throw, pass on a waiting
 * exception or test for null. A switch turns its key into a distance from its own instruction and
 * goes on there. The exceptions leave the straight line through the context, which looks for a
 * route and sets the new position.
 */
#include "vm/interpreter/Control.h"

#include "vm/VException.h"
#include "vm/VString.h"

namespace velt {
namespace {

// Gives the distance to jump: with cases {10: 3}, key 10 gives 3 and key 11 the fallback.
template <class Key>
[[gnu::noinline]] u32 findJump(const std::unordered_map<Key, u32>& cases, Key key, u32 fallback)
{
    const auto found = cases.find(key);
    return found == cases.end() ? fallback : found->second;
}

} // namespace

namespace handlers {

u32 switchSparse(const Instruction* at, Registers registers, VExecutionContext& context)
{
    const auto& table = at->operand<const SwitchTable>();
    return dispatch(at->advancedBy(findJump(table.sparse, registers.get<u64>(at->b), table.fallback)), registers,
                    context);
}

u32 switchString(const Instruction* at, Registers registers, VExecutionContext& context)
{
    const auto& table = at->operand<const SwitchTable>();
    const auto* string = static_cast<const VString*>(registers.object(at->b));
    // A null string doesn't take the fallback but raises an exception that the program can catch.
    if (!string)
        return raiseNullReference(at, context, u"NULL STRING REFERENCE ENCOUNTERED FOR SWITCH CONTROL STATEMENT");
    return dispatch(at->advancedBy(findJump(table.byText, string->terminatedText(), table.fallback)), registers,
                    context);
}

/// Null is no exception to throw, and no catch or finally block sees the runtime error that it is. Nor is what the
/// factory of a native library's class derived from `Exception` may make.
u32 throwException(const Instruction* at, Registers registers, VExecutionContext& context)
{
    auto* exception = objectAs<VException>(registers.object(at->b));
    if (!exception)
        throw VRuntimeException(u"INVALID EXCEPTION OBJECT TYPE ENCOUNTERED");
    return context.dispatchException(at, *exception, true);
}

u32 endFinally(const Instruction* at, Registers registers, VExecutionContext& context)
{
    // Null means that the finally block was entered without an exception, so execution just goes
    // on after it.
    auto* waiting = static_cast<VException*>(registers.object(at->b));
    if (!waiting)
        return dispatch(at + 1, registers, context);
    // Cleared first, because the dispatch may store the exception in this same register, and one
    // left behind would be sent on again by the next run of the block.
    registers.set(at->b, Reference());
    // Passing false keeps the origin recorded when the exception was first raised.
    return context.dispatchException(at, *waiting, false);
}

u32 checkNotNull(const Instruction* at, Registers registers, VExecutionContext& context)
{
    if (registers.get<Reference>(at->b).isNull())
        return raiseNullReference(at, context, at->constant<const char16_t*>());
    return dispatch(at + 1, registers, context);
}

} // namespace handlers
} // namespace velt

/*
 * Runs a program's `main` on the calling thread. Once the scheduler has started, `run` searches
 * the loaded classes for the entry point, builds the argument array in the heap and invokes the
 * method. The other threads are then stopped, and the result tells whether anything failed.
 */
#include "vm/host/VSchedulerApp.h"

#include "vm/Collector.h"
#include "vm/VArray.h"
#include "vm/VString.h"

#include <algorithm>

namespace velt {
namespace {

const VMethodBytecode* findEntryPoint()
{
    VParamList parameters;
    parameters.add(u"args", std::make_unique<VTypeArray>(makeType(coreClasses::String)));
    for (const LoadedClass& loaded : VClassRegistry::loadedClasses()) {
        // The cast gives null both when nothing matches and when the match is not bytecode, so the
        // search goes on. The first class that qualifies wins.
        const auto* method = dynamic_cast<const VMethodBytecode*>(loaded.descriptor->findMethod(u"main", parameters));
        if (method && method->isStatic() && method->access() == VAccess::Public)
            return method;
    }
    return runtimeError(u"MAIN METHOD ENTRY POINT NOT FOUND");
}

VArray* makeArgumentArray(int argc, const char16_t* const* argv)
{
    // A negative `argc` counts as zero, but a null `argv` is refused even then.
    if (!argv || std::any_of(argv, argv + std::max(argc, 0), [](const char16_t* argument) { return !argument; }))
        return runtimeError(u"\"argv\" ARGUMENTS POINTER IS NULL");
    const HeapAccess heap;
    VArray* array = VArray::make(coreClasses::String, static_cast<u32>(std::max(argc, 0)));
    array->registerWithGc();
    Mutator::current()->keepAlive(array);
    for (u32 i = 0; i < array->length(); ++i) {
        VString* argument = VString::make(argv[i]);
        argument->registerWithGc();
        storeReference(*array, array->data() + i * sizeof(Reference), Reference(argument));
    }
    return array;
}

} // namespace

bool VSchedulerApp::run(int argc, const char16_t* const* argv)
{
    const VMethodBytecode* entryPoint = start() ? findEntryPoint() : nullptr;
    if (!entryPoint)
        return false;
    if (entryPoint->code().empty())
        return true;
    const Reference arguments(makeArgumentArray(argc, argv));
    if (arguments.isNull())
        return runtimeError(u"ERROR ENCOUNTERED WHILE PARSING THE COMMAND LINE ARGUMENTS");

    // `main` takes one reference, so this local is its whole argument block.
    const auto* block = reinterpret_cast<const u8*>(&arguments);
    if (isFailure(VExecutionContext::current()->invoke(*entryPoint, nullptr, block, nullptr))) {
        fail();
        runtimeError(u"ERROR ENCOUNTERED");
    }
    // This joins the other threads, so a failure on one of them is recorded before it is read
    // below.
    stop();
    return !hasFailed();
}

} // namespace velt

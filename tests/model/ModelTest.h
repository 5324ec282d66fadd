// A started runtime without a program, and short ways of building descriptors by hand.
#pragma once

#include "model/VClassRegistry.h"
#include "support/RuntimeTest.h"

namespace velt::test {

/// Checks that the action fails and prints exactly these runtime errors.
template <class Action>
void expectRefusal(Action action, std::initializer_list<std::string_view> messages)
{
    // Set from within the action, because outputOf hands back only what was printed. The result
    // may be anything that converts to bool, such as a pointer.
    bool hasSucceeded = false;
    const std::string output = outputOf([&] { hasSucceeded = static_cast<bool>(action()); });
    EXPECT_FALSE(hasSucceeded);
    // The whole output is compared, so an additional message fails the test as well.
    EXPECT_EQ(output, runtimeErrors(messages));
}

class ModelTest : public RuntimeTest {
protected:
    ModelTest() : RuntimeTest(Use::Compiling) {}

    static VClass& object() { return VClassRegistry::classAt(coreClasses::Object); }

    // The parents are added in the order given, so a class has to stand before the interfaces. An
    // empty list leaves the class without even Object, for tests that link it later.
    static VClass& newClass(std::u16string_view name, const std::vector<VInterface*>& parents = {&object()})
    {
        return derive(VClassRegistry::createClass(nullptr, name, false), parents);
    }

    static VInterface& newInterface(std::u16string_view name, const std::vector<VInterface*>& parents = {})
    {
        return derive(VClassRegistry::createInterface(nullptr, name, false), parents);
    }

    static VParamList parametersOf(std::initializer_list<u32> classIds)
    {
        VParamList parameters;
        // Parameters are named by position, "a", "b" and so on, from the number added so far.
        for (const u32 classId : classIds)
            parameters.add(std::u16string(1, static_cast<char16_t>(u'a' + parameters.size())), makeType(classId));
        return parameters;
    }

    /// Null when the owner refuses it.
    static VMethodAbstract* addMethod(VInterface& owner, VMethodUsage usage, std::u16string_view name,
                                      u32 result = coreClasses::voidId, VParamList parameters = {},
                                      VAccess access = VAccess::Public)
    {
        // The two kinds of pointer meet in the base type, VMethodAbstract.
        auto method =
            usage == VMethodUsage::Abstract
                ? std::make_unique<VMethodAbstract>(owner, access, usage, makeType(result), name, std::move(parameters))
                : std::make_unique<VMethodBytecode>(owner, access, usage, makeType(result), name,
                                                    std::move(parameters));
        // The owner takes the method over, so the pointer is fetched from the end of its list. It
        // stays valid only as long as the owner keeps the method.
        return owner.addMethod(std::move(method)) ? owner.methods().back().get() : nullptr;
    }

    static VAttribute* addAttribute(VClass& owner, u32 classId, std::u16string_view name,
                                    VeltAttributeType kind = VeltAttributeType::Instance)
    {
        return owner.addAttribute(std::make_unique<VAttribute>(owner, VAccess::Public, makeType(classId), name, kind));
    }

private:
    // Returns the type it was given, so that newClass gets a VClass and not just a VInterface.
    template <class Descriptor>
    static Descriptor& derive(Descriptor& descriptor, const std::vector<VInterface*>& parents)
    {
        for (VInterface* parent : parents)
            EXPECT_TRUE(descriptor.addParent(*parent));
        return descriptor;
    }
};

} // namespace velt::test

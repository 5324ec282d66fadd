// Deep copies. No collector exists here, so each test owns its objects and their copies.

#include "ModelTest.h"

#include <utility>

namespace velt::test {
namespace {

class DeepCopy : public ModelTest {
protected:
    // The member initializers below run before this body, so node already has its four attributes
    // when the layout gives them the offsets that get and set read.
    DeepCopy() { VClassRegistry::layoutAttributes(); }

    VObject* own(VObject* made) { return objects_.emplace_back(made).get(); }
    VObject* newNode() { return own(new VObject(&node)); }

    static Reference get(const VObject* holder, const VAttribute* attribute)
    {
        return load<Reference>(holder->attributes() + attribute->offset());
    }

    static void set(VObject* holder, const VAttribute* attribute, VObject* value, u32 interfaceOffset = 0)
    {
        store(holder->attributes() + attribute->offset(), Reference(value, interfaceOffset));
    }

    VClass& node = newClass(u"Node");
    const VAttribute* tag = addAttribute(node, coreClasses::byteId, u"tag");
    const VAttribute* left = addAttribute(node, coreClasses::Object, u"left", VeltAttributeType::Child);
    const VAttribute* right = addAttribute(node, coreClasses::Object, u"right", VeltAttributeType::Child);
    const VAttribute* shared = addAttribute(node, coreClasses::Object, u"shared", VeltAttributeType::Parent);

private:
    // Frees each object once, so an object may be handed to own only once. Where two references
    // lead to the same copy, just one of them is followed to own it.
    std::vector<std::unique_ptr<VObject>> objects_;
};

TEST_F(DeepCopy, KeepsTheShapeOfTheChildrenAndSharesTheRest)
{
    VObject *root = newNode(), *child = newNode();
    child->attributes()[tag->offset()] = 7;
    set(root, left, child);
    set(root, right, child, 3);
    set(child, left, root);
    set(child, shared, root);

    // The child hangs from root twice and points back at it, so one childCopy must serve both
    // sides and the cycle must close on rootCopy. Only shared, a Parent attribute, still leads to
    // the original root.
    VObject* rootCopy = own(ObjectMap::deepCopy(*root));
    VObject* childCopy = own(get(rootCopy, left).object());
    EXPECT_NE(childCopy, child);
    EXPECT_EQ(childCopy->attributes()[tag->offset()], 7);
    EXPECT_EQ(get(rootCopy, right).object(), childCopy);
    EXPECT_EQ(get(rootCopy, right).interfaceOffset(), 3u);
    EXPECT_EQ(get(childCopy, left).object(), rootCopy);
    EXPECT_EQ(get(childCopy, shared).object(), root);
}

TEST_F(DeepCopy, CopiesAChainOfAMillion)
{
    VObject* head = nullptr;
    for (int i = 0; i < 1'000'000; ++i) {
        VObject* link = newNode();
        set(link, left, std::exchange(head, link));
    }
    int copies = 0;
    // Copy and original advance in step, and own takes each copy before its next link is read.
    // Meeting the original link itself would end the loop early and leave the count short of a
    // million.
    for (VObject* copy = ObjectMap::deepCopy(*head); copy && copy != head; ++copies) {
        copy = get(own(copy), left).object();
        head = get(head, left).object();
    }
    EXPECT_EQ(copies, 1'000'000);
}

TEST_F(DeepCopy, LeavesNothingWhenAChildRefuses)
{
    VClass& exception = VClassRegistry::classAt(coreClasses::Exception);
    VObject *root = newNode(), *child = newNode();
    set(root, left, child);
    set(child, left, own(exception.factory()(&exception)));
    // The refusing exception lies two links below root. The test gets no pointer to a partial
    // copy, so freeing one is left to deepCopy.
    EXPECT_THROW(ObjectMap::deepCopy(*root), VRuntimeException);
}

} // namespace
} // namespace velt::test

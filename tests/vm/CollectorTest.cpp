#include "vm/Collector.h"
#include "model/VNamespace.h"
#include "support/RuntimeTest.h"
#include "vm/VArray.h"
#include "vm/heap/CollectorState.h"

#include <functional>
#include <utility>

namespace velt::test {
namespace {

/// A `Node` that tells when it is destroyed, and can stop the marker when that comes to it.
class Probe : public VObject {
public:
    explicit Probe(std::shared_ptr<std::atomic<bool>> isAlive)
        : VObject(findGlobalClass(u"Node")->asClass()), isAlive_(std::move(isAlive))
    {
    }
    ~Probe() override
    {
        *isAlive_ = false;
        if (whenDestroyed)
            whenDestroyed();
    }

    void gcTraverse() override
    {
        if (const auto action = std::exchange(beforeMarking, nullptr))
            action();
        VObject::gcTraverse();
    }

    /// It lies at an odd offset.
    u8* nextSlot() const { return attributes() + 1; }
    void setNext(VObject* next)
    {
        const HeapAccess heap;
        storeReference(*this, nextSlot(), Reference(next));
    }

    std::function<void()> beforeMarking;
    /// It runs in the sweep.
    std::function<void()> whenDestroyed;

private:
    std::shared_ptr<std::atomic<bool>> isAlive_;
};

class CollectorTest : public RuntimeTest {
protected:
    struct Watched {
        Probe* object;
        std::shared_ptr<std::atomic<bool>> isAlive;
    };

    CollectorTest() { EXPECT_TRUE(compile("class Node { byte odd; Node next; }")); }

    static Watched unregistered()
    {
        auto isAlive = std::make_shared<std::atomic<bool>>(true);
        return {new Probe(isAlive), isAlive};
    }

    /// Registers it as the interpreter would, which keeps nothing alive for the caller.
    static Watched registered()
    {
        Watched watched = unregistered();
        const HeapAccess heap;
        watched.object->registerWithGc();
        return watched;
    }

    static void collectTwice()
    {
        collectGarbage();
        collectGarbage();
    }
};

TEST_F(CollectorTest, FreesACycleOnlyOnceItIsNeitherNewNorPinned)
{
    const Watched first = registered();
    const Watched second = registered();
    first.object->setNext(second.object);
    second.object->setNext(first.object);
    collectGarbage();
    EXPECT_TRUE(*first.isAlive);

    addGcRoot(*first.object);
    collectTwice();
    EXPECT_TRUE(*second.isAlive);

    removeGcRoot(*first.object);
    collectGarbage();
    EXPECT_FALSE(*first.isAlive || *second.isAlive);
}

TEST_F(CollectorTest, TracesThroughNewAndUnregisteredObjects)
{
    const Watched old = registered();
    collectGarbage();
    const std::unique_ptr<Probe> outsider(unregistered().object);
    const Watched fresh = registered();
    fresh.object->setNext(outsider.get());
    outsider->setNext(old.object);
    addGcRoot(*fresh.object);

    collectTwice();
    EXPECT_TRUE(*old.isAlive);
    removeGcRoot(*fresh.object);
    collectGarbage();
}

TEST_F(CollectorTest, KeepsWhatMovesBehindTheMarker)
{
    const Watched root = registered();
    const Watched holder = registered();
    const Watched moved = registered();
    root.object->setNext(holder.object);
    holder.object->setNext(moved.object);
    addGcRoot(*root.object);
    collectGarbage();

    // The marker has read the root's attribute, and has not yet read the holder's.
    holder.object->beforeMarking = [&] {
        root.object->setNext(moved.object);
        holder.object->setNext(nullptr);
    };
    collectGarbage();
    EXPECT_TRUE(*moved.isAlive);
    removeGcRoot(*root.object);
}

TEST_F(CollectorTest, KeepsWhatNativeCodeHasRegisteredUntilItReturns)
{
    const Watched held = unregistered();
    held.object->registerWithGc();
    collectTwice();
    EXPECT_TRUE(*held.isAlive);
}

TEST_F(CollectorTest, MarksAndRegistersDeeplyNestedArrays)
{
    const Watched innermost = unregistered();
    VObject* outermost = innermost.object;
    for (int i = 0; i < 200'000; ++i) {
        VArray* array = VArray::make(coreClasses::Object, 2);
        store(array->data(), Reference(outermost));
        store(array->data() + sizeof(Reference), Reference(array));
        outermost = array;
    }
    addGcRoot(*outermost);
    {
        const HeapAccess heap;
        outermost->registerWithGc();
    }
    collectTwice();
    EXPECT_TRUE(*innermost.isAlive);

    removeGcRoot(*outermost);
    collectTwice();
    EXPECT_FALSE(*innermost.isAlive);
}

// A program that joins long texts makes their buffers faster than a sweep frees the old ones. What it makes while the
// sweep runs has yet to show that it lives, and must not raise the budget of the next collection.
TEST_F(CollectorTest, CountsABufferAsLiveFromTheFirstCollectionAfterItsOwn)
{
    constexpr std::size_t bufferBytes = std::size_t{64} << 20;
    const Pacer& pacer = Collector::instance->pacer;
    const auto onlyTheseCollections = holdOffCollections();
    std::vector<ExternalBuffer> made;
    registered().object->whenDestroyed = [&] { made.push_back(ExternalBuffer::uninitialized(bufferBytes)); };
    collectTwice();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_LT(pacer.budget(), bufferBytes);

    collectGarbage();
    EXPECT_GE(pacer.budget(), bufferBytes);
    made.clear();
    collectGarbage();
    EXPECT_LT(pacer.budget(), bufferBytes);
}

} // namespace
} // namespace velt::test

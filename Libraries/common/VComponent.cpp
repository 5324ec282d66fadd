/*
 * Delivers events to the program, through a static handler if one is set and otherwise through the
 * method found in the class's method table. send picks the route; the second passes through a
 * virtual callback, which a subclass can override and which otherwise comes back to
 * callEventMethod. takeEventMethods must have filled eventMethods_ by then.
 */
#include "common/VComponent.h"

#include "common/Members.h"

#include <algorithm>
#include <bit>

namespace velt {
namespace {

/// An argument block for the method, with the integers from byte `offset` on.
u8* packArguments(VMethodAbstract* method, std::size_t offset, std::initializer_list<u32> arguments)
{
    u8* block = libManager->allocateFrame(method);
    for (const u32 argument : arguments) {
        store(block + offset, argument);
        offset += sizeof argument;
    }
    return block;
}

} // namespace

bool VComponent::send(ComponentEvent event, std::initializer_list<u32> arguments)
{
    if (VMethodAbstract* handler = eventHandlers_[indexOf(event)]) {
        // The component is the first argument, so the integers start after one reference: for
        // MouseMove, x lies at sizeof(Reference) and y four bytes later.
        u8* block = packArguments(handler, sizeof(Reference), arguments);
        store(block, Reference(this));
        return libManager->invokeStaticVoidMethod(handler, block) == NATIVE_OK;
    }
    return callVirtualCallback(event, arguments.begin()) == NATIVE_OK;
}

// Reads two integers for MouseMove and Size, one for keys and buttons, and none otherwise. The
// count isn't checked here, so whoever calls send must pass that many.
u32 VComponent::callVirtualCallback(ComponentEvent event, const u32* arguments)
{
    switch (event) {
    case ComponentEvent::Close:
        return callCloseVirtualCallback();
    case ComponentEvent::Idle:
        return callIdleVirtualCallback();
    case ComponentEvent::Init:
        return callInitVirtualCallback();
    case ComponentEvent::KeyDown:
        return callKeyDownVirtualCallback(arguments[0]);
    case ComponentEvent::MouseButtonDown:
        return callMouseButtonDownVirtualCallback(arguments[0]);
    case ComponentEvent::MouseButtonUp:
        return callMouseButtonUpVirtualCallback(arguments[0]);
    case ComponentEvent::MouseMove:
        return callMouseMoveVirtualCallback(arguments[0], arguments[1]);
    case ComponentEvent::Paint:
        return callPaintVirtualCallback();
    case ComponentEvent::Size:
        return callSizeVirtualCallback(arguments[0], arguments[1]);
    }
    return NATIVE_ERROR;
}

u32 VComponent::callEventMethod(ComponentEvent event, std::initializer_list<u32> arguments)
{
    VMethodAbstract* method = eventMethods_[indexOf(event)];
    // The object is passed separately here, so the integers start at byte 0 of the block.
    return libManager->invokeVoidMethod(method, this, packArguments(method, 0, arguments));
}

bool VComponent::listensTo(ComponentEvent event) const
{
    const auto& inherited = *libManager->methodTableOf(classOf<VComponent>());
    // The table is indexed by the event's value and the arrays by one less: KeyDown is slot 4 but
    // index 3. A method equal to the one in Component's table has not been overridden.
    return eventHandlers_[indexOf(event)] || eventMethods_[indexOf(event)] != inherited[static_cast<u32>(event)];
}

VGraphics* VComponent::graphics() const
{
    return objectAs<VGraphics>(loadSharedReference(attributes()).object());
}

bool VComponent::takeEventMethods()
{
    const auto& table = *libManager->methodTableOf(getClass());
    // Slots 1 to 9 are copied, so the table needs at least 10 entries.
    if (table.size() <= eventCount)
        return false;
    std::copy_n(table.begin() + static_cast<u32>(ComponentEvent::Close), eventCount, eventMethods_.begin());
    return true;
}

void VComponent::createGraphics(u32 window)
{
    auto* created = new VGraphics(classOf<VGraphics>(), window);
    const auto reference = std::bit_cast<u64>(Reference(created));
    libManager->setInstanceValue64(libManager->referenceAttributeAt(getClass(), 0), this, &reference);
    created->registerWithGc();
}

} // namespace velt

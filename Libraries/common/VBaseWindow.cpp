/*
 * Opens and closes a component's native window and turns its events into calls of the program's
 * event methods. openWindow takes those methods, opens the window, counts it with the runtime,
 * creates the graphics and enters the list; deleteWindow gives the window back. mutex_ guards
 * window_ and list_.
 */
#include "common/VBaseWindow.h"

#include "common/Members.h"

#include <utility>

namespace velt {

VObject* VBaseWindow::copy(ObjectMap*) const
{
    throw VRuntimeException(u"INVALID CALL TO WINDOW COPY CONSTRUCTOR");
}

void VBaseWindow::deleteWindow()
{
    std::unique_lock lock(mutex_);
    // Only the caller that takes the pointer out goes on, so releaseWindow runs once for a window
    // even when two threads delete it together.
    const auto closing = std::exchange(window_, nullptr);
    OpenWindows* list = list_;
    lock.unlock();
    if (!closing)
        return;
    libManager->releaseWindow();
    if (list)
        list->remove(*this);
}

bool VBaseWindow::windowProcedure(const platform::WindowEvent& event)
{
    using Kind = platform::WindowEvent::Kind;
    switch (event.kind) {
    case Kind::Close:
        send(ComponentEvent::Close);
        return false;
    case Kind::Destroyed:
        deleteWindow();
        return true;
    case Kind::Focus:
        onFocusEvent(event.first);
        return true;
    case Kind::KeyDown:
        return send(ComponentEvent::KeyDown, {event.first});
    case Kind::MouseButtonDown:
        return send(ComponentEvent::MouseButtonDown, {event.first});
    case Kind::MouseButtonUp:
        return send(ComponentEvent::MouseButtonUp, {event.first});
    case Kind::MouseMove:
        return send(ComponentEvent::MouseMove, {event.first, event.second});
    case Kind::Paint:
        return send(ComponentEvent::Paint);
    case Kind::Size:
        return send(ComponentEvent::Size, {event.first, event.second});
    }
    return true;
}

void VBaseWindow::enterInto(OpenWindows& list)
{
    const std::lock_guard lock(mutex_);
    // A window deleted earlier isn't listed, and a second call finds list_ set and adds nothing.
    // Holding the lock across add keeps deleteWindow from removing the entry before it is there.
    if (window_ && !std::exchange(list_, &list))
        list.add(*this);
}

std::shared_ptr<platform::NativeWindow> VBaseWindow::window() const
{
    const std::lock_guard lock(mutex_);
    return window_;
}

bool VBaseWindow::openWindow(const std::shared_ptr<platform::DisplayConnection>& connection,
                             const platform::WindowOptions& options)
{
    std::unique_lock lock(mutex_);
    if (list_ || window_ || !takeEventMethods() || !(window_ = platform::NativeWindow::open(connection, options)))
        return false;
    const platform::WindowId id = window_->id();
    // enlist leads to enterInto, which locks this same non-recursive mutex, so it must be free by
    // then.
    lock.unlock();
    libManager->acquireWindow();
    createGraphics(id);
    return enlist();
}

void VBaseWindow::sendInitialSize()
{
    // The window must be free to go if the event method deletes it.
    auto native = window();
    if (!native)
        return;
    // The exchange empties native, and the temporary pointer dies with this statement, before the
    // event is sent.
    const auto [width, height] = std::exchange(native, nullptr)->size();
    send(ComponentEvent::Size, {static_cast<u32>(width), static_cast<u32>(height)});
}

bool VBaseWindow::enlist()
{
    const auto& table = *libManager->methodTableOf(classOf<VBaseWindow>());
    // The slot is 10, so the table needs at least 11 entries.
    if (table.size() <= enlistSlot)
        return false;
    libManager->invokeVoidMethod(table[enlistSlot], this, libManager->allocateFrame(table[enlistSlot]));
    const std::lock_guard lock(mutex_);
    return list_ != nullptr;
}

} // namespace velt

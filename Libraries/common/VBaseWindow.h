// The native object of `BaseWindow`: a component with a top-level window of its own.
#pragma once

#include "common/OpenWindows.h"
#include "common/VComponent.h"
#include "platform/x11/NativeWindow.h"

namespace velt {

/// An object opens its window once. From then until `deleteWindow` it is pinned, and counts against the window limit.
class VBaseWindow : public VComponent {
public:
    static constexpr const char16_t* className = u"Library.VGX.BaseWindow";

    /// Libraries share no variables, so a window finds the list of open windows through a method of `BaseWindow` that
    /// no program can name. It follows the event methods in the method table, and its native calls `enterInto`.
    static constexpr u32 enlistSlot = static_cast<u32>(ComponentEvent::Size) + 1;

    explicit VBaseWindow(VClass* cls) : VComponent(cls) {}

    /// Always refuses.
    VObject* copy(ObjectMap* objectMap) const override;
    std::u16string getText() const override { return u"BaseWindow"; }

    /// Ends the window. It does nothing when there is none, and any thread may call it.
    virtual void deleteWindow();

    /// Handles one event of the window. Gives false when the message loop is to end: the user has closed the window, or
    /// the program has failed or is being stopped.
    bool windowProcedure(const platform::WindowEvent& event);

    void enterInto(OpenWindows& list);

    /// Null unless the window is open.
    std::shared_ptr<platform::NativeWindow> window() const;

protected:
    /// Opens the window and gives the object its graphics. On failure, `deleteWindow` releases what it has taken.
    bool openWindow(const std::shared_ptr<platform::DisplayConnection>& connection,
                    const platform::WindowOptions& options);
    /// The server tells only of changes.
    void sendInitialSize();

private:
    bool enlist();

    mutable std::mutex mutex_;
    std::shared_ptr<platform::NativeWindow> window_;
    OpenWindows* list_ = nullptr;
};

} // namespace velt

// The window of an active control, and the messages that come to it: from the X server, and from other threads. The
// container's message loop has them handled on the control's thread.
#pragma once

#include "com/ContainerInterfaces.h"
#include "platform/Descriptor.h"
#include "platform/x11/NativeWindow.h"

namespace velt {

class ControlWindow final : private MessageSource {
public:
    struct Messages {
        /// The window has gone or is about to. This may come twice.
        virtual void onDestroy() = 0;
        virtual void onSize(platform::WindowSize size) = 0;
        virtual void onCopyData(std::u16string_view text) = 0;
        /// The bounds are the whole window, which therefore clips what is drawn.
        virtual void OnDraw(const Rect& bounds) = 0;

    protected:
        ~Messages() = default;
    };

    /// Null when there is no display, no Xlib or no such parent.
    static std::unique_ptr<ControlWindow> create(u32 parent, const Rect& position, IMessageLoop& loop,
                                                 Messages& messages);

    ControlWindow(std::unique_ptr<platform::NativeWindow> window, IMessageLoop& loop, Messages& messages);
    ~ControlWindow();

    u32 handle() const { return window_->id(); }
    const platform::DisplayConnection& connection() const { return window_->connection(); }
    void move(const Rect& position);

    /// For one other thread at a time. Returns when `onCopyData` has had the text, or when the interruption is set; a
    /// text that still waits then is never delivered.
    void sendCopyData(std::u16string_view text, const platform::Event& interruption);

private:
    void dispatchMessages() override;
    void dispatch(platform::WindowEvent::Kind event);
    /// Gives the text that waited before.
    BStr exchangeSentText(BStr text);

    std::unique_ptr<platform::NativeWindow> window_;
    ComPtr<IMessageLoop> loop_;
    Messages& messages_;

    std::mutex mutex_;
    BStr sentText_;
    platform::Event textWaits_;
    platform::Event textHandled_;
};

} // namespace velt

#include "VeltControl/ControlWindow.h"

#include "platform/x11/Embedding.h"
#include "platform/x11/GraphicsStack.h"

#include <system_error>

namespace velt {

using EventKind = platform::WindowEvent::Kind;

std::unique_ptr<ControlWindow> ControlWindow::create(u32 parent, const Rect& position, IMessageLoop& loop,
                                                     Messages& messages)
try {
    // Without Xlib the control has no window, and the page that embeds it goes on.
    platform::handleMissingGraphics(platform::throwMissingGraphics);
    // On a shared connection, one control could read another's events just after that one had looked for them.
    const auto connection = parent != 0 ? platform::DisplayConnection::open() : nullptr;
    const platform::WindowOptions options{.size = {position.width(), position.height()}, .parent = parent};
    auto native = connection ? platform::NativeWindow::open(connection, options) : nullptr;
    auto window = native ? std::make_unique<ControlWindow>(std::move(native), loop, messages) : nullptr;
    if (window)
        window->move(position);
    return window;
} catch (const std::system_error&) {
    return nullptr;
} catch (const platform::GraphicsUnavailable&) {
    return nullptr;
}

ControlWindow::ControlWindow(std::unique_ptr<platform::NativeWindow> window, IMessageLoop& loop, Messages& messages)
    : window_(std::move(window)), loop_(&loop), messages_(messages)
{
    loop_->Watch(connection().descriptor(), *this);
    loop_->Watch(textWaits_.descriptor(), *this);
}

ControlWindow::~ControlWindow()
{
    loop_->Unwatch(*this);
}

void ControlWindow::move(const Rect& position)
{
    placeWindow(connection(), handle(), {position.left, position.top}, {position.width(), position.height()});
}

void ControlWindow::sendCopyData(std::u16string_view text, const platform::Event& interruption)
{
    textHandled_.reset();
    exchangeSentText(std::u16string(text));
    if (!textHandled_.wait(interruption))
        exchangeSentText(std::nullopt);
}

void ControlWindow::dispatchMessages()
try {
    if (const BStr text = exchangeSentText(std::nullopt)) {
        messages_.onCopyData(*text);
        textHandled_.set();
    }
    while (const std::optional<platform::WindowEvent> event = window_->nextEvent())
        dispatch(event->kind);
} catch (const platform::GraphicsUnavailable&) {
    // An Xlib that lacks a function the window needs fails the window, as if it had gone, and the page goes on.
    loop_->Unwatch(*this);
    messages_.onDestroy();
}

void ControlWindow::dispatch(EventKind event)
{
    const platform::WindowSize size = window_->size();
    if (event == EventKind::Size)
        messages_.onSize(size);
    else if (event == EventKind::Paint)
        messages_.OnDraw({0, 0, size.width, size.height});
    else if (event == EventKind::Destroyed)
        messages_.onDestroy();
}

BStr ControlWindow::exchangeSentText(BStr text)
{
    const std::lock_guard lock(mutex_);
    text ? textWaits_.set() : textWaits_.reset();
    return std::exchange(sentText_, std::move(text));
}

} // namespace velt

#include "platform/Descriptor.h"

#include <cerrno>
#include <system_error>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace velt::platform {

Descriptor& Descriptor::operator=(Descriptor&& source) noexcept
{
    std::swap(number_, source.number_);
    return *this;
}

Descriptor::~Descriptor()
{
    if (*this)
        close(number_);
}

Event::Event() : descriptor_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (!descriptor_)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

void Event::set()
{
    const std::lock_guard lock(mutex_);
    set_ = true;
    eventfd_write(descriptor(), 1);
}

void Event::reset()
{
    const std::lock_guard lock(mutex_);
    set_ = false;
    eventfd_t count = 0;
    eventfd_read(descriptor(), &count);
}

bool Event::isSet() const
{
    const std::lock_guard lock(mutex_);
    return set_;
}

bool Event::wait(const Event& interruption) const
{
    return waitUntilReady(descriptor(), Readiness::ToRead, interruption) && isSet();
}

bool waitUntilReady(int descriptor, Readiness readiness, const Event& interruption, Timeout timeout)
{
    const short wanted = readiness == Readiness::ToRead ? POLLIN : POLLOUT;
    pollfd watched[] = {{descriptor, wanted, 0}, {interruption.descriptor(), POLLIN, 0}};
    const int milliseconds = timeout ? static_cast<int>(timeout->count()) : -1;
    return TEMP_FAILURE_RETRY(poll(watched, std::size(watched), milliseconds)) > 0 && watched[0].revents != 0;
}

} // namespace velt::platform

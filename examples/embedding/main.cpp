// A host that carries a Velt program inside it, and drives that program with events. An applet needs no window as long
// as it does not draw.
#include <velt/Exports.h>

#include <string_view>

namespace {

constexpr std::string_view source = R"(
using Library.VGX;

class Typist : Applet
{
    String typed;

    public virtual void init() { typed = "typed: "; }
    public virtual void keyDown(int key) { typed = typed + (char) key; }
    public virtual void close() { Stream.out.writeLine(typed); }
}
)";

/// The runtime asks here for the class documents that an applet refers to. One that comes as source needs none.
velt::u8* readNothing(const char16_t*, velt::u32*)
{
    return nullptr;
}

bool type(std::string_view keys)
{
    const velt::u32 applet =
        velt::loadApplet(readNothing, u"Typist.velt", reinterpret_cast<const velt::u8*>(source.data()), source.size());
    static velt::HostComponent withoutWindow{};
    if (applet == 0 || !velt::createApplet(applet, &withoutWindow))
        return false;
    for (const char key : keys)
        if (!velt::callKeyDownCtl(velt::getScheduler(), key))
            return false;
    return true;
}

} // namespace

int main()
{
    if (!velt::initControl())
        return 1;
    const bool hasSucceeded = type("VELT");
    velt::shutdownControl();
    return hasSucceeded ? 0 : 1;
}

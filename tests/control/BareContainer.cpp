// Embeds the control as a container that draws without Xlib would: it activates one control in the window whose
// handle its argument gives, prints whether the control took its place there, and ends.
#include "VeltControl/CVeltCtl.h"
#include "velt-page/PageSite.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    using namespace velt;
    if (argc != 2)
        return 2;
    const Page page = Page::at("file:///").value();
    const auto site = makeComObject<PageSite>(page, std::stoul(argv[1], nullptr, 16), Rect{0, 0, 100, 100});
    const auto control = makeComObject<CVeltCtl>();
    control->SetClientSite(site.get());
    const bool isActive = !failed(control->DoVerb(IOleObject::Verb::InPlaceActivate));
    std::puts(isActive ? "activated" : "refused");
    control->InPlaceDeactivate();
    control->SetClientSite(nullptr);
}

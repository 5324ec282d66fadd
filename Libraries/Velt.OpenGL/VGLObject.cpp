/*
 * Gives the Velt class its constructor and methods, each a small lambda that reads or changes the
 * `GLObject` inside the native object. Array arguments pass a length check before anything is
 * stored, so a short array leaves the old state untouched.
 */
#include "VGLObject.h"

#include "common/Members.h"
#include "common/VMatrix.h"

#include <bit>

namespace velt {
namespace {

// Longer arrays are accepted and their tail is ignored: with a `Count` of 3, five elements give
// the first three, while two throw the message.
template <std::size_t Count>
std::array<double, Count> firstElements(ArrayOf<double> array, const char16_t* messageWhenShort)
{
    return array.holds(Count) ? load<std::array<double, Count>>(array.data()) : throw NativeFailure{messageWhenShort};
}

} // namespace

void VGLObject::loadImplementation()
{
    Members members = membersOf<VGLObject>();
    members.constructor({u"displayList"}, [](VGLObject& self, u32 list) { self.object_.displayList = list; });
    members.method(u"getPositionZ", {}, [](VGLObject& self) { return self.object_.position[2]; });
    members.method(u"render", {}, [](VGLObject& self) { self.object_.render(); });
    members.method(u"setColour", {u"r", u"g", u"b", u"a"}, [](VGLObject& self, double r, double g, double b, double a) {
        self.object_.colour = {r, g, b, a};
    });
    members.method(u"setOrientation", {u"orientation"}, [](VGLObject& self, ArrayOf<double> orientation) {
        const auto [x, y, z, roll] =
            firstElements<4>(orientation, u"ORIENTATION ARRAY ARGUMENT HAS LESS THAN FOUR ELEMENTS");
        self.object_.setOrientation(x, y, z, roll);
    });
    members.method(u"setOrientation", {u"orientation"}, [](VGLObject& self, const VMatrix3d& orientation) {
        // The cast compiles only while both types have the same size, and it keeps the numbers in
        // their stored order.
        self.object_.orientation = std::bit_cast<GLObject::Orientation>(orientation.values);
    });
    members.method(u"setPosition", {u"position"}, [](VGLObject& self, ArrayOf<double> position) {
        self.object_.position = firstElements<3>(position, u"POSITION ARRAY ARGUMENT HAS LESS THAN THREE ELEMENTS");
    });
}

} // namespace velt

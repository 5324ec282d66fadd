// The native objects of `Library.Math`, which Velt.OpenGL reads too.
#pragma once

#include "velt/VObject.h"

#include <array>

namespace velt {

/// A square matrix. Its values follow the object base, in the order in which the program gave them.
template <u32 Order>
class VMatrix : public VObject {
public:
    using Values = std::array<double, Order * Order>;

    static constexpr const char16_t* className = Order == 3 ? u"Library.Math.Matrix3d" : u"Library.Math.Matrix4d";
    static constexpr const char16_t* shortName = Order == 3 ? u"Matrix3d" : u"Matrix4d";

    static constexpr Values identity()
    {
        Values diagonal{};
        for (u32 i = 0; i < Order; ++i)
            diagonal[i * Order + i] = 1;
        return diagonal;
    }

    explicit VMatrix(VClass* cls) : VObject(cls) {}
    VMatrix(const VMatrix& source, ObjectMap* objectMap) : VObject(source, objectMap), values(source.values) {}

    VObject* copy(ObjectMap* objectMap) const override { return new VMatrix(*this, objectMap); }
    std::u16string getText() const override { return shortName; }

    Values values = identity();
};

using VMatrix3d = VMatrix<3>;
using VMatrix4d = VMatrix<4>;

} // namespace velt

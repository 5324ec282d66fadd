// Velt.Math: the namespace `Library.Math`, with the matrices that `Library.OpenGL` takes.
#include "common/Members.h"
#include "common/VMatrix.h"
#include "velt/Text.h"

namespace velt {
namespace {

// First half of making a class: it gives the runtime only a name, the object class as parent and a
// creator. `declareMatrix` adds the constructors later.
template <class Matrix>
void createMatrixClass(VNamespace* math)
{
    libManager->createClass(math, Matrix::shortName, libManager->classId_Object(), createObject<Matrix>);
}

// Looks the class up with `classOf`, so `createMatrixClass` must have run for the same matrix.
template <class Matrix>
void declareMatrix()
{
    Members members(classOf<Matrix>());
    members.constructor({}, [](Matrix& self) { self.values = Matrix::identity(); });
    members.constructor({u"values"}, [](Matrix& self, ArrayOf<double> values) {
        const std::size_t count = self.values.size();
        // The length must match exactly, so a longer array is refused just as a shorter one is.
        // The throw comes before the assignment, which leaves `self.values` untouched.
        if (values.length() != count || !values.holds(count))
            throw NativeFailure{concatStrings(u"'VALUES' ARRAY DOES NOT HAVE ", decimalText(count), u" ELEMENTS")};
        self.values = load<typename Matrix::Values>(values.data());
    });
}

} // namespace

VELT_EXPORT int loadNames()
{
    VNamespace* math = libManager->createChildNamespace(libManager->findGlobalNamespace(u"Library"), u"Math");
    createMatrixClass<VMatrix3d>(math);
    createMatrixClass<VMatrix4d>(math);
    return namesLoaded;
}

VELT_EXPORT int loadImplementation()
{
    declareMatrix<VMatrix3d>();
    declareMatrix<VMatrix4d>();
    return 0;
}

} // namespace velt

// A native library that gives programs the class `Library.Statistics.Tally`, whose state lives in a C++ object.
#include <velt/Native.h>

using namespace velt;

namespace {

class VTally : public VObject {
public:
    explicit VTally(VClass* cls) : VObject(cls) {}
    // Both totals go over to the new object, so a copy continues from the same state and later
    // additions to one leave the other as it was.
    VTally(const VTally& source, ObjectMap* objectMap)
        : VObject(source, objectMap), sum_(source.sum_), count_(source.count_)
    {
    }

    VObject* copy(ObjectMap* objectMap) const override { return new VTally(*this, objectMap); }
    std::u16string getText() const override { return u"Tally"; }

    void add(i32 value)
    {
        sum_ += value;
        ++count_;
    }

    i32 mean() const
    {
        // The division drops the fraction towards zero: after adding -3 and -4 the sum is -7, the
        // count 2 and the mean -3. An empty tally throws before anything is divided by zero.
        return count_ > 0 ? static_cast<i32>(sum_ / count_) : throw NativeFailure{u"THE TALLY IS EMPTY"};
    }

private:
    // The sum is wider than the values: adding 2147483647 twice gives 4294967294, which 32 bits
    // cannot hold, though the mean fits again.
    i64 sum_ = 0;
    i64 count_ = 0;
};

// Set by `loadNames` and read by `loadImplementation`, which therefore has to run later.
VClass* tallyClass = nullptr;

} // namespace

VELT_EXPORT const char16_t* getLibInterfaceVersion()
{
    return u"0.9.0.0";
}

VELT_EXPORT void initialize(VLibInterface* runtime)
{
    libManager = runtime;
}

VELT_EXPORT int loadNames()
{
    VNamespace* statistics =
        libManager->createChildNamespace(libManager->findGlobalNamespace(u"Library"), u"Statistics");
    tallyClass = libManager->createClass(statistics, u"Tally", libManager->classId_Object(),
                                         [](VClass* cls) -> VObject* { return new VTally(cls); });
    return 0;
}

VELT_EXPORT void loadImplementation()
{
    const u32 intId = libManager->classId_int();
    // The body is empty because the factory given to `createClass` has already made the object
    // with both totals at zero.
    libManager->addConstructor(tallyClass, VAccess::Public, nativeInstanceMethod([](VTally&) {}), 0);
    libManager->addInstanceVoidMethod(tallyClass, VAccess::Public, u"add",
                                      nativeInstanceMethod([](VTally& self, i32 value) { self.add(value); }), 1,
                                      u"value", libManager->newType(intId));
    libManager->addInstanceMethod(tallyClass, VAccess::Public, libManager->newType(intId), u"mean",
                                  nativeInstanceMethod([](const VTally& self) { return self.mean(); }), 0);
}

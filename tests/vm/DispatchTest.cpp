// Which of several handler maps takes an exception, where the maps of a class document overlap.
#include "AssemblyTest.h"

#include "model/VNamespace.h"

#include <gmock/gmock.h>

namespace velt::test {
namespace {

using testing::HasSubstr;

struct MapShape {
    /// The try block, by the labels of its first and last instruction.
    const char* first;
    const char* last;
    /// Else it catches a class that no exception is.
    bool catchesAll;
    const char* catchLabel;
    /// Listed in the try block of the map before it, rather than beside it.
    bool isNested = false;
};

struct Overlap {
    std::vector<MapShape> maps;
    /// What `run` returns, or 0 when the exception leaves it.
    i64 value;
};

// The exception is raised at `throw:`. A catch at `one:` gives 1, one at `two:` gives 2.
constexpr const char* code =
    "start: PUSH_NULL; throw: LOAD_ATTR Box.next; one: PUSH_U64 1; RETURN_64; two: PUSH_U64 2; RETURN_64";

const Overlap overlaps[] = {
    // The first map whose try block holds the offset is the only one of those beside it that is looked at.
    {{{"start:", "throw:", false, "one:"}, {"start:", "throw:", true, "two:"}}, 0},
    {{{"start:", "throw:", true, "one:"}, {"start:", "throw:", true, "two:"}}, 1},
    {{{"throw:", "throw:", false, "one:"}, {"start:", "throw:", true, "two:"}}, 0},
    // Where the first doesn't reach, the second takes it.
    {{{"start:", "start:", false, "one:"}, {"start:", "throw:", true, "two:"}}, 2},
    // Among nested maps the same, and then the map around them.
    {{{"start:", "throw:", true, "two:"},
      {"start:", "throw:", false, "one:", true},
      {"start:", "throw:", true, "one:", true}},
     2},
};

class Overlapping : public AssemblyTest, public testing::WithParamInterface<Overlap> {};

TEST_P(Overlapping, MapsTakeTheExceptionInListOrder)
{
    assemble(code);
    for (const MapShape& shape : GetParam().maps) {
        VExHandlerMaps& list = shape.isNested ? method->handlerMaps.front()->tryBlock.nested : method->handlerMaps;
        VExHandlerMap& map = *list.emplace_back(std::make_unique<VExHandlerMap>());
        map.tryBlock.startIndex = offsetOf(shape.first);
        map.tryBlock.endIndex = offsetOf(shape.last);
        VExHandlerMapBlockCatch& block = map.catchBlocks.emplace_back();
        block.startIndex = block.endIndex = offsetOf(shape.catchLabel);
        // The frame has a reference for each kind of catch variable.
        block.argClassId = shape.catchesAll ? coreClasses::Exception : findClassBySimpleName(u"Box").found->classId();
        block.argFrameIndex = shape.catchesAll ? 0 : sizeof(Reference);
    }
    const Result result = run();
    EXPECT_EQ(result.value, GetParam().value);
    if (GetParam().value == 0)
        EXPECT_THAT(result.output, HasSubstr("Unhandled exception"));
    else
        EXPECT_EQ(result.output, "");
}

INSTANTIATE_TEST_SUITE_P(Dispatch, Overlapping, testing::ValuesIn(overlaps));

} // namespace
} // namespace velt::test

// The steps that fuse, and the table of their pairs.
//
// The builds with the sanitizers compile the table in slices, by the first step of a pair, each in a file of its own
// (vm/CMakeLists.txt). The release build makes the whole table in Fusion.cpp.
#pragma once

#include "vm/interpreter/Arithmetic.h"
#include "vm/interpreter/Arrays.h"
#include "vm/interpreter/Calls.h"
#include "vm/interpreter/Control.h"
#include "vm/interpreter/Data.h"
#include "vm/interpreter/FusionSlices.h"
#include "vm/interpreter/Inlined.h"

#include <tuple>

namespace velt::handlers {

// Only Fusion.cpp includes this in the release build, where the pairs keep internal linkage: the compiler then moves
// the cold paths of each out of its way, which it does not do for a template that other files could share.
#ifndef VELT_FUSION_SLICES
namespace {
#endif

/// Does the work of both steps. With threaded dispatch the second step is inlined, so that the pair costs one dispatch.
/// Without it, the pair calls the second's own handler, which does the same at the same place: the sanitizers' builds
/// run every pair that the release build makes, and compile half the code for it.
template <class First, class Second>
u32 pair(const Instruction* at, Registers registers, VExecutionContext& context)
{
#ifdef VELT_THREADED_DISPATCH
    return First::template run<Second::template run<dispatch>>(at, registers, context);
#else
    return First::template run<single<Second>>(at, registers, context);
#endif
}

template <class... Members>
struct Steps {
    static constexpr std::size_t size = sizeof...(Members);

    template <class... More>
    Steps<Members..., More...> operator+(Steps<More...>) const
    {
        return {};
    }
};

using namespace operators;
using enum Operands;

template <template <class, class, Operands> class Step, class T, class... Operations>
constexpr Steps<Step<Operations, T, TwoRegisters>..., Step<Operations, T, ConstantRight>...> inBothForms;

template <class... Values>
constexpr Steps<LoadElement<Values, IndexForm::InRegister>...> elementLoads;

template <class... Values>
constexpr Steps<StoreElement<Values, IndexForm::InRegister>...> elementStores;

/// A test of doubles jumps where it holds or where it fails, which with a NaN is not the opposite test.
template <class... Tests>
constexpr Steps<Branch<Tests, double, TwoRegisters>..., Branch<Tests, double, ConstantRight>...,
                Branch<Not<Tests>, double, TwoRegisters>..., Branch<Not<Tests>, double, ConstantRight>...>
    floatingBranches;

// The number of pairs, and with it the time to build them, grows with the square of these lists.

/// What programs spend their time on: `int`, `long` and `double`, and moving values about.
using Leading = decltype(Steps<Move, MoveConstant, AllocatePlain, LoadAttribute<u32>, LoadAttribute<u64>,
                               LoadStatic<u32>, LoadStatic<u64>>() +
                         Steps<StoreAttribute<u32>, StoreAttribute<u64>, StoreAttribute<Reference>>() +
                         Steps<LoadAttribute<UnalignedReference>, StoreAttribute<UnalignedReference>>() +
                         elementLoads<u8, u32, u64> + elementStores<u8, u32, u64> +
                         Steps<GetAttribute<u32>, GetAttribute<u64>, SetAttribute<u64>, SetAttribute<Reference>>() +
                         inBothForms<Compute, u32, Add, Subtract, Multiply> + inBothForms<Compute, u64, Add> +
                         inBothForms<Compute, double, Add, Subtract, Multiply, Divide> +
                         Steps<Compute<Subtract, double, ConstantLeft>, Compute<Divide, double, ConstantLeft>>() +
                         Steps<Compute<BitAnd, u32, ConstantRight>, Compute<Remainder, i32, ConstantRight>>() +
                         Steps<Transform<Increment, u32>, Transform<Decrement, u32>, Transform<Convert<i64>, i32>>());

/// These leave, or may leave, the straight line, so they only end a pair. A return measures faster by itself.
using Closing = decltype(inBothForms<Branch, i32, Less, LessOrEqual, Greater, GreaterOrEqual> +
                         inBothForms<Branch, u32, Equal, NotEqual> +
                         Steps<Branch<Equal, u8, ConstantRight>, Branch<NotEqual, u8, ConstantRight>,
                               Branch<Less, u32, TwoRegisters>>() +
                         Steps<Branch<NullTest<true>, Reference, ConstantRight>,
                               Branch<NullTest<false>, Reference, ConstantRight>>() +
                         floatingBranches<Less, LessOrEqual, Greater, GreaterOrEqual> +
                         Steps<Jump, SwitchDense, CallStaticMethod, CallMethod, CallVirtual>());

template <class... Firsts, class... Seconds>
Handler findPair(Steps<Firsts...>, Steps<Seconds...>, Handler first, Handler second)
{
    using Row = std::array<Handler, sizeof...(Seconds)>;
    [[maybe_unused]] constexpr auto rowOf = []<class First>() { return Row{pair<First, Seconds>...}; };
    static constexpr std::array<Handler, sizeof...(Firsts)> firsts{single<Firsts>...};
    static constexpr Row seconds{single<Seconds>...};
    static constexpr std::array<Row, sizeof...(Firsts)> pairs{rowOf.template operator()<Firsts>()...};

    const auto row = std::find(firsts.begin(), firsts.end(), first);
    const auto column = row == firsts.end() ? seconds.end() : std::find(seconds.begin(), seconds.end(), second);
    return column == seconds.end() ? first : pairs[row - firsts.begin()][column - seconds.begin()];
}

using Following = decltype(Leading() + Closing());

/// So many steps of the list from `begin` on.
template <std::size_t begin, class... Members, std::size_t... index>
Steps<std::tuple_element_t<begin + index, std::tuple<Members...>>...> stepsFrom(Steps<Members...>,
                                                                                std::index_sequence<index...>)
{
    return {};
}

#ifndef VELT_FUSION_SLICES
} // namespace
#endif

template <std::size_t slice>
Handler pairInSlice(Handler first, Handler second)
{
    constexpr std::size_t begin = Leading::size * slice / sliceCount;
    constexpr std::size_t end = Leading::size * (slice + 1) / sliceCount;
    return findPair(stepsFrom<begin>(Leading(), std::make_index_sequence<end - begin>()), Following(), first, second);
}

} // namespace velt::handlers

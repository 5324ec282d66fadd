// The parameters of a method, and what a call's arguments must show of themselves to be matched against them.
#pragma once

#include "model/VType.h"

#include <span>

namespace velt {

struct VParameter {
    std::u16string name;
    TypePtr type;
    i32 frameIndex = -1;
};

struct CallArgument {
    const VTypeList* candidateTypes;
    bool isNull;
};

using CallArguments = std::span<const CallArgument>;

class VParamList {
public:
    /// For native methods: the parameter counts towards `frameSize`.
    void add(std::u16string_view name, TypePtr type);
    /// For the compiler and the class-document reader, which lay frames out themselves.
    void append(VParameter parameter) { parameters_.push_back(std::move(parameter)); }
    void clear() { parameters_.clear(); }
    /// Packs the parameters in declaration order, as a native method's argument block has them.
    void assignFrameIndices();

    bool sameTypes(const VParamList& other) const;
    bool acceptsArguments(CallArguments arguments) const;
    bool checkFrameIndices(bool isAbstract, i32 methodFrameSize) const;

    u32 frameSize() const { return frameSize_; }
    /// The bytes of an argument block, however the parameters were added.
    u32 packedSize() const;
    std::size_t size() const { return parameters_.size(); }
    bool empty() const { return parameters_.empty(); }
    VParameter& operator[](std::size_t index) { return parameters_[index]; }
    const VParameter& operator[](std::size_t index) const { return parameters_[index]; }
    auto begin() const { return parameters_.begin(); }
    auto end() const { return parameters_.end(); }

private:
    std::vector<VParameter> parameters_;
    u32 frameSize_ = 0;
};

} // namespace velt

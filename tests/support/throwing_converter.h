// A converter for tests that wraps a real one and throws at its `throw_at`-th call (the
// opening lines or a block): a std::runtime_error, std::bad_alloc, or something that is no
// std::exception.
#pragma once

#include <memory>
#include <new>
#include <stdexcept>

#include "common/block_converter.h"

namespace testing_support {

// Hands each call on to the converter it owns, so a run gets real output up to the chosen call.
// WriteOpeningLines and ConvertBlock go through MaybeThrow first, and both count on one shared
// counter; the other calls are forwarded uncounted. The throw comes before the wrapped converter
// is reached, so the failing call adds no output. A test asks Threw afterwards whether the count
// was reached at all.
class ThrowingConverter : public BlockConverter {
public:
    enum class Throws { kRuntimeError, kNonStandard, kBadAlloc };

    ThrowingConverter(std::unique_ptr<BlockConverter> inner, int throw_at, bool standard_error)
        : ThrowingConverter(std::move(inner), throw_at,
                            standard_error ? Throws::kRuntimeError : Throws::kNonStandard) {}
    ThrowingConverter(std::unique_ptr<BlockConverter> inner, int throw_at, Throws throws)
        : inner_(std::move(inner)), throw_at_(throw_at), throws_(throws) {}

    std::size_t BlockSize() const override { return inner_->BlockSize(); }
    bool OpeningLinesAfterBlockCount() const override {
        return inner_->OpeningLinesAfterBlockCount();
    }
    void WriteOpeningLines(LineWriter& out, LayoutChoice& layout) override {
        MaybeThrow();
        inner_->WriteOpeningLines(out, layout);
    }
    void BeginChunk(std::uint64_t first_block) override { inner_->BeginChunk(first_block); }
    void DropChunk() override { inner_->DropChunk(); }
    void ConvertBlock(std::uint8_t* block, LineWriter& out) override {
        MaybeThrow();
        inner_->ConvertBlock(block, out);
    }
    std::string_view ClosingLine() const override { return inner_->ClosingLine(); }

    bool Threw() const { return threw_; }

private:
    void MaybeThrow() {
        // Counted from 1 and compared for equality: with throw_at 3 and the opening lines written
        // first, the second block throws, and calls after it go through again. With 0 the first
        // call does not throw.
        if (++calls_ != throw_at_) return;
        threw_ = true;
        if (throws_ == Throws::kRuntimeError) throw std::runtime_error("converter broke");
        if (throws_ == Throws::kBadAlloc) throw std::bad_alloc();
        throw 42;  // not even a std::exception
    }

    std::unique_ptr<BlockConverter> inner_;
    int throw_at_;
    Throws throws_;
    int calls_ = 0;
    bool threw_ = false;
};

}  // namespace testing_support

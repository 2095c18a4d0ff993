// The reader's arena for container storage (see detail/ContainerAllocator.h).
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <new>

#include "sdk/bridge/json/detail/ContainerAllocator.h"

namespace vantor::json_detail {

namespace {
thread_local ReadingScope* tScope = nullptr;

// Every piece starts with the arena that owns it, or null for the heap.
constexpr std::size_t kHeader = 8;
constexpr std::size_t kFirstBlock = std::size_t{16} << 10;
constexpr std::size_t kLargestBlock = std::size_t{1} << 20;
// What the live count holds while the reading scope may still allocate, so that pieces freed during
// reading never bring it to zero.
constexpr int64_t kReadingHold = int64_t{1} << 62;

// One first block kept per thread between documents: a bridge reply then costs no heap call for
// its containers at all.
// After the thread's destructors have run (a value freed by a later one), blocks go to the heap.
thread_local bool tSpareGone = false;
struct SpareBlock {
    void* block = nullptr;
    ~SpareBlock() {
        ::operator delete(block);
        block = nullptr;
        tSpareGone = true;
    }
    void* Take() {
        void* b = block;
        block = nullptr;
        return b ? b : ::operator new(kFirstBlock);
    }
    void Give(void* b) {
        if (block || tSpareGone) ::operator delete(b);
        else block = b;
    }
};
thread_local SpareBlock tSpare;
}  // namespace

class Arena {
public:
    // The arena sits at the start of its first block.
    static Arena* Create() {
        void* first = tSpare.Take();
        auto* arena = new (first) Arena();
        arena->cur_ = static_cast<char*>(first) + ((sizeof(Arena) + 7) & ~std::size_t{7});
        arena->end_ = static_cast<char*>(first) + kFirstBlock;
        return arena;
    }

    void* Allocate(std::size_t bytes) {
        const std::size_t need = kHeader + ((bytes + 7) & ~std::size_t{7});
        if (static_cast<std::size_t>(end_ - cur_) < need) AddBlock(need);
        char* piece = cur_;
        cur_ += need;
        *reinterpret_cast<Arena**>(piece) = this;
        ++allocated_;
        return piece + kHeader;
    }

    // The reading scope is over: from now on only frees change the count.
    void CloseReading() noexcept {
        if (live_.fetch_add(allocated_ - kReadingHold, std::memory_order_acq_rel) + allocated_ - kReadingHold == 0)
            Destroy();
    }

    // `pieces` of this arena were freed.
    void Release(int64_t pieces) noexcept {
        if (live_.fetch_sub(pieces, std::memory_order_acq_rel) == pieces) Destroy();
    }

private:
    struct Block {
        Block* next;
    };

    Arena() = default;

    void AddBlock(std::size_t need) {
        const std::size_t size = std::max(need + sizeof(Block), nextBlock_);
        nextBlock_ = std::min(nextBlock_ * 2, kLargestBlock);
        auto* block = static_cast<Block*>(::operator new(size));
        block->next = blocks_;
        blocks_ = block;
        cur_ = reinterpret_cast<char*>(block) + sizeof(Block);
        end_ = reinterpret_cast<char*>(block) + size;
    }

    void Destroy() noexcept {
        for (Block* b = blocks_; b;) {
            Block* next = b->next;
            ::operator delete(b);
            b = next;
        }
        this->~Arena();
        tSpare.Give(static_cast<void*>(this));
    }

    std::atomic<int64_t> live_{kReadingHold};
    int64_t allocated_ = 0;  // pieces handed out (only while reading, on the reading thread)
    Block* blocks_ = nullptr;
    char* cur_ = nullptr;
    char* end_ = nullptr;
    std::size_t nextBlock_ = 2 * kFirstBlock;
};

void* AllocateContainerStorage(std::size_t bytes) {
    if (ReadingScope* scope = tScope) {
        if (!scope->arena_) scope->arena_ = Arena::Create();
        return scope->arena_->Allocate(bytes);
    }
    void* piece = ::operator new(kHeader + bytes);
    *static_cast<Arena**>(piece) = nullptr;
    return static_cast<char*>(piece) + kHeader;
}

namespace {
// The open batch of this thread: how deep, and the frees not yet handed to their arena (those of one
// arena at a time; a piece of another arena hands them over first).
thread_local int tBatchDepth = 0;
thread_local Arena* tBatchArena = nullptr;
thread_local int64_t tBatchFrees = 0;

void HandOverBatch() noexcept {
    if (Arena* arena = tBatchArena) {
        const int64_t pieces = tBatchFrees;
        tBatchArena = nullptr;
        tBatchFrees = 0;
        arena->Release(pieces);
    }
}
}  // namespace

void FreeContainerStorage(void* p) noexcept {
    if (!p) return;
    char* piece = static_cast<char*>(p) - kHeader;
    Arena* arena = *reinterpret_cast<Arena**>(piece);
    if (!arena) {
        ::operator delete(piece);
    } else if (tBatchDepth == 0) {
        arena->Release(1);
    } else {
        // The arena stays alive while these frees are held back: its count still includes them.
        if (arena != tBatchArena) {
            HandOverBatch();
            tBatchArena = arena;
        }
        ++tBatchFrees;
    }
}

FreeBatch::FreeBatch() noexcept { ++tBatchDepth; }

FreeBatch::~FreeBatch() {
    if (--tBatchDepth == 0) HandOverBatch();
}

ReadingScope::ReadingScope() noexcept : outer_(tScope) { tScope = this; }

ReadingScope::~ReadingScope() {
    tScope = outer_;
    if (arena_) arena_->CloseReading();
}

}  // namespace vantor::json_detail
